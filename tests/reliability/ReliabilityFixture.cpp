/*
 * Extends the seeded database with a user group, its rights and one template, and reads rows back
 * as joined strings that a test can compare whole.
 */
#include "ReliabilityFixture.h"

#include "db/TQuery.h"

void ReliabilityTest::SetUp() {
    ScopeTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    // The code GA ties the rows together: u1 belongs to GA, and GA holds the rights on Ht01.
    for (const char* statement : {
             "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GA', 'all', '0')",
             "insert tXtUserSub (UserCode, UGrpCode) values ('u1', 'GA')",
             "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
             " IsConvert, IsCheck, IsExtend) values ('GA', 'Ht01', '1', '1', '1', '1', '1', '1', '1', '1', '0')",
             "insert tHtText (TxtCode, TxtName, TxtContent, ZyName) values ('T1', '购销合同', '第一条', '')",
         })
        Db().Exec(QString::fromUtf8(statement));
}

QStringList ReliabilityTest::LogRows() {
    // A query of its own leaves the cursors of the windows' queries where they are.
    TQuery query;
    query.SetDatabaseName(Db().AliasName());
    query.SQL() << QStringLiteral("select LogType, LogPosition, LogContent from tXtSysLog");
    query.Open();
    QStringList rows;
    for (query.First(); !query.Eof(); query.Next())
        rows << query.Fields(0).AsString() + QLatin1Char('|') + query.Fields(1).AsString() + QLatin1Char('|')
                    + query.Fields(2).AsString();
    return rows;
}

QStringList ReliabilityTest::Templates() {
    return Db().Column(QStringLiteral("select TxtCode + '|' + TxtName from tHtText order by TxtCode"));
}

QString ReliabilityTest::EditedRow() {
    // The scope window must exist, and the result follows its query's current row.
    TQuery& rows = *frmHtManaItem->qryManaItem;
    const auto field = [&](const char* name) { return rows.FieldByName(QLatin1String(name)).AsString(); };
    return field("HtCode") + QLatin1Char('/') + field("ManaType") + QLatin1Char('/') + field("ManaCode")
           + QLatin1Char('/') + field("Remark");
}
