/*
 * Builds the surroundings a template window needs and takes them down again. SetUp goes from the
 * database to the login block that holds its alias and password, then to the connections, the
 * rights rows and last the message recorder; TearDown begins with the window. The helpers write
 * and read rows through queries of their own on the test database, so a test can compare what is
 * stored with what the window shows, which Listed() takes from the window's query.
 */
#include "TemplatesFixture.h"

#include "StandinScript.h"

#include "db/TQuery.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"

void TemplatesTest::SetUp() {
    BackendTest::SetUp();
    // A skip or failure in the base SetUp returns only from that function, so it is checked here;
    // going on would use Db() with no database behind it.
    if (IsSkipped() || HasFatalFailure())
        return;
    StandinScript::Reset();
    block_.emplace();
    block_->Write({Db().Password(), Db().AliasName(), QStringLiteral("0012"), QStringLiteral("张三"),
                   QStringLiteral("ua"), QStringLiteral("  搜狗拼音输入法  ")});
    OpenLoginBlock();
    connectionOwner_ = std::make_unique<QObject>();
    CreateDbConnections(connectionOwner_.get());
    ConnectDatabase(*dbMain(), DbAlias(), DbPassword());

    // One user and group for all rights and one for each single right: GI has IsInsert 1 but
    // IsUpdate and IsDelete 0, so ui may only add. A user without a row, such as un, has no
    // rights. The Ht02 row grants GI everything, so a check that ignored the function code would
    // let ui delete.
    for (const char* statement : {
             "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GA', 'all', '0')",
             "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GI', 'insert', '0')",
             "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GU', 'update', '0')",
             "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GD', 'delete', '0')",
             "insert tXtUserSub (UserCode, UGrpCode) values ('ua', 'GA')",
             "insert tXtUserSub (UserCode, UGrpCode) values ('ui', 'GI')",
             "insert tXtUserSub (UserCode, UGrpCode) values ('uu', 'GU')",
             "insert tXtUserSub (UserCode, UGrpCode) values ('ud', 'GD')",
             "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
             " IsConvert, IsCheck, IsExtend) values ('GA', 'Ht01', '1', '1', '1', '1', '1', '1', '1', '1', '0')",
             "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
             " IsConvert, IsCheck, IsExtend) values ('GI', 'Ht01', '1', '1', '0', '0', '1', '1', '1', '1', '0')",
             "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
             " IsConvert, IsCheck, IsExtend) values ('GU', 'Ht01', '1', '0', '1', '0', '1', '1', '1', '1', '0')",
             "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
             " IsConvert, IsCheck, IsExtend) values ('GD', 'Ht01', '1', '0', '0', '1', '1', '1', '1', '1', '0')",
             // Rights of another function never count for the templates.
             "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
             " IsConvert, IsCheck, IsExtend) values ('GI', 'Ht02', '1', '1', '1', '1', '1', '1', '1', '1', '0')",
         })
        Db().Exec(QString::fromUtf8(statement));
    boxes.emplace();
}

// Also runs after a skipped SetUp, when the optionals and pointers are empty and resetting them
// does nothing. The window goes before the connections its query uses, and the block is closed
// before it is destroyed.
void TemplatesTest::TearDown() {
    // The QPointer is null once the window has been deleted, so a window that is already gone is
    // not freed twice.
    if (window)
        window->Free();
    boxes.reset();
    DestroyDbConnections();
    connectionOwner_.reset();
    CloseLoginBlock();
    block_.reset();
    BackendTest::TearDown();
}

void TemplatesTest::SignInAs(const QString& rightsUser) {
    block_->WriteField(LoginBlockLayout::RightsUserCode, rightsUser);
}

void TemplatesTest::AddTemplate(const QString& code, const QString& name, const QString& content,
                                const QString& remark) {
    TQuery q;
    q.SetDatabaseName(Db().AliasName());
    q.SQL() << QStringLiteral("insert into tHtText(TxtCode,TxtName,TxtContent,ZyName)")
            << QStringLiteral("values(:TxtCode,:TxtName,:TxtContent,:ZyName)");
    q.ParamByName(QStringLiteral("TxtCode")).SetAsString(code);
    q.ParamByName(QStringLiteral("TxtName")).SetAsString(name);
    q.ParamByName(QStringLiteral("TxtContent")).SetAsMemo(content);
    q.ParamByName(QStringLiteral("ZyName")).SetAsString(remark);
    q.ExecSQL();
}

void TemplatesTest::AddRemark(const QString& code, const QString& name) {
    TQuery q;
    q.SetDatabaseName(Db().AliasName());
    q.SQL() << QStringLiteral("insert into tBmRemark(ZyCode,ZyName) values(:ZyCode,:ZyName)");
    q.ParamByName(QStringLiteral("ZyCode")).SetAsString(code);
    q.ParamByName(QStringLiteral("ZyName")).SetAsString(name);
    q.ExecSQL();
}

QStringList TemplatesTest::Templates() {
    // A null operand would make the whole joined text null, hence coalesce: a template without a
    // remark comes out as A1|采购合同| with the last part empty.
    return Db().Column(QStringLiteral("select TxtCode + '|' + coalesce(TxtName, '') + '|' + coalesce(ZyName, '') "
                                      "from tHtText order by TxtCode"));
}

QString TemplatesTest::ContentOf(const QString& code) {
    TQuery q;
    q.SetDatabaseName(Db().AliasName());
    q.SQL() << QStringLiteral("select TxtContent from tHtText where TxtCode=:TxtCode");
    q.ParamByName(QStringLiteral("TxtCode")).SetAsString(code);
    q.Open();
    // The marker tells a missing row from a stored but empty text.
    return q.IsEmpty() ? QStringLiteral("<none>") : q.FieldByName(QStringLiteral("TxtContent")).AsString();
}

QStringList TemplatesTest::Listed() const {
    QStringList codes;
    TQuery* q = window->qryHtText;
    // Rows are read by number, not with Next(), which would move the cursor the window works with.
    for (int row = 0; row < q->RecordCount(); ++row)
        codes << q->DisplayText(row, q->FieldByName(QStringLiteral("TxtCode")).Index());
    return codes;
}

QStringList TemplatesTest::LogRows() {
    TQuery q;
    q.SetDatabaseName(Db().AliasName());
    q.SQL() << QStringLiteral("select SysType, LogPosition, LogContent, LogType, UserCode from tXtSysLog");
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        // Checked here for each row, so callers compare only the other three fields; EXPECT_EQ
        // lets the loop go on after a mismatch.
        EXPECT_EQ(q.FieldByName(QStringLiteral("SysType")).AsString(), QStringLiteral("HT"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("UserCode")).AsString(), QStringLiteral("0012"));
        rows << q.FieldByName(QStringLiteral("LogPosition")).AsString() + u'|'
                    + q.FieldByName(QStringLiteral("LogContent")).AsString() + u'|'
                    + q.FieldByName(QStringLiteral("LogType")).AsString();
    }
    return rows;
}
