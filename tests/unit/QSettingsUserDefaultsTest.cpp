/*
 * Checks that a file-backed QSettingsUserDefaults keeps typed values across instances. Each test
 * writes through one instance inside its own scope and lets that scope end. A second instance
 * opened on the same path then reads back the values, confirms that a removal lasts, and shows
 * that a file that is not JSON reads as empty until the next write replaces it.
 */
#include "platform/linux/QSettingsUserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class QSettingsUserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Every test uses the same file name inside its own fresh temporary folder, so no test sees
    // another's file.
    QString file() const { return dir.filePath("Sondrel.json"); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(QSettingsUserDefaultsTest, ValuesKeepTheirTypeAcrossInstances)
{
    {
        QSettingsUserDefaults defaults(file());
        defaults.setData("data", QByteArray("{\"a\":1}"));
        defaults.setData("binary", QByteArray("\x00\xff\x10", 3));
        defaults.setString("text", QStringLiteral("{\"a\":1}"));
        // This is 2 to the 53rd plus 1, which rounds to 9007199254740992 as a double, so reading
        // it back equal proves it was kept as an integer.
        defaults.setInteger("count", 9007199254740993); // not exact as a double
        defaults.setBool("flag", true);
    }
    const QSettingsUserDefaults reopened(file());
    EXPECT_EQ(reopened.data("data"), QByteArray("{\"a\":1}"));
    EXPECT_EQ(reopened.data("binary"), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(reopened.string("text"), QStringLiteral("{\"a\":1}"));
    EXPECT_EQ(reopened.integer("count"), 9007199254740993);
    EXPECT_EQ(reopened.boolean("flag"), true);

    // Asked for a key stored under another type, each getter gives nothing rather than converting,
    // just as for a missing key.
    EXPECT_FALSE(reopened.data("text").has_value());
    EXPECT_FALSE(reopened.string("data").has_value());
    EXPECT_FALSE(reopened.integer("flag").has_value());
    EXPECT_FALSE(reopened.boolean("count").has_value());
    EXPECT_FALSE(reopened.data("missing").has_value());
}

TEST_F(QSettingsUserDefaultsTest, RemovedValueIsGoneAfterReopening)
{
    {
        QSettingsUserDefaults defaults(file());
        defaults.setInteger("todayInputCount_2026-01-01", 3);
        defaults.removeValue("todayInputCount_2026-01-01");
    }
    EXPECT_FALSE(QSettingsUserDefaults(file()).integer("todayInputCount_2026-01-01").has_value());
}

TEST_F(QSettingsUserDefaultsTest, CorruptFileReadsAsEmptyAndIsReplacedOnWrite)
{
    {
        QFile corrupt(file());
        ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("{ this is not json");
    }
    {
        QSettingsUserDefaults defaults(file());
        EXPECT_FALSE(defaults.value("anything").isValid());
        defaults.setBool("hasCompletedOnboarding", true);
    }
    EXPECT_EQ(QSettingsUserDefaults(file()).boolean("hasCompletedOnboarding"), true);
}
