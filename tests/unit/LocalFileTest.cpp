/*
 * Exercises LocalFile::read and LocalFile::replace against a fresh temporary directory for each
 * test. Reads are checked byte for byte across 64 KiB boundaries, against an optional limit, and
 * on /dev/zero, which has no size. A file that cannot be opened must throw a PlatformError in the
 * File domain that carries the system's message. Replacing must write through a symlink, keep the
 * target's mode and leave no extra file behind, while a new file takes the mode the umask allows.
 */
#include "services/LocalFile.h"

#include "services/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <utility>

namespace {

class LocalFileTest : public ::testing::Test {
protected:
    // Resolves a name inside the temporary directory; an empty name yields the directory itself,
    // which the open-failure test relies on.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static mode_t modeOf(const QString& file)
    {
        struct stat status {};
        // The mask keeps only the permission and special bits, dropping the file-type bits. A
        // failed stat gives 0, which no expected mode equals.
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    // Hidden and system entries are listed too, so a temporary file that replace leaves behind
    // cannot go unseen.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden); }

private:
    QTemporaryDir m_dir;
};

// Bytes whose every 64 KiB block differs, so that a block read twice or skipped shows.
QByteArray numbered(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 65536) % 251);
    return bytes;
}

struct ReadCase {
    const char* name;
    // A regular file of this size, or /dev/zero when none.
    std::optional<qsizetype> fileSize;
    // Absent means the one-argument read, with no limit.
    std::optional<qint64> maximum;
    qsizetype expectedSize;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class LocalFileReadTest : public LocalFileTest, public ::testing::WithParamInterface<ReadCase> {};

} // namespace

// Files larger than one read, and devices without a size, come back whole and exact up to the limit.
TEST_P(LocalFileReadTest, ReadsTheFileExactlyUpToTheLimit)
{
    const ReadCase& c = GetParam();
    QString file = QStringLiteral("/dev/zero");
    // /dev/zero yields only zero bytes, so a zero-filled buffer of the expected size is the
    // reference.
    QByteArray expected(c.expectedSize, '\0');
    if (c.fileSize) {
        write(QStringLiteral("data"), numbered(*c.fileSize));
        file = path(QStringLiteral("data"));
        expected = numbered(*c.fileSize).left(c.expectedSize);
    }
    const QByteArray read = c.maximum ? LocalFile::read(file, *c.maximum) : LocalFile::read(file);
    EXPECT_EQ(read.size(), c.expectedSize);
    EXPECT_TRUE(read == expected) << "the bytes differ";
}

// CutAtTheLimit stops at 70000, past the first 64 KiB boundary. /dev/zero never ends, so in
// DeviceCutAtTheLimit only the limit of 300001 can stop the read.
INSTANTIATE_TEST_SUITE_P(Sizes, LocalFileReadTest,
                         ::testing::Values(ReadCase{"Empty", 0, std::nullopt, 0},
                                           ReadCase{"SeveralBlocks", 200003, std::nullopt, 200003},
                                           ReadCase{"OneBlockExactly", 65536, std::nullopt, 65536},
                                           ReadCase{"CutAtTheLimit", 200003, 70000, 70000},
                                           ReadCase{"DeviceCutAtTheLimit", std::nullopt, 300001, 300001}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalFileTest, AFileThatCannotBeOpenedFailsWithTheSystemsWords)
{
    // Returns the error's code and message when read throws, or nullopt when it does not throw.
    // The domain is checked inside the handler.
    const auto failure = [](const QString& file) -> std::optional<std::pair<int, QString>> {
        try {
            LocalFile::read(file);
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.domain(), PlatformError::Domain::File);
            return std::pair(error.code(), error.description());
        }
        return std::nullopt;
    };
    EXPECT_EQ(failure(path(QStringLiteral("missing"))),
              std::pair(int(QFileDevice::OpenError), QStringLiteral("No such file or directory")));
    // An empty name resolves to the temporary directory, which fails to open with the system's "Is
    // a directory".
    EXPECT_EQ(failure(path(QString())), std::pair(int(QFileDevice::OpenError), QStringLiteral("Is a directory")));
}

// A link stays a link, and the file it leads to keeps its permissions; nothing is left beside it.
TEST_F(LocalFileTest, ReplacingKeepsALinkAndTheFilesPermissions)
{
    // The old content is longer than "new", so a tail left by writing without truncating would
    // show up in the comparison.
    write(QStringLiteral("target.json"), "the previous export, longer than the new one");
    // A mode of 0640 differs from what a freshly created file would get, so losing it shows.
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("target.json"))).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("target.json")), path(QStringLiteral("export.json"))));

    LocalFile::replace(path(QStringLiteral("export.json")), "new");

    EXPECT_TRUE(QFileInfo(path(QStringLiteral("export.json"))).isSymLink());
    EXPECT_EQ(contents(QStringLiteral("target.json")), "new");
    EXPECT_EQ(modeOf(path(QStringLiteral("target.json"))), mode_t(0640));
    // Only the link and its target remain, so no temporary or backup file is left.
    EXPECT_EQ(entries(), (QStringList{"export.json", "target.json"}));
}

TEST_F(LocalFileTest, ANewFileGetsThePermissionsTheUmaskAllows)
{
    // The umask is process-wide, so it is restored right after the call. Under mask 027 a file
    // created with 0666 comes out 0640, the mode expected below.
    const mode_t previous = ::umask(027);
    LocalFile::replace(path(QStringLiteral("new.json")), "{}");
    ::umask(previous);
    EXPECT_EQ(contents(QStringLiteral("new.json")), "{}");
    EXPECT_EQ(modeOf(path(QStringLiteral("new.json"))), mode_t(0640));
    EXPECT_EQ(entries(), QStringList{"new.json"});
}
