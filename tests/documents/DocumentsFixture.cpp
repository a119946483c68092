/*
 * Connects the module's dbMain to one backend's test database and writes test rows with plain SQL.
 * The Add methods hand their statement and values to Run, which finds the connection by alias, so
 * they work only after SetUp has completed.
 */
#include "DocumentsFixture.h"

#include "db/TQuery.h"
#include "services/DbConnections.h"

void DocumentsTest::SetUp() {
    BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    connectionOwner_ = std::make_unique<QObject>();
    CreateDbConnections(connectionOwner_.get());
    ConnectDatabase(*dbMain(), Db().AliasName(), Db().Password());
}

void DocumentsTest::TearDown() {
    // The owner is null when SetUp stopped early, and then there are no connections to destroy.
    // They go before their owner, and both before the base class cleans up.
    if (connectionOwner_)
        DestroyDbConnections();
    connectionOwner_.reset();
    BackendTest::TearDown();
}

void DocumentsTest::Run(const QString& statement, const QStringList& values) {
    TQuery q;
    q.SetDatabaseName(Db().AliasName());
    q.SQL() << statement;
    // Values are bound by position: the first to :p0, the second to :p1.
    for (int i = 0; i < values.size(); ++i)
        q.ParamByName(QStringLiteral("p%1").arg(i)).SetAsString(values[i]);
    q.ExecSQL();
}

void DocumentsTest::AddContract(const QString& htCode, const QString& htName, const QString& depCode,
                                const QString& supCode, const QString& jyMode, const QString& jsCode) {
    // The status is always written as '1'; callers cannot choose it.
    Run(QStringLiteral("insert into tHtContract(HtCode,HtName,DepCode,HtStatus,SupCode,JyMode,JsCode)"
                       " values(:p0,:p1,:p2,'1',:p3,:p4,:p5)"),
        {htCode, htName, depCode, supCode, jyMode, jsCode});
}

void DocumentsTest::AddSupplier(const QString& supCode, const QString& supName) {
    Run(QStringLiteral("insert into tHtSupplier(SupCode,SupName) values(:p0,:p1)"), {supCode, supName});
}

void DocumentsTest::AddLookup(const QString& table, const QString& codeColumn, const QString& nameColumn,
                              const QString& code, const QString& name) {
    // Table and column names cannot be bound as parameters, so they are placed in the text.
    Run(QStringLiteral("insert into %1(%2,%3) values(:p0,:p1)").arg(table, codeColumn, nameColumn), {code, name});
}

void DocumentsTest::AddScopeItem(const QString& type, const QString& htCode, const QString& code,
                                 const QString& remark) {
    Run(QStringLiteral("insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values(:p0,:p1,:p2,:p3)"),
        {type, htCode, code, remark});
}
