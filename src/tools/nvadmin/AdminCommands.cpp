/*
 * Carries out one parsed command: Run picks the method by options_.Action, and the rights commands
 * go to RightsCommands with a callback to Log. The methods that change operators test the table
 * and the input first, then open a SuiteTransaction for the change, its log row and Commit. An
 * exception before Commit makes the transaction's destructor roll back. These methods report
 * success only after Commit has returned.
 */
#include "AdminCommands.h"

#include "OsAccount.h"
#include "PasswordInput.h"
#include "RequiredColumns.h"
#include "RightsCommands.h"

#include "OperationLogRow.h"
#include "PasswordHash.h"
#include "SuiteSchema.h"
#include "SuiteTransaction.h"
#include "SysTypes.h"

#include "db/DbDriver.h"
#include "db/DbResult.h"
#include "db/TDatabase.h"
#include "text/Exception.h"
#include "text/Gbk.h"

#include <QRegularExpression>

namespace {

// Codes are ASCII letters and digits, so "0002" passes while "", "1234567" and "00-2" raise. The
// text in what names the field in the message.
void CheckCode(const QString& code, const char* what) {
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z]{1,6}$"));
    if (!valid.match(code).hasMatch())
        throw Exception(QStringLiteral("%1 has 1 to 6 letters or digits, not \"%2\"").arg(QLatin1String(what), code));
}

// The limit counts GBK bytes, not characters: "王芳" takes 4, four Chinese characters fill the 8 and
// a fifth is refused. A tab or newline in a name would split the tab-separated lines that List and
// Sessions print.
void CheckName(const QString& name) {
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    if (name.isEmpty() || Gbk::byteLength(name) > 8 || control.match(name).hasMatch())
        throw Exception(
            QStringLiteral("an operator's name has 1 to 8 bytes (a Chinese character takes 2), not \"%1\"").arg(name));
    // A character that GBK lacks does not survive the trip to bytes and back, so a difference
    // means the stored name would not be the one typed.
    if (Gbk::decode(Gbk::encode(name)) != name)
        throw Exception(
            QStringLiteral("the name \"%1\" holds characters that the suite's text (GBK) cannot hold").arg(name));
}

QString NewPassword() {
    const QString password = PasswordInput::Read();
    if (password.size() < PasswordHash::MinimumLength)
        throw Exception(
            QStringLiteral("a password has at least %1 characters; nothing changed").arg(PasswordHash::MinimumLength));
    return password;
}

QString Who(const OperatorRow& row) { return row.code + QLatin1Char(' ') + row.name; }

}  // namespace

// options and out are kept as references, so both must outlive this object, as must database.
AdminCommands::AdminCommands(TDatabase& database, const AdminOptions& options, QTextStream& out)
    : database_(database), options_(options), out_(out), operators_(database) {}

int AdminCommands::Run() {
    switch (options_.Action) {
    case AdminOptions::Command::Create:
        Create();
        break;
    case AdminOptions::Command::Check:
        return Check();
    case AdminOptions::Command::List:
        List();
        break;
    case AdminOptions::Command::Add:
        Add();
        break;
    case AdminOptions::Command::Password:
        Password();
        break;
    case AdminOptions::Command::Disable:
        SetForbidden(true);
        break;
    case AdminOptions::Command::Enable:
        SetForbidden(false);
        break;
    case AdminOptions::Command::Sessions:
        Sessions();
        break;
    // A Command value without a case above is taken for a rights command, so a new one ends up
    // here unless it gets its own case. The callback gives those commands the same log row as the
    // others.
    default:
        RightsCommands(database_, options_, out_, [this](const QString& position, const QString& content) {
            Log(position, content);
        }).Run();
        break;
    }
    return 0;
}

void AdminCommands::Create() {
    const SuiteSchema schema(database_.Driver().Name());
    // These probes stay ahead of the transaction: SuiteSchema::Columns asks for a missing table
    // with a failing statement, which on PostgreSQL would abort an open transaction. The lists are
    // kept for the log and the messages, as nothing is missing any more after schema.Create.
    const QStringList tables = schema.MissingTables(database_);
    const QStringList columns = schema.MissingColumns(database_);
    const QStringList indexes = schema.MissingIndexes(database_);
    if (tables.isEmpty() && columns.isEmpty() && indexes.isEmpty()) {
        out_ << "The suite's tables of alias \"" << options_.Alias << "\" are all there; nothing changed.\n";
        return;
    }
    QStringList done;
    if (!tables.isEmpty())
        done.append(QStringLiteral("新建 ") + tables.join(QStringLiteral("、")));
    if (!columns.isEmpty())
        done.append(QStringLiteral("增加列 ") + columns.join(QStringLiteral("、")));
    if (!indexes.isEmpty())
        done.append(QStringLiteral("新建索引 ") + indexes.join(QStringLiteral("、")));
    SuiteTransaction transaction(database_);
    schema.Create(database_);
    // Logged after schema.Create, in case the log's own table is among those just made.
    Log(QStringLiteral("建立数据表"), done.join(QStringLiteral("；")));
    transaction.Commit();
    if (!tables.isEmpty())
        out_ << "Created: " << tables.join(QStringLiteral(", ")) << '\n';
    if (!columns.isEmpty())
        out_ << "Added the columns: " << columns.join(QStringLiteral(", ")) << '\n';
    if (!indexes.isEmpty())
        out_ << "Created the indexes: " << indexes.join(QStringLiteral(", ")) << '\n';
}

