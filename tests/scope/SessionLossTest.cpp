// The server ends the module's session while one of its writes waits for a row another clerk
// holds: the write fails as a whole, nothing of it is stored, and the user reads in Chinese
// that the connection went and that nothing was written.
#include "ScopeFixture.h"

#include "db/DbResult.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/ScopeBatchWrite.h"
#include "services/DbConnections.h"
#include "text/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TDBEdit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class SessionLossTest : public ScopeTest {
protected:
    TDatabase& Module() { return *TDatabase::Find(dbMain()->DatabaseName()); }

    // Another clerk runs hold in a transaction of their own; once the module's session waits
    // for a lock, the server ends that session, and the clerk's transaction is rolled back.
    // Returns once `work` (the module's write, run here) is over.
    void EndSessionWhileItWaits(const QString& hold, const std::function<void()>& work) {
        const QString pid = Module().Select(QStringLiteral("select pg_backend_pid()"), {})->Text(0, 0);
        const std::unique_ptr<TDatabase> other = Db().Connect(QStringLiteral("otherclerk"));
        other->StartTransaction();
        other->Execute(hold, {});
        std::thread server([&] {
            const QString waiting = QStringLiteral("select count(*) from pg_stat_activity where pid = $1::int"
                                                   " and wait_event_type = 'Lock'");
            const std::unique_ptr<TDatabase> admin = Db().Connect(QStringLiteral("serveradmin"));
            while (admin->Select(waiting, {{pid}, {false}})->Text(0, 0) == QLatin1String("0"))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            admin->Select(QStringLiteral("select pg_terminate_backend($1::int, 10000)"), {{pid}, {false}});
        });
        work();
        server.join();
        other->Rollback();
    }

    int StoredOf(const QString& htCode) {
        return Db().Column(QStringLiteral("select ManaCode from tHtManaItem where HtCode='%1'").arg(htCode)).size();
    }
};

TEST_P(SessionLossTest, ABulkWriteWhoseSessionEndsAtAnyRowWritesNoneOfIt) {
    std::vector<ScopeBatchRow> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({QStringLiteral("3"),
                        i + 1,
                        QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')),
                        {},
                        ScopeBatchOutcome::Add,
                        {}});
    // The row the other clerk holds: the first, one in the middle, the last.
    for (int held : {0, 1500, 2999}) {
        SCOPED_TRACE(held);
        QString message;
        EndSessionWhileItWaits(
            QStringLiteral("insert into tHtManaItem values ('3', 'HT0007', '%1', null)").arg(rows[held].Code), [&] {
                try {
                    ScopeBatchWrite::Run(QStringLiteral("HT0007"), rows);
                } catch (const Exception& e) {
                    message = e.Message;
                }
            });
        EXPECT_TRUE(message.startsWith(QStringLiteral("批量写入合同经营范围失败，没有写入任何记录：数据库操作失败："
                                                      "与数据库的连接已断开，")))
            << message.toStdString();
        EXPECT_EQ(StoredOf(QStringLiteral("HT0007")), 0);
        EXPECT_FALSE(Module().InTransaction());
    }
    // The next write connects again and writes the batch whole.
    EXPECT_EQ(ScopeBatchWrite::Run(QStringLiteral("HT0007"), rows).Added.size(), rows.size());
    EXPECT_EQ(StoredOf(QStringLiteral("HT0007")), 3000);
}

TEST_P(SessionLossTest, AnEditorSaveWhoseSessionEndsKeepsTheInputAndStoresNothing) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 3);
        Enter(dialog.dedtCode, QStringLiteral("P002"));
        Enter(dialog.dedtRemark, QStringLiteral("等锁"));
        const int before = Boxes().Messages().size();
        EndSessionWhileItWaits(QStringLiteral("insert into tHtManaItem values ('3', 'HT0001', 'P002', '别人的')"),
                               [&] { dialog.btnOk->click(); });
        ASSERT_EQ(Boxes().Messages().size(), before + 1);
        EXPECT_TRUE(Boxes().Last().text.contains(
            QStringLiteral("与数据库的连接已断开，这次操作中尚未提交的修改已全部撤销，没有写入数据库")))
            << Boxes().Last().text.toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.dedtRemark->Text(), QStringLiteral("等锁"));
        EXPECT_TRUE(
            Db().Column(QStringLiteral("select Remark from tHtManaItem where ManaCode='P002' and HtCode='HT0001'"))
                .isEmpty());
        // OK again writes it on a fresh connection.
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Messages().size(), before + 1) << Boxes().Last().text.toStdString();
        dialog.btnClose->click();
    });
    EXPECT_EQ(Db().Column(QStringLiteral("select Remark from tHtManaItem where ManaCode='P002' and HtCode='HT0001'")),
              QStringList{QStringLiteral("等锁")});
}

TEST_P(SessionLossTest, ADeleteWhoseSessionEndsLeavesTheRowListedAndStored) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode;ManaType;ManaCode"),
                                           {QStringLiteral("HT0002"), QStringLiteral("3"), QStringLiteral("P001")},
                                           {}));
    const QStringList listed = ListedKeys();
    Boxes().Answer(mb::IDYES);
    EndSessionWhileItWaits(QStringLiteral("update tHtManaItem set Remark='别人的' where HtCode='HT0002'"),
                           [&] { window.actDelete->trigger(); });
    EXPECT_TRUE(Boxes().Last().text.contains(
        QStringLiteral("与数据库的连接已断开，这次操作中尚未提交的修改已全部撤销，没有写入数据库")))
        << Boxes().Last().text.toStdString();
    EXPECT_EQ(ListedKeys(), listed);
    EXPECT_EQ(StoredOf(QStringLiteral("HT0002")), 1);
}

NV_INSTANTIATE_POSTGRES(SessionLossTest);

}  // namespace
