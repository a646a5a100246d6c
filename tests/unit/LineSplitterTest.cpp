/*
 * Checks that LineSplitter rebuilds the same lines however the stream is cut into pieces. Each
 * case lists the pieces and the lines expected. The split helper drains the complete lines after
 * every piece with nextLine(false), then calls nextLine(true) to flush what is left when the
 * stream ends. A separate test checks that an unterminated line is withheld until that flush.
 */
#include "services/llm/LineSplitter.h"

#include "QtPrinters.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    QByteArrayList pieces;
    QByteArrayList lines;
};

class LineSplitterTest : public testing::TestWithParam<SplitCase> {};

// Feeds the pieces one by one, taking every line that is complete after each, then ends the stream.
QByteArrayList split(const QByteArrayList& pieces)
{
    LineSplitter splitter;
    QByteArrayList lines;
    for (const QByteArray& piece : pieces) {
        splitter.append(piece);
        // With false, only lines whose end has already arrived come out; a trailing fragment stays
        // buffered for the next piece.
        while (const auto line = splitter.nextLine(false))
            lines.append(*line);
    }
    // With true the stream is over, so the buffered fragment counts as a last line. That is how
    // "tail" and "c" come out.
    while (const auto line = splitter.nextLine(true))
        lines.append(*line);
    return lines;
}

} // namespace

TEST_P(LineSplitterTest, YieldsTheLinesWhateverThePiecesTheyArriveIn)
{
    EXPECT_EQ(split(GetParam().pieces), GetParam().lines);
}

// LF, CRLF and a bare CR each end a line. A CR whose LF arrives in the next piece still ends just
// one line, and a final CR adds no empty line. Empty lines between terminators are kept, and a
// UTF-8 character split across pieces comes out whole.
INSTANTIATE_TEST_SUITE_P(
    Streams, LineSplitterTest,
    testing::Values(SplitCase{"lineFeeds", {"a\nb\n"}, {"a", "b"}},
                    SplitCase{"carriageReturnLineFeeds", {"a\r\nb\r\n"}, {"a", "b"}},
                    SplitCase{"bareCarriageReturns", {"a\rb\r"}, {"a", "b"}},
                    SplitCase{"emptyLinesBetweenEvents", {"a\n\nb\n\n"}, {"a", "", "b", ""}},
                    SplitCase{"lineSplitAcrossPieces", {"da", "ta: x", "yz\n"}, {"data: xyz"}},
                    SplitCase{"carriageReturnAndLineFeedInSeparatePieces", {"a\r", "\nb\n"}, {"a", "b"}},
                    SplitCase{"carriageReturnEndingTheStream", {"a\r"}, {"a"}},
                    SplitCase{"severalLinesInOnePiece", {"a\nb\nc"}, {"a", "b", "c"}},
                    SplitCase{"unterminatedLastLine", {"a\n", "tail"}, {"a", "tail"}}, SplitCase{"nothing", {}, {}},
                    SplitCase{"multiByteCharacterSplitAcrossPieces", {"caf\xc3", "\xa9\n"}, {"caf\xc3\xa9"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(LineSplitterStreamTest, HoldsBackAnIncompleteLineUntilTheStreamEnds)
{
    LineSplitter splitter;
    splitter.append("done\npartial");
    EXPECT_EQ(splitter.nextLine(false), QByteArray("done"));
    // "partial" has no terminator yet, so it is held back rather than returned early.
    EXPECT_EQ(splitter.nextLine(false), std::nullopt);
    splitter.append(" line");
    EXPECT_EQ(splitter.nextLine(false), std::nullopt);
    // Only at the end of the stream do the held fragment and the appended " line" come out, as one
    // line; after that the splitter is empty.
    EXPECT_EQ(splitter.nextLine(true), QByteArray("partial line"));
    EXPECT_EQ(splitter.nextLine(true), std::nullopt);
}