int AdminCommands::Check() {
    const QStringList problems = RequiredColumns::Problems(database_);
    for (const QString& problem : problems)
        out_ << problem << '\n';
    if (problems.isEmpty()) {
        out_ << "The tables and columns the contract module needs are all there in alias \"" << options_.Alias
             << "\".\n";
        return 0;
    }
    // The hint appears only when create has something to add. If the problems are all of another
    // kind, such as a column that is too narrow, create would not help and is not mentioned.
    const SuiteSchema schema(database_.Driver().Name());
    if (!schema.MissingTables(database_).isEmpty() || !schema.MissingColumns(database_).isEmpty())
        out_ << CreateHint() << " adds the missing tables and columns it knows; it changes no existing column.\n";
    return 1;
}

void AdminCommands::List() {
    out_ << "code\tname\trights user\tstate\tgroups\tdepartments\n";
    for (const OperatorRow& plain : operators_.List()) {
        // List returns rows without groups and departments, so each row is completed here by
        // further lookups.
        const OperatorRow row = operators_.WithGrants(plain);
        QStringList state;
        if (row.forbidden)
            state.append(QStringLiteral("disabled"));
        if (row.mustChangePassword)
            state.append(QStringLiteral("must change password"));
        if (state.isEmpty())
            state.append(QStringLiteral("active"));
        out_ << row.code << '\t' << row.name << '\t' << row.rightsUserCode << '\t' << state.join(QStringLiteral(", "))
             << '\t' << row.groups.join(QLatin1Char(',')) << '\t' << row.departments.join(QLatin1Char(',')) << '\n';
    }
}

// The checks on the arguments come before the password is asked for, so a bad code or name costs
// the user no typing. The state columns come first because Find and Insert need the operator
// table.
void AdminCommands::Add() {
    RequireStateColumns();
    CheckCode(options_.Code, "an operator's code");
    CheckName(options_.Name);
    CheckCode(options_.RightsUserCode, "a rights user code");
    if (const auto existing = operators_.Find(options_.Code))
        throw Exception(QStringLiteral("operator %1 exists already; nothing changed").arg(Who(*existing)));
    for (const QString& group : options_.Groups)
        if (!operators_.GroupExists(group))
            throw Exception(QStringLiteral("there is no user group \"%1\" in tXtUserGrp; nothing changed").arg(group));
    for (const QString& department : options_.Departments)
        if (department.isEmpty() || !operators_.DepartmentCovered(department))
            throw Exception(QStringLiteral("no department in tBmDept has a code beginning with \"%1\"; nothing changed")
                                .arg(department));

    OperatorRow row;
    row.code = options_.Code;
    row.name = options_.Name;
    row.rightsUserCode = options_.RightsUserCode;
    row.mustChangePassword = options_.MustChange;
    row.groups = options_.Groups;
    row.departments = options_.Departments;
    // Read and hashed before the transaction opens; otherwise a person typing at a terminal, and
    // the deliberately slow hash, would hold it open.
    const QString hash = PasswordHash::Make(NewPassword());

    // The log text names only what was given: operator 0002 in group G01 without departments logs
    // as "0002 王芳，权限用户 0002，用户组 G01", and Log appends the system account.
    QString content = QStringLiteral("%1，权限用户 %2").arg(Who(row), row.rightsUserCode);
    if (!row.groups.isEmpty())
        content += QStringLiteral("，用户组 ") + row.groups.join(QStringLiteral("、"));
    if (!row.departments.isEmpty())
        content += QStringLiteral("，部门 ") + row.departments.join(QStringLiteral("、"));
    if (row.mustChangePassword)
        content += QStringLiteral("，首次登录须修改密码");
    SuiteTransaction transaction(database_);
    operators_.Insert(row, hash);
    Log(QStringLiteral("新增操作员"), content);
    transaction.Commit();
    out_ << "Added operator " << Who(row)
         << (row.mustChangePassword ? ", who must change the password at the first sign-in" : "") << ".\n";
}

