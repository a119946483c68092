/*
 * Fills a login block with the test database's alias and password on top of a fixed operator, and
 * opens it for the test.
 */
#include "ModuleDatabaseTest.h"

#include "services/LoginBlock.h"

const LoginFields& ModuleDatabaseTest::Operator() {
    static const LoginFields fields{{}, {}, QStringLiteral("0012"), QStringLiteral("张三"), QStringLiteral("u1"), {}};
    return fields;
}

void ModuleDatabaseTest::SetUp() {
    BackendTest::SetUp();
    // A skipped or failed base set-up may have left no database to name.
    if (IsSkipped() || HasFatalFailure())
        return;
    block_.emplace();
    LoginFields fields = Operator();
    fields.dbAlias = Db().AliasName();
    fields.dbPassword = Db().Password();
    block_->Write(fields);
    OpenLoginBlock();
}

void ModuleDatabaseTest::TearDown() {
    // Closed before the block behind it is destroyed; the database goes last.
    CloseLoginBlock();
    block_.reset();
    BackendTest::TearDown();
}
