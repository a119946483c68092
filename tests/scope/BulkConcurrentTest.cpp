/*
 * Runs a batch write against a second session that holds one of the same keys in an open
 * transaction. The batch is checked first, while neither row is stored; then a thread inserts P002
 * and signals through a promise, so the write cannot start before the key is held. The thread
 * commits when it sees a lock wait, which lets the write go on, and it is joined before the
 * results are compared.
 */
#include "ScopeFixture.h"

#include "db/DbResult.h"
#include "db/TDatabase.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeBatchWrite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using BulkConcurrentTest = ScopeTest;

QStringList Codes(const std::vector<ScopeBatchRow>& rows) {
    QStringList codes;
    for (const ScopeBatchRow& row : rows)
        codes << row.Code;
    return codes;
}

// Another user's import holds one of our rows uncommitted while ours writes: ours waits for
// it, finds it there once it is committed, and writes the rest without a duplicate.
TEST_P(BulkConcurrentTest, TwoImportsIntoOneContractWriteEachRowOnceAndTheLaterOneIsToldWhichWereThere) {
    std::vector<ScopeBatchRow> rows;
    for (const char* code : {"P001", "P002"})
        rows.push_back(
            {QStringLiteral("3"), int(rows.size()) + 1, QLatin1String(code), {}, ScopeBatchOutcome::Add, {}});
    ASSERT_TRUE(ScopeBatchCheck::Run(QStringLiteral("HT0001"), rows));
    ASSERT_EQ(ScopeBatchCheck::StoredKeys(QStringLiteral("HT0001"), rows), QStringList());

    const std::unique_ptr<TDatabase> other = Db().Connect(QStringLiteral("otheruser"));
    // Called before the thread starts; from then on only the thread uses this session.
    other->Driver();
    std::promise<void> holding;
    std::thread otherUser([&] {
        other->Execute(QStringLiteral("begin"), {});
        other->Execute(QStringLiteral("insert into tHtManaItem values ('3', 'HT0001', 'P002', null)"), {});
        holding.set_value();
        // Commits once our write waits for the row it holds.
        const QString waiting = QStringLiteral(
            "select count(*) from pg_stat_activity where datname = current_database() and wait_event_type = 'Lock'");
        // The count is compared as text: "0" means that no session of this database waits for a
        // lock yet.
        while (other->Select(waiting, {})->Text(0, 0) == QLatin1String("0"))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        other->Execute(QStringLiteral("commit"), {});
    });
    holding.get_future().wait();
    ScopeBatchWriteResult result;
    // The macro catches an exception here. If one left the test body before the join, destroying
    // the running thread object would end the whole program.
    EXPECT_NO_THROW(result = ScopeBatchWrite::Run(QStringLiteral("HT0001"), rows));
    otherUser.join();

    EXPECT_EQ(Codes(result.Added), QStringList{QStringLiteral("P001")});
    EXPECT_EQ(Codes(result.AlreadyThere), QStringList{QStringLiteral("P002")});
    EXPECT_EQ(Db().Column(QStringLiteral("select ManaCode from tHtManaItem where HtCode='HT0001' and ManaType='3'"
                                         " order by ManaCode")),
              (QStringList{QStringLiteral("P001"), QStringLiteral("P002")}));
}

NV_INSTANTIATE_POSTGRES(BulkConcurrentTest);

}  // namespace
