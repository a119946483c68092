// A server's select, read a batch at a time: every row arrives once and in order however
// long the result, a failure at any point is raised, and the connection is left as it was
// found (idle outside a transaction, still inside the caller's transaction).
#include "testkit/BackendDatabase.h"

#include "db/EDbEngineError.h"
#include "db/TQuery.h"
#include "text/Exception.h"

#include <string>

namespace {

class ServerSelectTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        pid_ = Db().Column(QStringLiteral("select pg_backend_pid()")).value(0);
        ASSERT_FALSE(pid_.isEmpty());
        other_ = Db().Connect(QStringLiteral("watcher"));
    }

    std::unique_ptr<DbResult> Select(const QString& sql, const QStringList& values = {}) {
        return Db().Database().Select(sql, {values, QVector<bool>(values.size(), false)});
    }

    // What the server says the test's connection is doing, asked over a second connection:
    // "idle", or "idle in transaction" (and "... (aborted)") when a transaction is left open.
    QString State() {
        const auto rows =
            other_->Select(QStringLiteral("select state from pg_stat_activity where pid = $1"), {{pid_}, {false}});
        return rows->RowCount() == 1 ? rows->Text(0, 0) : QStringLiteral("gone");
    }

    QString pid_;
    std::unique_ptr<TDatabase> other_;
};

// Rows 1..Last of a numbered series, with a text that grows with the row and is NULL on every
// third row: the last value read says whether every batch arrived, and in order.
const QString Series = QStringLiteral("select g as N, case when g % 3 = 0 then null else repeat('码', g % 11) end as T "
                                      "from generate_series(1, 300000) g where g <= $1 order by g");

// The same statement again with a longer or a shorter result: read through the cursor or, after
// a short result, as written; either way the same rows.
TEST_P(ServerSelectTest, EveryRowArrivesOnceAndInOrderAcrossBatches) {
    for (const int last : {0, 1, 999, 1000, 1001, 2000, 2001, 123457, 300000, 7, 250000, 250001, 3}) {
        SCOPED_TRACE(last);
        const auto rows = Select(Series, {QString::number(last)});
        ASSERT_EQ(rows->ColumnCount(), 2);
        EXPECT_EQ(rows->Columns()[0].Name, QStringLiteral("n"));
        EXPECT_EQ(rows->Columns()[0].Type, TFieldType::ftInteger);
        ASSERT_EQ(rows->RowCount(), last);
        for (int row = 0; row < last; ++row) {
            const int n = row + 1;
            ASSERT_EQ(rows->Text(row, 0), QString::number(n)) << row;
            ASSERT_EQ(rows->IsNull(row, 1), n % 3 == 0) << row;
            if (n % 3 != 0) {
                ASSERT_EQ(rows->Text(row, 1), QString(n % 11, QChar(u'码'))) << row;
            }
        }
        EXPECT_EQ(State(), QStringLiteral("idle"));
    }
}

// Long rows (a few kilobytes each), more than a batch of them, again and again.
TEST_P(ServerSelectTest, LongRowsArriveWholeEveryTime) {
    const QString statement = QStringLiteral(
        "select g as N, repeat(chr(65 + g % 26), 2000 + g % 7) as T from generate_series(1, 6000) g where g <= $1 "
        "order by g");
    for (const int last : {5000, 5000, 6000, 2500}) {
        SCOPED_TRACE(last);
        const auto rows = Select(statement, {QString::number(last)});
        ASSERT_EQ(rows->RowCount(), last);
        for (int row = 0; row < last; ++row) {
            const int n = row + 1;
            ASSERT_EQ(rows->Text(row, 0), QString::number(n)) << row;
            ASSERT_EQ(rows->Utf8(row, 1), std::string(std::size_t(2000 + n % 7), char(65 + n % 26))) << row;
        }
        EXPECT_EQ(State(), QStringLiteral("idle"));
    }
}

