#include "ReadyDeadline.h"
#include "SilentSocket.h"
#include "platform/linux/PulseSoundPlayer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The player's end while its thread still loads a sound: the sound's file is a pipe that the test
// holds, and the audio server a socket that shows whether anything tried to play.
namespace {

using namespace std::chrono_literals;

class PulseSoundPlayerEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(QStringLiteral(SONDREL_SOUNDS_DIR "/start_recording.aiff"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sound = file.readAll();
        // The whole sound goes into the pipe in one write, whether or not anyone reads it.
        ASSERT_GT(sound.size(), 0);
        ASSERT_LT(sound.size(), 60000);
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::mkfifo(held.constData(), 0600), 0);
        ASSERT_TRUE(server.isListening());
    }

    void TearDown() override
    {
        if (writer >= 0)
            ::close(writer);
    }

    // Waits until the player's thread has the sound's file open, and holds its load there: a writer
    // that does not wait gets the pipe only once a reader has it, and the reader then waits for bytes.
    bool holdTheLoad()
    {
        return QTest::qWaitFor(
            [&] {
                writer = ::open(held.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return writer >= 0;
            },
            readyDeadlineMs);
    }

    // Lets the load go with the whole sound in it.
    bool releaseTheLoad()
    {
        const bool written = ::write(writer, sound.constData(), std::size_t(sound.size())) == sound.size();
        ::close(writer);
        writer = -1;
        return written;
    }

    // Long enough for a load, a decode and the connection that must not come.
    bool played() const { return server.connectedWithin(1000ms); }

    QByteArray sound;
    QTemporaryDir folder;
    const QByteArray held = QFile::encodeName(folder.filePath(QStringLiteral("held.aiff")));
    const SilentSocket server;
    int writer = -1;
};

} // namespace

TEST_F(PulseSoundPlayerEndTest, ASoundLoadedAfterThePlayerWentIsNeverPlayed)
{
    auto player = std::make_unique<PulseSoundPlayer>(folder.path(), server.address());
    player->play(QStringLiteral("held"));
    ASSERT_TRUE(holdTheLoad()) << "the player never opened the sound's file";
    player.reset();
    ASSERT_TRUE(releaseTheLoad());
    EXPECT_FALSE(played()) << "the player's thread played a sound after the player had gone";
}

// The program's end comes while the load is held: the end does not wait for it, and once the test
// lets the load go after main() has returned, the thread neither decodes nor plays the sound nor
// touches what the process's exit has destroyed (the sanitizers stay silent).
TEST_F(PulseSoundPlayerEndTest, ASoundLoadedOnlyAfterTheProgramEndedIsNeverPlayed)
{
    QProcess program;
    program.start(QStringLiteral(SONDREL_ENDING_PROGRAM),
                  {QStringLiteral("held-sound"), folder.path(), QString::fromUtf8(server.address())});
    ASSERT_TRUE(program.waitForStarted(readyDeadlineMs));
    ASSERT_TRUE(holdTheLoad()) << "the player never opened the sound's file\n"
                               << program.readAllStandardError().toStdString();

    program.write("end\n");
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += program.readAllStandardOutput();
            return said.contains("after main") || program.state() == QProcess::NotRunning;
        },
        readyDeadlineMs));
    ASSERT_TRUE(said.contains("after main")) << "the program did not end as asked\n"
                                             << program.readAllStandardError().toStdString();

    ASSERT_TRUE(releaseTheLoad());
    const bool playedAfterMain = played();

    program.write("exit\n");
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(readyDeadlineMs)) << "the program did not exit";
    const QByteArray errors = program.readAllStandardError();
    EXPECT_FALSE(playedAfterMain) << "the player went on to play the sound after main() had returned";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
        EXPECT_FALSE(errors.contains(report)) << errors.toStdString();
}