void AdminCommands::Password() {
    RequireStateColumns();
    const OperatorRow row = Existing();
    const QString hash = PasswordHash::Make(NewPassword());
    SuiteTransaction transaction(database_);
    // Without --must-change this passes false, which also clears a request left from before.
    operators_.SetPassword(row.code, hash, options_.MustChange);
    Log(QStringLiteral("设置密码"),
        Who(row) + (options_.MustChange ? QStringLiteral("，下次登录须修改密码") : QString()));
    transaction.Commit();
    out_ << "Set a new password for operator " << Who(row)
         << (options_.MustChange ? ", who must change it at the next sign-in" : "") << ".\n";
}

// Asking for the state an operator already has is no error: it returns before the transaction, so
// no log row is written and the exit code is 0.
void AdminCommands::SetForbidden(bool forbidden) {
    RequireStateColumns();
    const OperatorRow row = Existing();
    const char* state = forbidden ? "disabled" : "enabled";
    if (row.forbidden == forbidden) {
        out_ << "Operator " << Who(row) << " is " << state << " already; nothing changed.\n";
        return;
    }
    SuiteTransaction transaction(database_);
    operators_.SetForbidden(row.code, forbidden);
    Log(forbidden ? QStringLiteral("停用操作员") : QStringLiteral("启用操作员"), Who(row));
    transaction.Commit();
    out_ << "Operator " << Who(row) << " is " << state << ".\n";
}

void AdminCommands::Sessions() {
    // The one question only a server can answer: SQLite is a file that any program opens.
    if (database_.DriverName() != QLatin1String("postgresql"))
        throw Exception(QStringLiteral("alias \"%1\" is an SQLite database file: it has no server that lists its "
                                       "sessions")
                            .arg(options_.Alias));
    // The query leaves out this connection and the server's background processes. A client on a
    // Unix socket has a null address, which is shown as "local".
    const auto rows = database_.Select(
        QStringLiteral("select pid::text, usename, application_name, coalesce(host(client_addr), 'local'), "
                       "to_char(backend_start, 'YYYY-MM-DD HH24:MI:SS'), coalesce(state, '') "
                       "from pg_stat_activity where datname = current_database() and backend_type = 'client backend' "
                       "and pid <> pg_backend_pid() "
                       "order by backend_start, pid"),
        {});
    // A contract program names itself "nivoral CODE": the operator's name comes from here.
    static const QRegularExpression program(QStringLiteral("^nivoral (\\S+)$"));
    // has_value says only that the table exists, even if it lacks columns. Without this test Find
    // would query a table that is not there and end the listing.
    const bool operatorTable = operators_.MissingStateColumns().has_value();
    out_ << "process\tuser\tprogram\tclient\tstarted\tstate\n";
    for (int row = 0; row < rows->RowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < rows->Columns().size(); ++column)
            fields.append(rows->Text(row, column));
        // fields[2] is application_name. "nivoral 0002" captures 0002 and becomes "nivoral 0002
        // 王芳"; a name of another form, or a code that no operator has, is printed as it came.
        if (const auto match = program.match(fields[2]); match.hasMatch() && operatorTable)
            if (const auto signedIn = operators_.Find(match.captured(1)))
                fields[2] += QLatin1Char(' ') + signedIn->name;
        out_ << fields.join(QLatin1Char('\t')) << '\n';
    }
}

// Two failures are kept apart: nullopt means no table at all, a non-empty list an older table.
// Both messages name the create command.
void AdminCommands::RequireStateColumns() const {
    const auto missing = operators_.MissingStateColumns();
    if (!missing)
        throw Exception(QStringLiteral("alias \"%1\" has no operator table tXtOperator; %2 makes the suite's tables")
                            .arg(options_.Alias, CreateHint()));
    if (!missing->isEmpty())
        throw Exception(QStringLiteral("the operator table of alias \"%1\" was made before operators could be disabled "
                                       "or asked for a new password: it lacks %2. %3 adds them; nothing changed")
                            .arg(options_.Alias, missing->join(QStringLiteral(", ")), CreateHint()));
}

// Callers run RequireStateColumns first, so the table is known to exist here. The row comes from
// Find and carries no groups or departments.
OperatorRow AdminCommands::Existing() const {
    CheckCode(options_.Code, "an operator's code");
    const auto row = operators_.Find(options_.Code);
    if (!row)
        throw Exception(QStringLiteral("there is no operator %1 in alias \"%2\"; nothing changed")
                            .arg(options_.Code, options_.Alias));
    return *row;
}

// Call this between opening the transaction and Commit: the row goes in over the same connection,
// so it is kept or rolled back with the change it describes.
void AdminCommands::Log(const QString& position, const QString& content) const {
    OperationLogRow row;
    row.sysType = SysTypes::Administration();
    row.position = position;
    // Both values go into one arg call, so a "%2" inside content, say from an operator's name,
    // stays text and is not replaced by the account.
    row.content = QStringLiteral("%1（系统账户 %2，nvadmin）").arg(content, OsAccount::Name());
    row.Insert(database_);
}

QString AdminCommands::CreateHint() const {
    return QStringLiteral("\"nvadmin --alias %1 create\"").arg(options_.Alias);
}