// char(n) values come padded to their width and lose the padding alone: blanks inside a value,
// runs of blanks of any length before the padding, a value as wide as its column.
TEST_P(ServerSelectTest, FixedWidthValuesLoseTheirPaddingAlone) {
    const QStringList values{QString(),
                             QStringLiteral("a"),
                             QStringLiteral("a b"),
                             QStringLiteral("ab        c"),
                             QStringLiteral("abcdefgh"),
                             QStringLiteral("abcdefgh        x"),
                             QStringLiteral("合同 范本"),
                             QStringLiteral(" lead"),
                             QString(40, QLatin1Char('z')),
                             QString(7, QLatin1Char(' ')) + QLatin1Char('q')};
    QStringList selects;
    for (int i = 0; i < values.size(); ++i)
        selects << QStringLiteral("select %1 as K, cast($%1 as char(40)) as C").arg(i + 1);
    const auto rows = Select(selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by K"), values);
    ASSERT_TRUE(rows->Columns()[1].FixedWidth);
    ASSERT_EQ(rows->RowCount(), values.size());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(rows->Text(i, 1), values[i]) << i;
}

TEST_P(ServerSelectTest, AResultWithoutRowsStillDescribesItsColumnsAndKey) {
    const auto rows =
        Select(QStringLiteral("select TxtCode, TxtName from tHtText where TxtCode = $1"), {QStringLiteral("none")});
    ASSERT_EQ(rows->ColumnCount(), 2);
    EXPECT_EQ(rows->RowCount(), 0);
    EXPECT_EQ(rows->Columns()[0].Name, QStringLiteral("txtcode"));
    EXPECT_EQ(rows->Columns()[0].Size, 4);
    EXPECT_TRUE(rows->Columns()[0].PrimaryKey);
    EXPECT_FALSE(rows->Columns()[1].PrimaryKey);
    EXPECT_EQ(State(), QStringLiteral("idle"));
}

// A statement can fail in its first rows or after many batches, by itself or cancelled on the
// server; the connection is idle afterwards and the next statements run (and commit) as usual.
TEST_P(ServerSelectTest, AFailureAtAnyPointIsRaisedAndLeavesTheConnectionIdle) {
    struct Case {
        const char* statement;
        const char* message;
    };
    const Case cases[] = {
        {"select 1/(3-g) as V from generate_series(1, 300000) g", "division by zero"},
        {"select 1/(250001-g) as V from generate_series(1, 300000) g", "division by zero"},
        {"select g, case when g = 150001 then pg_cancel_backend(pg_backend_pid()) end as C "
         "from generate_series(1, 300000) g",
         "canceling statement"},
        {"select g, case when g = 150001 then cast('x' || g as int) end as C from generate_series(1, 300000) g",
         "invalid input syntax"},
    };
    int inserted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        try {
            Select(QString::fromLatin1(c.statement));
            ADD_FAILURE() << "no failure";
        } catch (const EDbEngineError& error) {
            EXPECT_TRUE(error.Message.contains(QLatin1String(c.message), Qt::CaseInsensitive)) << error.what();
            EXPECT_NE(error.Kind, DbErrorKind::ConnectionLost);
        }
        EXPECT_EQ(State(), QStringLiteral("idle"));
        const QString code = QStringLiteral("F%1").arg(++inserted);
        EXPECT_EQ(Db().Database().Execute(QStringLiteral("insert into tHtText(TxtCode,TxtName) values($1,'x')"),
                                          {{code}, {false}}),
                  1);
        EXPECT_EQ(other_->Select(QStringLiteral("select TxtCode from tHtText where TxtCode = $1"), {{code}, {false}})
                      ->RowCount(),
                  1);
        EXPECT_EQ(Select(Series, {QStringLiteral("5000")})->RowCount(), 5000);
    }
}

// A statement the server takes as written but not as a cursor's query, and a refused one:
// each runs, or fails with the server's message about it, as written.
TEST_P(ServerSelectTest, StatementsOutsideACursorRunAsWritten) {
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A1','one')"));
    Select(QStringLiteral("select TxtCode, TxtName into tHtTextCopy from tHtText"));
    EXPECT_EQ(Db().Column(QStringLiteral("select TxtName from tHtTextCopy")), QStringList{"one"});
    EXPECT_EQ(State(), QStringLiteral("idle"));

    const auto rows = Select(QStringLiteral("with T as (update tHtText set TxtName = 'two' returning TxtName) "
                                            "select TxtName from T"));
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->Text(0, 0), QStringLiteral("two"));
    EXPECT_EQ(other_->Select(QStringLiteral("select TxtName from tHtText"), {})->Text(0, 0), QStringLiteral("two"));

    try {
        Select(QStringLiteral("select nosuchcolumn from tHtText where TxtCode = $1"), {QStringLiteral("A1")});
        ADD_FAILURE() << "no failure";
    } catch (const EDbEngineError& error) {
        EXPECT_TRUE(error.Message.contains(QLatin1String("nosuchcolumn"))) << error.what();
        EXPECT_FALSE(error.Message.contains(QLatin1String("cursor"), Qt::CaseInsensitive)) << error.what();
        EXPECT_EQ(error.NativeCode, QStringLiteral("42703"));
    }
    EXPECT_EQ(State(), QStringLiteral("idle"));
}

// Outside a transaction the select's locks end with it; inside the caller's transaction it sees
// the transaction's own rows, and the transaction stays open (and can still be rolled back).
TEST_P(ServerSelectTest, ATransactionAroundTheSelectIsTheCallersAlone) {
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('L1','locked')"));
    EXPECT_EQ(Select(QStringLiteral("select TxtCode from tHtText for update"))->RowCount(), 1);
    EXPECT_EQ(State(), QStringLiteral("idle"));
    EXPECT_EQ(other_->Execute(QStringLiteral("update tHtText set TxtName = 'free'"), {}), 1);

    Db().Database().Execute(QStringLiteral("begin"), {});
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('T1','pending')"));
    EXPECT_EQ(Select(QStringLiteral("select TxtCode from tHtText where TxtCode = 'T1'"))->RowCount(), 1);
    EXPECT_EQ(Select(Series, {QStringLiteral("300000")})->RowCount(), 300000);
    EXPECT_EQ(State(), QStringLiteral("idle in transaction"));
    EXPECT_EQ(other_->Select(QStringLiteral("select TxtCode from tHtText where TxtCode = 'T1'"), {})->RowCount(), 0);
    Db().Database().Execute(QStringLiteral("rollback"), {});
    EXPECT_EQ(Select(QStringLiteral("select TxtCode from tHtText where TxtCode = 'T1'"))->RowCount(), 0);
    EXPECT_EQ(State(), QStringLiteral("idle"));
}

NV_INSTANTIATE_POSTGRES(ServerSelectTest);

}  // namespace
