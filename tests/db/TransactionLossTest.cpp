// A connection lost inside a transaction takes the whole transaction with it: nothing of it is
// written, nothing reconnects and runs on in autocommit, and the user reads why in Chinese.
// Between transactions the next statement connects again.
#include "testkit/BackendDatabase.h"

#include "SuiteTransaction.h"
#include "db/DbBulkInsert.h"
#include "db/EDbEngineError.h"
#include "db/TDatabase.h"

#include <QFile>

#include <functional>

namespace {

class TransactionLossTest : public BackendTest {
protected:
    // Takes the connection away as the backend can lose it: the server ends the session
    // (PostgreSQL, from a second connection, waiting until it is gone), or the file is moved
    // away under the open connection (SQLite).
    void LoseConnection() {
        if (BackendName() == QLatin1String("postgresql")) {
            const QString pid = Db().Column(QStringLiteral("select pg_backend_pid()")).value(0);
            const std::unique_ptr<TDatabase> other = Db().Connect(QStringLiteral("killer"));
            const auto done =
                other->Select(QStringLiteral("select pg_terminate_backend($1::int, 10000)"), {{pid}, {false}});
            ASSERT_EQ(done->Text(0, 0), QStringLiteral("t"));
        } else {
            ASSERT_TRUE(QFile::rename(File(), Moved()));
        }
    }
    QString File() { return Db().TempPath() + QStringLiteral("/test.db"); }
    QString Moved() { return Db().TempPath() + QStringLiteral("/moved.db"); }

    // Rows of tHtText that reached the database, read on a fresh connection (SQLite: from the
    // file wherever it is now).
    QStringList StoredCodes(const QString& select = QStringLiteral("select TxtCode from tHtText order by TxtCode")) {
        if (BackendName() == QLatin1String("sqlite") && QFile::exists(Moved()))
            QFile::rename(Moved(), File());
        const std::unique_ptr<TDatabase> reader = Db().Connect(QStringLiteral("reader"));
        const auto rows = reader->Select(select, {});
        QStringList codes;
        for (int row = 0; row < rows->RowCount(); ++row)
            codes << rows->Text(row, 0);
        return codes;
    }

    int Insert(const QString& code) {
        return Db().Database().Execute(QStringLiteral("insert into tHtText(TxtCode,TxtName) values($1,'x')"),
                                       {{code}, {false}});
    }
};

TEST_P(TransactionLossTest, LostAtAnyPointOfATransactionWritesNothingAndEveryLaterStatementOfItFails) {
    // Where the connection goes: after how many of the four inserts.
    for (int lostAfter : {0, 1, 3, 4}) {
        SCOPED_TRACE(lostAfter);
        TDatabase& database = Db().Database();
        database.StartTransaction();
        int failures = 0;
        QString message;
        for (int i = 0; i < 4; ++i) {
            if (i == lostAfter)
                LoseConnection();
            try {
                Insert(QStringLiteral("T%1%2").arg(lostAfter).arg(i));
            } catch (const EDbEngineError& e) {
                EXPECT_EQ(e.Kind, DbErrorKind::ConnectionLost);
                message = e.Message;
                ++failures;
            }
        }
        if (lostAfter == 4)
            LoseConnection();
        EXPECT_EQ(failures, 4 - std::min(lostAfter, 4));
        try {
            database.Commit();
            ADD_FAILURE() << "the commit of a lost transaction succeeded";
        } catch (const EDbEngineError& e) {
            message = e.Message;
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("数据库操作失败：与数据库的连接已断开，")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("没有写入数据库"))) << message.toStdString();
        EXPECT_FALSE(database.InTransaction());
        EXPECT_EQ(StoredCodes(), QStringList());

        // Between operations the connection comes back by itself.
        EXPECT_EQ(Insert(QStringLiteral("N%1").arg(lostAfter)), 1);
        EXPECT_EQ(StoredCodes(), QStringList{QStringLiteral("N%1").arg(lostAfter)});
        Db().Exec(QStringLiteral("delete from tHtText"));
    }
}

TEST_P(TransactionLossTest, ABulkInsertWhoseConnectionGoesBetweenItsStatementsLeavesNoRow) {
    TDatabase& database = Db().Database();
    try {
        SuiteTransaction transaction(database);
        const auto insert = database.Driver().CreateBulkInsert(
            database, QStringLiteral("tHtManaItem"),
            {QStringLiteral("ManaType"), QStringLiteral("HtCode"), QStringLiteral("ManaCode")});
        for (int row = 0; row < 60000; ++row) {
            if (row == 30000)
                LoseConnection();
            insert->Add({QStringLiteral("3"), QStringLiteral("HT0001"), QStringLiteral("B%1").arg(row)});
        }
        insert->Finish();
        transaction.Commit();
        ADD_FAILURE() << "a bulk insert without its connection was committed";
    } catch (const EDbEngineError& e) {
        EXPECT_EQ(e.Kind, DbErrorKind::ConnectionLost);
    }
    EXPECT_FALSE(database.InTransaction());
    EXPECT_EQ(StoredCodes(QStringLiteral("select count(*) from tHtManaItem")), QStringList{QStringLiteral("0")});
}

TEST_P(TransactionLossTest, AFailedStatementInsideATransactionUndoesTheWholeTransaction) {
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('D','old')"));
    try {
        SuiteTransaction transaction(Db().Database());
        Insert(QStringLiteral("A"));
        Insert(QStringLiteral("D"));
        transaction.Commit();
        ADD_FAILURE() << "a duplicate key was committed";
    } catch (const EDbEngineError& e) {
        EXPECT_EQ(e.Kind, DbErrorKind::DuplicateKey);
    }
    EXPECT_FALSE(Db().Database().InTransaction());
    EXPECT_EQ(StoredCodes(), QStringList{QStringLiteral("D")});
}

NV_INSTANTIATE_BACKENDS(TransactionLossTest);

}  // namespace
