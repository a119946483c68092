// The load run's accounting: a run whose records agree with the database passes, and each way
// a row can go astray is named.
#include "LoadAccounts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two sessions on contract HT1: goods G1 is shared, G2 is session 0's own, G3 session 1's.
LoadPlan Plan() {
    // The smallest plan that can show every fault: one contract for both sessions, one shared item
    // and one item owned by each session.
    LoadPlan plan;
    plan.Sessions = 2;
    plan.Contracts = {QStringLiteral("HT1")};
    plan.Goods = {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")};
    return plan;
}

// A run in which everything agrees, made anew for each use. Row keys start with the contract and
// end with the code, joined by "|", and the value is the row's remark. A test alters one figure
// and looks at what the accounting says.
struct RunFigures {
    LoadRows before{{QStringLiteral("HT1|0|01"), QStringLiteral("原有")}};
    LoadRows after;
    // Two empty records, one per session, reached by the session's number.
    std::vector<LoadRecord> records{2};

    RunFigures() {
        // Session 0 expects its own row G2 to end with exactly this remark, and the row inserted
        // into the end state below matches it.
        records[0].Own[QStringLiteral("HT1")].insert(QStringLiteral("G2"), QStringLiteral("改 0-3"));
        // Session 1 claims the two rows its batches wrote; both are in the end state below with an
        // empty remark.
        records[1].Claims << QStringLiteral("HT1|3|G1") << QStringLiteral("HT1|2|B9");
        // A failed operation that is no fault: the user was told in the suite's own words. The
        // table of cases below has one that was not.
        records[1].Operations.push_back(
            {QStringLiteral("bulk"), 3.0, false, QStringLiteral("数据库操作失败：锁等待超时")});
        after = before;
        after.insert(QStringLiteral("HT1|3|G2"), QStringLiteral("改 0-3"));
        after.insert(QStringLiteral("HT1|3|G1"), QString());
        after.insert(QStringLiteral("HT1|2|B9"), QString());
    }
};

TEST(LoadAccounts, ARunWhoseRecordsAgreeWithTheDatabaseHasNoFault) {
    const RunFigures run;
    const LoadAccount account = AccountFor(Plan(), run.before, run.after, run.records);
    EXPECT_TRUE(account.Faults.isEmpty()) << account.Faults.join(QLatin1Char('\n')).toStdString();
    // One row from before the run, one own row and two claimed rows make four.
    EXPECT_EQ(account.RowsChecked, 4);
}

TEST(LoadAccounts, EachWayARowGoesAstrayIsNamed) {
    // Each case holds a label, a change that spoils one thing in the agreeing run, and a text that
    // the resulting fault must contain.
    const struct {
        const char* what;
        std::function<void(RunFigures&)> change;
        const char* named;  // the key, or the words, the fault names
    } cases[] = {
        {"an own row the session deleted is still there",
         [](RunFigures& r) { r.records[0].Own[QStringLiteral("HT1")].clear(); }, "HT1|3|G2"},
        {"an own row is lost", [](RunFigures& r) { r.after.remove(QStringLiteral("HT1|3|G2")); }, "HT1|3|G2"},
        {"an own row has another remark than the session wrote",
         [](RunFigures& r) { r.after[QStringLiteral("HT1|3|G2")] = QStringLiteral("改 0-2"); }, "HT1|3|G2"},
        {"another session's own row turned up", [](RunFigures& r) { r.after.insert(QStringLiteral("HT1|3|G3"), {}); },
         "HT1|3|G3"},
        {"a claimed shared row is not there", [](RunFigures& r) { r.after.remove(QStringLiteral("HT1|3|G1")); },
         "HT1|3|G1"},
        {"a shared row is claimed by two batches",
         [](RunFigures& r) { r.records[0].Claims << QStringLiteral("HT1|3|G1"); }, "HT1|3|G1"},
        {"a row is written that no batch claimed",
         [](RunFigures& r) { r.records[1].Claims.removeAll(QStringLiteral("HT1|2|B9")); }, "HT1|2|B9"},
        {"a row from before the run changed",
         [](RunFigures& r) { r.after[QStringLiteral("HT1|0|01")] = QStringLiteral("别人改的"); }, "HT1|0|01"},
        {"a row from before the run was claimed",
         [](RunFigures& r) { r.records[0].Claims << QStringLiteral("HT1|0|01"); }, "HT1|0|01"},
        {"a refusal told the user nothing in the suite's words",
         [](RunFigures& r) {
             // Same shape as the refusal that is accepted in the agreeing run; only the message
             // differs, being the database's raw text.
             r.records[0].Operations.push_back({QStringLiteral("add"), 1.0, false, QStringLiteral("ERROR: deadlock")});
         },
         "ERROR: deadlock"},
        {"a session saw something that cannot be",
         [](RunFigures& r) { r.records[1].Faults << QStringLiteral("the list of HT1 lacks the session's row G3"); },
         "lacks the session's row G3"},
    };
    for (const auto& c : cases) {
        // Built new for each case, so one case's damage does not reach the next.
        RunFigures run;
        c.change(run);
        const LoadAccount account = AccountFor(Plan(), run.before, run.after, run.records);
        // Exactly one fault: a row gone astray must not go unseen, nor be reported under two
        // headings. The assertion ends the whole test on a mismatch, which also keeps first() from
        // being called on an empty list.
        ASSERT_EQ(account.Faults.size(), 1) << c.what << ": " << account.Faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(account.Faults.first().contains(QString::fromUtf8(c.named))) << c.what;
    }
}

}  // namespace
