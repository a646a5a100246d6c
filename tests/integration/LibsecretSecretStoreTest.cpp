#include "platform/linux/LibsecretSecretStore.h"

#include "BackgroundWorkDone.h"
#include "FakeSystemLog.h"
#include "ReadyDeadline.h"
#include "RunTask.h"
#include "core/KeychainService.h"
#include "platform/BackgroundThreads.h"
#include "platform/BackgroundWork.h"

#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

// Runs against the Secret Service of the session bus (the test script starts an unlocked
// gnome-keyring). Each test uses a service name of its own, so parallel runs never meet.
namespace {

class LibsecretSecretStoreTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        store.remove("openRouterAPIKey");
        store.remove("deepgramAPIKey");
    }

    const QString service = "com.sondrel.test." + QUuid::createUuid().toString(QUuid::WithoutBraces);
    LibsecretSecretStore store{service};
};

using Status = SecretStore::Lookup::Status;

} // namespace

TEST_F(LibsecretSecretStoreTest, WritesReadsReplacesAndRemovesAnItem)
{
    const SecretStore::Lookup before = store.read("deepgramAPIKey");
    ASSERT_EQ(before.status, Status::NotFound) << before.error.toStdString();

    ASSERT_TRUE(store.write("deepgramAPIKey", "first").ok);
    ASSERT_TRUE(store.write("deepgramAPIKey", "second").ok);
    const SecretStore::Lookup found = store.read("deepgramAPIKey");
    EXPECT_EQ(found.status, Status::Found);
    EXPECT_EQ(found.data, QByteArray("second"));

    EXPECT_TRUE(store.remove("deepgramAPIKey").ok);
    EXPECT_EQ(store.read("deepgramAPIKey").status, Status::NotFound);
    EXPECT_TRUE(store.remove("deepgramAPIKey").ok) << "removing a missing item succeeds";
}

TEST_F(LibsecretSecretStoreTest, AccountsAndServicesAreSeparateItems)
{
    LibsecretSecretStore otherService(service + ".other");
    ASSERT_TRUE(store.write("openRouterAPIKey", "or").ok);
    ASSERT_TRUE(store.write("deepgramAPIKey", "dg").ok);
    EXPECT_EQ(store.read("openRouterAPIKey").data, QByteArray("or"));
    EXPECT_EQ(store.read("deepgramAPIKey").data, QByteArray("dg"));
    EXPECT_EQ(otherService.read("openRouterAPIKey").status, Status::NotFound);
}

TEST_F(LibsecretSecretStoreTest, BytesComeBackExactly)
{
    const QByteArray bytes("\xff\x00\xfe text", 8);
    ASSERT_TRUE(store.write("openRouterAPIKey", bytes).ok);
    EXPECT_EQ(store.read("openRouterAPIKey").data, bytes);
}

TEST_F(LibsecretSecretStoreTest, KeychainServiceKeepsKeysInTheRealStore)
{
    FakeSystemLog log;
    KeychainService keychain(store, log);
    EXPECT_TRUE(keychain.setOpenRouterAPIKey(QString::fromUtf8("sk-or-v1-ünï")));
    EXPECT_EQ(keychain.openRouterAPIKey(), QString::fromUtf8("sk-or-v1-ünï"));
    EXPECT_EQ(runTask(getOpenRouterAPIKey("fallback", keychain)), QString::fromUtf8("sk-or-v1-ünï"));
    EXPECT_TRUE(keychain.setOpenRouterAPIKey(QString()));
    EXPECT_EQ(runTask(getOpenRouterAPIKey("fallback", keychain)), "fallback");
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST(LibsecretUnreachableTest, NoSecretServiceIsAFailureNotAMissingItem)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sondrel-test-bus");
    // libsecret keeps its service connection per process, so this runs in a child.
    EXPECT_EXIT(
        {
            LibsecretSecretStore store("com.sondrel.test.unreachable");
            const auto lookup = store.read("deepgramAPIKey");
            const auto write = store.write("deepgramAPIKey", "x");
            std::exit(lookup.status == Status::Failed && !lookup.error.isEmpty() && !write.ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

namespace {

// In a process of its own: a read of the key store on a background thread, from a session bus that
// takes the connection and never answers (a stalled keyring), and then the program's end. Returns 0
// when the end did not wait for the read; else says on standard error what went wrong.
int endWithAReadOnAStalledKeyring()
{
    QTemporaryDir folder;
    QLocalServer bus;
    if (!folder.isValid() || !bus.listen(folder.filePath(QStringLiteral("bus")))) {
        std::fputs("no bus to stall on\n", stderr);
        return 2;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(bus.fullServerName()));
    auto store = std::make_shared<LibsecretSecretStore>(QStringLiteral("com.sondrel.test.stalled"));
    const QFuture<SecretStore::Lookup> read =
        runInBackground([store] { return store->read(QStringLiteral("deepgramAPIKey")); });
    if (!bus.waitForNewConnection(readyDeadlineMs)) {
        std::fputs("the read never reached the bus\n", stderr);
        return 3;
    }
    if (!BackgroundThreads::end(std::chrono::seconds(5))) {
        std::fputs("the end waited for the read on the stalled keyring\n", stderr);
        return 4;
    }
    if (read.isFinished()) {
        std::fputs("the read did not wait for the bus\n", stderr);
        return 5;
    }
    return 0;
}

} // namespace

TEST(LibsecretStalledServiceTest, AReadOnAStalledKeyringDoesNotHoldUpTheEnd)
{
    ASSERT_TRUE(waitForBackgroundWork());
    // The end comes once per process, and libsecret keeps its service connection per process: the
    // child is a fresh run of this test alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(endWithAReadOnAStalledKeyring()), ::testing::ExitedWithCode(0), "");
}
