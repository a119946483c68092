// A connection the server dropped is opened again by the next statement.
#include "testkit/BackendDatabase.h"

#include "db/TQuery.h"

namespace {

class ReconnectTest : public BackendTest {};

TEST_P(ReconnectTest, TheNextStatementAfterADroppedConnectionWorks) {
    Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('R1','kept')"));
    const QString pid = Db().Column(QStringLiteral("select pg_backend_pid()")).value(0);
    ASSERT_FALSE(pid.isEmpty());

    const std::unique_ptr<TDatabase> other = Db().Connect(QStringLiteral("second"));
    TQuery kill;
    kill.SetDatabaseName(QStringLiteral("second"));
    kill.SQL().append(QStringLiteral("select pg_terminate_backend(:Pid, 10000) as Done"));
    kill.ParamByName(QStringLiteral("Pid")).SetAsString(pid);
    kill.Open();
    ASSERT_EQ(kill.Fields(0).AsString(), QStringLiteral("t"));

    EXPECT_EQ(Db().Column(QStringLiteral("select TxtName from tHtText")), QStringList{"kept"});
    EXPECT_NE(Db().Column(QStringLiteral("select pg_backend_pid()")).value(0), pid);
    EXPECT_EQ(Db().Exec(QStringLiteral("update tHtText set TxtName='again' where TxtCode='R1'")), 1);
}

// A local SQLite file has no server that could drop the connection.
NV_INSTANTIATE_POSTGRES(ReconnectTest);

}  // namespace
