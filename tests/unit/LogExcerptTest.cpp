/*
 * Checks that LogExcerpt::of keeps at most 4096 UTF-8 bytes of a text, cutting only at character
 * boundaries. When it cuts, it appends "…" and a count of the bytes dropped. The QString and
 * byte-view overloads must give the same result for every case.
 */
#include "services/LogExcerpt.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct ExcerptCase {
    const char* name;
    QString text;
    QString expected;
};

class LogExcerptTest : public testing::TestWithParam<ExcerptCase> {};

QString repeated(const QString& piece, qsizetype times)
{
    // Builds the long inputs, counted in characters rather than bytes.
    return piece.repeated(times);
}

} // namespace

// The cut never splits a character: a log line must stay valid UTF-8.
TEST_P(LogExcerptTest, KeepsAtMostFourKilobytesBetweenCharactersAndCountsTheRest)
{
    const ExcerptCase& c = GetParam();
    EXPECT_EQ(LogExcerpt::of(c.text), c.expected);
    // The same text as UTF-8 bytes must be cut exactly as the QString is.
    EXPECT_EQ(LogExcerpt::of(QByteArrayView(c.text.toUtf8())), c.expected);
}

// Worked cuts: "x" plus 2048 "é" is 4097 bytes, and the last "é" would straddle byte 4096. So 2047
// are kept (4095 bytes) and 2 bytes are counted as dropped. 1366 "€" is 4098 bytes, cut to 1365,
// with 3 dropped. "xx" plus 1024 emoji is 4098 bytes, cut to 4094, with 4 dropped. The last case
// is 16 × 2097152 = 33554432 bytes, of which 4096 are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, LogExcerptTest,
    testing::Values(ExcerptCase{"short", "HTTP 502 <html>", "HTTP 502 <html>"}, ExcerptCase{"empty", "", ""},
                    ExcerptCase{"exactlyTheLimit", repeated("x", 4096), repeated("x", 4096)},
                    ExcerptCase{"oneByteOver", repeated("x", 4097),
                                repeated("x", 4096) + "… (1 more bytes not logged)"},
                    ExcerptCase{"twoByteCharacterAcrossTheLimit", "x" + repeated("é", 2048),
                                "x" + repeated("é", 2047) + "… (2 more bytes not logged)"},
                    ExcerptCase{"threeByteCharacterAcrossTheLimit", repeated("€", 1366),
                                repeated("€", 1365) + "… (3 more bytes not logged)"},
                    ExcerptCase{"fourByteCharacterAcrossTheLimit", "xx" + repeated("😀", 1024),
                                "xx" + repeated("😀", 1023) + "… (4 more bytes not logged)"},
                    ExcerptCase{"megabytes", repeated("0123456789abcdef", qsizetype{2} * 1024 * 1024),
                                repeated("0123456789abcdef", 256) + "… (33550336 more bytes not logged)"}),
    [](const testing::TestParamInfo<ExcerptCase>& info) { return std::string(info.param.name); });
