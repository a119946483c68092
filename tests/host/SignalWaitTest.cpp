// SIGTERM while a statement waits for another session's lock: the wait ends at once, the
// statement fails with a message that says so, and its transaction writes nothing, so that
// the program can go its normal way out.
#include "testkit/BackendDatabase.h"

#include "SignalExit.h"
#include "db/EDbEngineError.h"
#include "db/TDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

class SignalWaitTest : public BackendTest {};

TEST_P(SignalWaitTest, SigtermEndsAWaitForAnotherSessionsLockAndTheTransactionWritesNothing) {
    const std::unique_ptr<TDatabase> other = Db().Connect(QStringLiteral("other clerk"));
    if (BackendName() == QLatin1String("sqlite")) {
        other->Execute(QStringLiteral("begin exclusive"), {});
    } else {
        other->StartTransaction();
        other->Execute(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('K','held')"), {});
    }
    TDatabase& database = Db().Database();
    std::atomic<bool> waiting{false};
    database.SetLockWaitHandler([&](bool isWaiting) {
        if (isWaiting)
            waiting = true;
        return true;
    });
    const SignalExit signalExit;
    // The signal comes from elsewhere once the statement waits, as a system shutting down sends it.
    std::thread sender([&] {
        while (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(getpid(), SIGTERM);
    });

    QString message;
    try {
        database.StartTransaction();
        database.Execute(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A','mine')"), {});
        database.Execute(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('K','mine')"), {});
        database.Commit();
        ADD_FAILURE() << "the write went through";
    } catch (const EDbEngineError& e) {
        message = e.Message;
    }
    sender.join();
    database.Rollback();
    database.SetLockWaitHandler({});
    EXPECT_TRUE(message.contains(QStringLiteral("等待")) && message.contains(QStringLiteral("已取消")))
        << message.toStdString();
    EXPECT_FALSE(database.InTransaction());

    other->Execute(QStringLiteral("rollback"), {});
    EXPECT_EQ(Db().Column(QStringLiteral("select TxtCode from tHtText")), QStringList());
}

NV_INSTANTIATE_BACKENDS(SignalWaitTest);

}  // namespace
