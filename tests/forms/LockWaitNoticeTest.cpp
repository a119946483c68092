// A statement waits for another program that holds the database: the waiting window says so,
// the program goes on painting while it waits, no command can start meanwhile, and Esc ends
// the wait, which fails the statement as cancelled.
#include "testkit/BackendDatabase.h"

#include "db/EDbEngineError.h"
#include "db/TDatabase.h"
#include "forms/LockWaitNotice.h"
#include "forms/TFrmWaiting.h"
#include "vcl/TLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class LockWaitNoticeTest : public BackendTest {};

// A push button clicks when Space is released after being pressed, so both halves are sent.
// sendEvent calls straight into the widget, past the event queue, but application event filters
// still see the event first.
void PressSpace(QWidget& widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&widget, &release);
}

TEST_P(LockWaitNoticeTest, TheNoticeShowsTheProgramPaintsInputWaitsAndEscEndsTheWait) {
    const std::unique_ptr<TDatabase> other = Db().Connect(QStringLiteral("other program"));
    // The lock has to stop even a plain select. The sqlite branch takes the whole database; the
    // other locks the one table, and needs an open transaction because such a lock lasts only
    // until the transaction ends.
    if (BackendName() == QLatin1String("sqlite")) {
        other->Execute(QStringLiteral("begin exclusive"), {});
    } else {
        other->StartTransaction();
        other->Execute(QStringLiteral("lock table tHtText in access exclusive mode"), {});
    }
    TDatabase& database = Db().Database();
    database.SetLockWaitHandler(LockWaitNotice());

    QPushButton command(QStringLiteral("另一个命令"));
    int commands = 0;
    QObject::connect(&command, &QPushButton::clicked, [&] { ++commands; });
    command.show();
    // Runs only if the wait lets events through: what it sees is what the user sees.
    QString seen;
    int ticks = 0;
    // With an interval of 0 it fires on each pass of an event loop, so it can tick only while the
    // select below is letting events run.
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        // The first tick notes the caption and types Space at the button; later ticks send Esc, so
        // the notice is observed before the wait is ended.
        if (++ticks == 1) {
            seen = FrmWaiting && FrmWaiting->isVisible() ? FrmWaiting->LblWait->Caption() : QStringLiteral("-");
            PressSpace(command);
            return;
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Without a waiting window the key goes to the button, so a null form is not dereferenced.
        QApplication::sendEvent(FrmWaiting ? static_cast<QWidget*>(FrmWaiting) : &command, &escape);
    });
    during.start(0);

    try {
        database.Select(QStringLiteral("select count(*) from tHtText"), {});
        ADD_FAILURE() << "the select did not wait";
    } catch (const EDbEngineError& e) {
        EXPECT_EQ(e.Kind, DbErrorKind::Cancelled) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains(QStringLiteral("已取消"))) << e.Message.toStdString();
    }
    during.stop();
    database.SetLockWaitHandler({});
    EXPECT_EQ(seen, QStringLiteral("正在等待其他程序释放数据库,按Esc键取消..."));
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(commands, 0) << "a key typed during the wait starts nothing";
    EXPECT_FALSE(FrmWaiting) << "the notice takes its window away";
    // Shows that the count of 0 came from the wait and not from a key press that could never
    // click.
    PressSpace(command);
    EXPECT_EQ(commands, 1) << "the same key after the wait is a click";

    other->Execute(QStringLiteral("rollback"), {});
    // The connection whose statement was cancelled still answers once the other one has let go of
    // its lock.
    EXPECT_EQ(database.Select(QStringLiteral("select count(*) from tHtText"), {})->Text(0, 0), QStringLiteral("0"));
}

NV_INSTANTIATE_BACKENDS(LockWaitNoticeTest);

}  // namespace
