#include "platform/linux/DesktopEntryIndex.h"

#include "QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

// The index reads entries again when a folder it read changed. The fixture's folders carry times of
// an hour ago before the first reading, so that only the change a test makes can move a time.
namespace {

struct ChangeCase {
    const char* name;
    // The new entry, below the fixture's root.
    const char* path;
    const char* id;

    friend void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.name; }
};

class DesktopEntryIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        write("first/org.example.Editor.desktop", "Editor");
        write("first/vendor/tool.desktop", "Tool");
        write("second/kde/viewer.desktop", "Viewer");
        ageAll();
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    void write(const QString& relative, const QByteArray& name)
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=probe\nName=" + name + "\n");
    }

    static QDateTime modified(const QString& folder) { return QFileInfo(folder).lastModified(); }

    static void setModified(const QString& folder, const QDateTime& time)
    {
        const qint64 ms = time.toMSecsSinceEpoch();
        const timespec stamp{.tv_sec = ms / 1000, .tv_nsec = (ms % 1000) * 1000000};
        const timespec times[2] = {stamp, stamp};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0) << folder.toStdString();
    }

    // Gives every folder below the root a time of an hour ago.
    void ageAll()
    {
        const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
        QDirIterator folders(root.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (folders.hasNext())
            setModified(folders.next(), hourAgo);
    }

    DesktopEntryIndex index() const { return DesktopEntryIndex({path("first"), path("second"), path("third")}); }

    static QString nameOf(DesktopEntryIndex& index, const QString& id)
    {
        const std::optional<DesktopEntryIndex::Application> application = index.application(id);
        return application ? application->name : QStringLiteral("(none)");
    }

    QTemporaryDir root;
};

class DesktopEntryChangeTest : public DesktopEntryIndexTest, public ::testing::WithParamInterface<ChangeCase> {};

} // namespace

TEST_P(DesktopEntryChangeTest, AnEntryAddedAfterTheFirstReadingIsFound)
{
    DesktopEntryIndex entries = index();
    ASSERT_EQ(nameOf(entries, "vendor-tool"), "Tool");
    ASSERT_EQ(nameOf(entries, GetParam().id), "(none)");

    write(GetParam().path, "Added");
    EXPECT_EQ(nameOf(entries, GetParam().id), "Added");
    EXPECT_EQ(nameOf(entries, "kde-viewer"), "Viewer");
}

INSTANTIATE_TEST_SUITE_P(
    Places, DesktopEntryChangeTest,
    ::testing::Values(ChangeCase{"TopFolder", "first/new.desktop", "new"},
                      ChangeCase{"SubFolder", "first/vendor/new.desktop", "vendor-new"},
                      ChangeCase{"NewFolderInASubFolder", "first/vendor/nested/new.desktop", "vendor-nested-new"},
                      ChangeCase{"SubFolderOfTheSecondFolder", "second/kde/new.desktop", "kde-new"},
                      ChangeCase{"FolderThatDidNotExist", "third/new.desktop", "new"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopEntryIndexTest, AnEntryRemovedFromASubFolderIsGone)
{
    DesktopEntryIndex entries = index();
    ASSERT_EQ(nameOf(entries, "kde-viewer"), "Viewer");
    ASSERT_TRUE(QFile::remove(path("second/kde/viewer.desktop")));
    EXPECT_EQ(nameOf(entries, "kde-viewer"), "(none)");

    // A whole sub-folder going, its entries with it.
    ASSERT_TRUE(QDir(path("first/vendor")).removeRecursively());
    EXPECT_EQ(nameOf(entries, "vendor-tool"), "(none)");
    EXPECT_EQ(nameOf(entries, "org.example.Editor"), "Editor");
}

// A file system stamps changes with a clock that moves in ticks: a folder changed again within the tick
// of the reading keeps the time the reading saw.
TEST_F(DesktopEntryIndexTest, AChangeWithinTheTickOfTheReadingIsNotMissed)
{
    const QString vendor = path("first/vendor");
    setModified(vendor, QDateTime::currentDateTimeUtc());
    DesktopEntryIndex entries = index();
    ASSERT_EQ(nameOf(entries, "vendor-new"), "(none)");
    const QDateTime seen = modified(vendor);

    write("first/vendor/new.desktop", "Added");
    setModified(vendor, seen);
    EXPECT_EQ(nameOf(entries, "vendor-new"), "Added");
}

// Only the folders' times are looked at: an entry edited in place is seen once a folder changes.
TEST_F(DesktopEntryIndexTest, NoEntryIsReadAgainWhileNoFolderChanged)
{
    DesktopEntryIndex entries = index();
    ASSERT_EQ(nameOf(entries, "vendor-tool"), "Tool");
    write("first/vendor/tool.desktop", "Renamed");
    EXPECT_EQ(nameOf(entries, "vendor-tool"), "Tool");

    write("first/other.desktop", "Other");
    EXPECT_EQ(nameOf(entries, "vendor-tool"), "Renamed");
}
