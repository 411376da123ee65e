// One copy per profile: a second claim on the same data folder asks the first
// to come to the front instead of running; another folder is another profile;
// a lock left by a process that ended is taken over.
#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace mivo;

namespace {

// Claims the folder from another thread (as a second process would) while
// this thread runs the first copy's events.
SingleInstance::Claimed ClaimElsewhere(const QString& folder) {
    std::atomic<int> result{-1};
    std::thread second([&] {
        SingleInstance other(folder);
        result = int(other.Claim());
    });
    QElapsedTimer waited;
    waited.start();
    while (result < 0 && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second.join();
    QCoreApplication::processEvents();
    return SingleInstance::Claimed(result.load());
}

}  // namespace

TEST(SingleInstance, ASecondClaimRaisesTheFirstAndDoesNotRun) {
    QTemporaryDir profile;
    SingleInstance first(profile.path());
    int raised = 0;
    QObject::connect(&first, &SingleInstance::RaiseRequested, [&] { ++raised; });
    ASSERT_EQ(first.Claim(), SingleInstance::Claimed::First);

    EXPECT_EQ(ClaimElsewhere(profile.path()), SingleInstance::Claimed::Asked);
    EXPECT_EQ(raised, 1);

    QTemporaryDir otherProfile;
    EXPECT_EQ(ClaimElsewhere(otherProfile.path()), SingleInstance::Claimed::First);
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, TheFolderIsFreeOnceTheFirstHasEnded) {
    QTemporaryDir profile;
    {
        SingleInstance first(profile.path());
        ASSERT_EQ(first.Claim(), SingleInstance::Claimed::First);
    }
    SingleInstance next(profile.path());
    EXPECT_EQ(next.Claim(), SingleInstance::Claimed::First);
}

// What a crashed copy leaves: the lock naming a process that ended, and the
// socket file.
TEST(SingleInstance, ALockLeftByAnEndedProcessIsTakenOver) {
    QTemporaryDir profile;
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();  // 0 once it has finished
    ASSERT_TRUE(ended.waitForFinished());
    QFile lock(SingleInstance::LockPath(profile.path()));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\nMivo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile socket(SingleInstance::SocketPath(profile.path()));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance next(profile.path());
    int raised = 0;
    QObject::connect(&next, &SingleInstance::RaiseRequested, [&] { ++raised; });
    ASSERT_EQ(next.Claim(), SingleInstance::Claimed::First);
    // And it answers a later copy.
    EXPECT_EQ(ClaimElsewhere(profile.path()), SingleInstance::Claimed::Asked);
    EXPECT_EQ(raised, 1);
}
