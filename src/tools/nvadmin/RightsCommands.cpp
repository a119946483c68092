/*
 * Carries out nvadmin's commands on user groups, memberships, function rights and department
 * grants in the suite's tables. Run picks a method by the parsed action; the method takes its
 * operands from the argument list, checks their form and looks up the group or operator, and
 * raises an Exception before any write when one does not fit. Reads go through Column or a query
 * walked in place and end as text on the output stream. Writes go through Exec inside Change,
 * which joins them with a log entry in one transaction; the success message is printed after
 * Change returns.
 */
#include "RightsCommands.h"

#include "OperatorTable.h"
#include "SuiteTransaction.h"

#include "services/RightsReading.h"

#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParam.h"
#include "db/TQuery.h"
#include "text/Exception.h"

#include <QRegularExpression>

#include <vector>

namespace {

// The kinds of function rights (tXtRightFunc's columns) and the five extended rights
// (tXtRightFuncEx's codes "1" to "5"), by the names the command line uses.
struct RightKind {
    // Matched exactly, so upper and lower case differ.
    const char* name;
    const char* column;  // empty for an extended right
    // UTF-8 text for the listings and the log; it has to be read with fromUtf8, as a Latin-1
    // reading would garble it.
    const char* caption;
    // Empty for a right with a column of its own; an entry fills either column or exCode, not
    // both.
    const char* exCode;
};

// The order here is the order of the columns in Rights, where the heading and the rows walk this
// same list. The entries live until the program ends, so Kind can hand out references and Grant
// can keep pointers to them.
const std::vector<RightKind>& Kinds() {
    static const std::vector<RightKind> kinds = {
        {"access", "IsAccess", "进入", ""},   {"insert", "IsInsert", "新增", ""}, {"update", "IsUpdate", "修改", ""},
        {"delete", "IsDelete", "删除", ""},   {"query", "IsQuery", "查询", ""},   {"print", "IsPrint", "打印", ""},
        {"convert", "IsConvert", "导出", ""}, {"check", "IsCheck", "审核", ""},   {"extend", "IsExtend", "扩展", ""},
        {"ex1", "", "扩展权限 1", "1"},       {"ex2", "", "扩展权限 2", "2"},     {"ex3", "", "扩展权限 3", "3"},
        {"ex4", "", "扩展权限 4", "4"},       {"ex5", "", "扩展权限 5", "5"},
    };
    return kinds;
}

// An unknown name is answered with the valid ones, gathered from Kinds, so a new entry there
// appears in the message by itself.
const RightKind& Kind(const QString& name) {
    for (const RightKind& kind : Kinds())
        if (name == QLatin1String(kind.name))
            return kind;
    QStringList names;
    for (const RightKind& kind : Kinds())
        names.append(QLatin1String(kind.name));
    throw Exception(QStringLiteral("there is no right \"%1\"; the rights are %2; nothing changed")
                        .arg(name, names.join(QStringLiteral(", "))));
}

// The functions of the contract program and what each of its rights opens there.
struct Function {
    QString code;
    QString window;
    // Text for the listing in Functions; no decision depends on it.
    QString uses;
};

const std::vector<Function>& ContractFunctions() {
    static const std::vector<Function> functions = {
        {QStringLiteral("Ht01"), QStringLiteral("合同范本设置"),
         QStringLiteral("insert 新增, update 修改, delete 删除, print 生成合同; the window reads no other right")},
    };
    return functions;
}

// Checks the form of a code before it is used in a query. An empty code fails because the pattern
// wants at least one character. The limit comes from the caller: 6 for groups and operators, 10
// for functions, 13 for departments. With 6, "HT0001" passes, while "HT-001" and "HT00012" are
// refused. The last parameter only words the message.
void CheckCode(const QString& code, int longest, const char* what) {
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z]+$"));
    if (code.size() > longest || !valid.match(code).hasMatch())
        throw Exception(QStringLiteral("%1 has 1 to %2 letters or digits, not \"%3\"; nothing changed")
                            .arg(QLatin1String(what))
                            .arg(longest)
                            .arg(code));
}

QString YesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

}  // namespace

RightsCommands::RightsCommands(TDatabase& database, const AdminOptions& options, QTextStream& out, Log log)
    : database_(database), options_(options), out_(out), log_(std::move(log)) {}

void RightsCommands::Run() {
    using Command = AdminOptions::Command;
    // Paired commands share a method and differ in its flag: true adds or grants, false removes or
    // revokes. An action that belongs elsewhere, such as Create, ends in the default case.
    switch (options_.Action) {
    case Command::Groups:
        return Groups();
    case Command::GroupAdd:
        return GroupAdd();
    case Command::GroupRename:
        return GroupRename();
    case Command::GroupDelete:
        return GroupDelete();
    case Command::MemberAdd:
        return Member(true);
    case Command::MemberRemove:
        return Member(false);
    case Command::Functions:
        return Functions();
    case Command::Rights:
        return Rights();
    case Command::Grant:
        return Grant(true);
    case Command::Revoke:
        return Grant(false);
    case Command::Departments:
        return Departments();
    case Command::DepartmentGrant:
        return Department(true);
    case Command::DepartmentRevoke:
        return Department(false);
    case Command::Show:
        return Show();
    default:
        throw Exception(QStringLiteral("not a command on rights"));
    }
}

void RightsCommands::Groups() {
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() << QStringLiteral("select UGrpCode, UGrpName, IsForbid from tXtUserGrp order by UGrpCode");
    query.Open();
    out_ << "group\tname\tstate\tmembers\n";
    for (; !query.Eof(); query.Next()) {
        const QString group = query.FieldByName(QStringLiteral("UGrpCode")).AsString().trimmed();
        // Any stored value but "0" counts as forbidden, an empty one included. Show applies the
        // same test, and the two have to agree.
        const bool forbidden = query.FieldByName(QStringLiteral("IsForbid")).AsString().trimmed() != QLatin1String("0");
        // tXtUserSub holds rights user codes, so the members are listed by those; an operator's
        // own code may be a different one.
        const QStringList members =
            Column({QStringLiteral("select UserCode from tXtUserSub where UGrpCode = :UGrpCode order by UserCode")},
                   {{QStringLiteral("UGrpCode"), group}});
        out_ << group << '\t' << query.FieldByName(QStringLiteral("UGrpName")).AsString().trimmed() << '\t'
             << (forbidden ? "forbidden (grants nothing)" : "in force") << '\t' << members.join(QLatin1Char(','))
             << '\n';
    }
}

void RightsCommands::GroupAdd() {
    const QString group = Argument(0), name = Argument(1);
    CheckCode(group, 6, "a group's code");
    // The size counts UTF-16 units, so a common Chinese character counts as one, not as its two or
    // three bytes.
    if (name.isEmpty() || name.size() > 30)
        throw Exception(QStringLiteral("a group's name has 1 to 30 characters; nothing changed"));
    // Tested before Change begins, so a code already taken leaves neither a row nor a log entry.
    if (!Column({QStringLiteral("select UGrpCode from tXtUserGrp where UGrpCode = :UGrpCode")},
                {{QStringLiteral("UGrpCode"), group}})
             .isEmpty())
        throw Exception(QStringLiteral("the group %1 exists already; nothing changed").arg(group));
    // IsForbid starts as '0', the value Groups shows as "in force", so the group takes effect at
    // once. Its rights are written separately by Grant.
    Change(QStringLiteral("新增用户组"), group + QLatin1Char(' ') + name, [&] {
        Exec({QStringLiteral(
                 "insert into tXtUserGrp (UGrpCode, UGrpName, IsForbid) values (:UGrpCode, :UGrpName, '0')")},
             {{QStringLiteral("UGrpCode"), group}, {QStringLiteral("UGrpName"), name}});
    });
    out_ << "Added the group " << group << ' ' << name << ".\n";
}

void RightsCommands::GroupRename() {
    const QString group = Argument(0), name = Argument(1);
    // Raises when there is no such group. The old name has to be read before the update, because
    // the log entry states both names.
    const QString old = ExistingGroup(group);
    if (name.isEmpty() || name.size() > 30)
        throw Exception(QStringLiteral("a group's name has 1 to 30 characters; nothing changed"));
    Change(QStringLiteral("修改用户组"), QStringLiteral("%1 %2 改名为 %3").arg(group, old, name), [&] {
        Exec({QStringLiteral("update tXtUserGrp set UGrpName = :UGrpName where UGrpCode = :UGrpCode")},
             {{QStringLiteral("UGrpCode"), group}, {QStringLiteral("UGrpName"), name}});
    });
    out_ << "The group " << group << " is now " << name << ".\n";
}

void RightsCommands::GroupDelete() {
    const QString group = Argument(0);
    const QString name = ExistingGroup(group);
    const QStringList members =
        Column({QStringLiteral("select UserCode from tXtUserSub where UGrpCode = :UGrpCode order by UserCode")},
               {{QStringLiteral("UGrpCode"), group}});
    // Without this stop, rows in tXtUserSub would go on naming the deleted group, and a later
    // group with the same code would start with its members.
    if (!members.isEmpty())
        throw Exception(QStringLiteral("the group %1 %2 still has members (%3): remove them first "
                                       "(member-remove); nothing changed")
                            .arg(group, name, members.join(QStringLiteral(", "))));
    // The rights have to go together with the group. GroupAdd looks only at tXtUserGrp, so rows
    // left in the two rights tables would take effect again for a later group of the same code.
    // The table names come from the list below; the group's code is bound as a parameter.
    Change(QStringLiteral("删除用户组"), group + QLatin1Char(' ') + name, [&] {
        for (const char* table : {"tXtRightFuncEx", "tXtRightFunc", "tXtUserGrp"})
            Exec({QStringLiteral("delete from %1 where UGrpCode = :UGrpCode").arg(QLatin1String(table))},
                 {{QStringLiteral("UGrpCode"), group}});
    });
    out_ << "Deleted the group " << group << ' ' << name << " with its rights.\n";
}

void RightsCommands::Member(bool add) {
    // A membership hangs on the operator's rights user code, not on the operator code. Operators
    // who share a rights user code therefore enter or leave the group together.
    const OperatorRow person = ExistingOperator(Argument(0));
    const QString group = Argument(1);
    const QString name = ExistingGroup(group);
    const QList<QPair<QString, QString>> keys = {{QStringLiteral("UserCode"), person.rightsUserCode},
                                                 {QStringLiteral("UGrpCode"), group}};
    const bool member = !Column({QStringLiteral("select UGrpCode from tXtUserSub"),
                                 QStringLiteral("where UserCode = :UserCode and UGrpCode = :UGrpCode")},
                                keys)
                             .isEmpty();
    const QString who = QStringLiteral("%1 %2 (rights user %3)").arg(person.code, person.name, person.rightsUserCode);
    // Equal flags mean that the wished state exists already: adding a member, or removing someone
    // who is none. Leaving here avoids a second row for the same pair and a log entry for a change
    // that did not happen.
    if (member == add) {
        out_ << who << (add ? " is in " : " is not in ") << "the group " << group << " already; nothing changed.\n";
        return;
    }
    Change(add ? QStringLiteral("加入用户组") : QStringLiteral("退出用户组"),
           QStringLiteral("%1 %2，用户组 %3 %4").arg(person.code, person.name, group, name), [&] {
               Exec(
                   {add ? QStringLiteral("insert into tXtUserSub (UserCode, UGrpCode) values (:UserCode, :UGrpCode)")
                        : QStringLiteral("delete from tXtUserSub where UserCode = :UserCode and UGrpCode = :UGrpCode")},
                   keys);
           });
    out_ << who << (add ? " is now in " : " is no longer in ") << "the group " << group << ' ' << name << ".\n";
}

void RightsCommands::Functions() {
    out_ << "function\twindow\trights it reads\n";
    for (const Function& function : ContractFunctions())
        out_ << function.code << '\t' << function.window << '\t' << function.uses << '\n';
    const QStringList others =
        Column({QStringLiteral("select distinct FunCode from tXtRightFunc order by FunCode")}, {});
    // Stored codes may carry padding, so they are trimmed before the comparison. Codes printed
    // above are skipped: with rights stored for Ht01 and AB02, only AB02 gets a line here.
    for (const QString& code : others) {
        const QString trimmed = code.trimmed();
        bool known = false;
        for (const Function& function : ContractFunctions())
            known = known || function.code == trimmed;
        if (!known)
            out_ << trimmed << "\t(another program of the suite)\t\n";
    }
    out_ << "\nrights: ";
    QStringList kinds;
    for (const RightKind& kind : Kinds())
        kinds.append(QStringLiteral("%1 %2").arg(QLatin1String(kind.name), QString::fromUtf8(kind.caption)));
    out_ << kinds.join(QStringLiteral(", "))
         << "\nAn extended right (ex1 to ex5) counts only where the group also has extend.\n";
}

void RightsCommands::Rights() {
    const QString group = Argument(0);
    const QString name = ExistingGroup(group);
    out_ << "group " << group << ' ' << name << '\n' << "function";
    for (const RightKind& kind : Kinds())
        out_ << '\t' << kind.name;
    out_ << '\n';
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    // The whole row is fetched because the loop below picks its fields by the column names in
    // Kinds.
    query.SQL() << QStringLiteral("select * from tXtRightFunc where UGrpCode = :UGrpCode order by FunCode");
    query.ParamByName(QStringLiteral("UGrpCode")).SetAsString(group);
    query.Open();
    for (; !query.Eof(); query.Next()) {
        const QString function = query.FieldByName(QStringLiteral("FunCode")).AsString().trimmed();
        // Extended rights are rows, not columns, so they need a query for each function. The outer
        // query runs over tXtRightFunc, so a function is listed only if it has a row there; Grant
        // creates that row even when it is given nothing but extended rights.
        const QStringList extended =
            Column({QStringLiteral("select FunExCode from tXtRightFuncEx"),
                    QStringLiteral("where UGrpCode = :UGrpCode and FunCode = :FunCode")},
                   {{QStringLiteral("UGrpCode"), group}, {QStringLiteral("FunCode"), function}});
        out_ << function;
        for (const RightKind& kind : Kinds()) {
            // An empty column name marks an extended right. A column right counts only when it
            // holds "1", so a field that was never filled shows as no. An extended right shows yes
            // by its own row, whether or not the group also has extend.
            const bool granted =
                *kind.column ? query.FieldByName(QLatin1String(kind.column)).AsString().trimmed() == QLatin1String("1")
                             : extended.contains(QLatin1String(kind.exCode));
            out_ << '\t' << YesNo(granted);
        }
        out_ << '\n';
    }
}

void RightsCommands::Grant(bool grant) {
    const QString group = Argument(0), function = Argument(1);
    const QString name = ExistingGroup(group);
    CheckCode(function, 10, "a function's code");
    // The rights start at the third argument. Each name is resolved before Change begins, so a
    // single misspelt one stops the command before the rights spelt correctly are written.
    std::vector<const RightKind*> kinds;
    for (int i = 2; i < options_.Arguments.size(); ++i)
        kinds.push_back(&Kind(Argument(i)));
    const QList<QPair<QString, QString>> keys = {{QStringLiteral("UGrpCode"), group},
                                                 {QStringLiteral("FunCode"), function}};
    QStringList captions;
    for (const RightKind* kind : kinds)
        captions.append(QString::fromUtf8(kind->caption));
    Change(
        grant ? QStringLiteral("授予功能权限") : QStringLiteral("收回功能权限"),
        QStringLiteral("用户组 %1 %2，功能 %3：%4").arg(group, name, function, captions.join(QStringLiteral("、"))),
        [&] {
            // Decides what the column rights need. A revoke without this row has nothing to clear
            // and skips the updates, but it still deletes rows of extended rights below.
            const bool row = !Column({QStringLiteral("select FunCode from tXtRightFunc"),
                                      QStringLiteral("where UGrpCode = :UGrpCode and FunCode = :FunCode")},
                                     keys)
                                  .isEmpty();
            // The updates below change nothing unless the function has a row. A first grant of
            // "insert ex2" on Ht01 thus inserts the row, sets IsInsert to '1' and then writes the
            // row with FunExCode "2".
            if (grant && !row)
                Exec({QStringLiteral("insert into tXtRightFunc (UGrpCode, FunCode) values (:UGrpCode, :FunCode)")},
                     keys);
            for (const RightKind* kind : kinds) {
                if (*kind->column) {
                    // The column comes from the fixed table of kinds, never from the command line.
                    if (grant || row)
                        Exec({QStringLiteral("update tXtRightFunc set %1 = '%2'")
                                  .arg(QLatin1String(kind->column), grant ? QStringLiteral("1") : QStringLiteral("0")),
                              QStringLiteral("where UGrpCode = :UGrpCode and FunCode = :FunCode")},
                             keys);
                    continue;
                }
                QList<QPair<QString, QString>> exKeys = keys;
                exKeys.append({QStringLiteral("FunExCode"), QLatin1String(kind->exCode)});
                // For a revoke this delete is the whole work. For a grant it clears the way for
                // the insert, so that granting a right again, or typing its name twice, leaves one
                // row and not two.
                Exec({QStringLiteral("delete from tXtRightFuncEx"),
                      QStringLiteral("where UGrpCode = :UGrpCode and FunCode = :FunCode and FunExCode = :FunExCode")},
                     exKeys);
                if (grant)
                    Exec({QStringLiteral("insert into tXtRightFuncEx (UGrpCode, FunCode, FunExCode)"),
                          QStringLiteral("values (:UGrpCode, :FunCode, :FunExCode)")},
                         exKeys);
            }
        });
    out_ << (grant ? "Granted " : "Revoked ") << captions.join(QStringLiteral(", ")) << (grant ? " to" : " from")
         << " the group " << group << ' ' << name << " for " << function << ".\n";
}

void RightsCommands::Departments() {
    const OperatorRow person = OperatorTable(database_).WithGrants(ExistingOperator(Argument(0)));
    out_ << "operator " << person.code << ' ' << person.name << ", rights user " << person.rightsUserCode << '\n'
         << "A grant covers the department of its code and every department whose code begins with it: "
            "01 grants 01, 0101, ...\n"
         << "grant\tcovers\n";
    for (const QString& grant : person.departments) {
        // Finds the covered departments by prefix: the grant is trimmed and "%" is appended, so
        // "01 " finds 01 and 0101 but not 02. Without the trim, the padding would become part of
        // the prefix.
        const QStringList covered = Column(
            {QStringLiteral(
                "select DepCode from tBmDept where DepCode like ltrim(rtrim(:DepCode)) + \"%\" order by DepCode")},
            {{QStringLiteral("DepCode"), grant}});
        out_ << grant.trimmed() << '\t'
             << (covered.isEmpty() ? QStringLiteral("(no department)") : covered.join(QLatin1Char(','))) << '\n';
    }
}

void RightsCommands::Department(bool grant) {
    const OperatorRow person = OperatorTable(database_).WithGrants(ExistingOperator(Argument(0)));
    const QString department = Argument(1);
    CheckCode(department, 13, "a department's code");
    // Compares the code itself, not what it covers. Someone who holds 01 is not taken to hold
    // 0101, so 0101 can still be granted beside it, and revoking 0101 answers that it is not held.
    bool held = false;
    for (const QString& existing : person.departments)
        held = held || existing.trimmed() == department;
    const QString who = QStringLiteral("%1 %2").arg(person.code, person.name);
    if (held == grant) {
        out_ << who << (grant ? " holds " : " does not hold ") << "the department " << department
             << " already; nothing changed.\n";
        return;
    }
    // Asked only for a grant, so that a grant whose departments have since disappeared can still
    // be revoked.
    if (grant && !OperatorTable(database_).DepartmentCovered(department))
        throw Exception(QStringLiteral("no department in tBmDept has a code beginning with \"%1\"; nothing changed")
                            .arg(department));
    const QList<QPair<QString, QString>> keys = {{QStringLiteral("UserCode"), person.rightsUserCode},
                                                 {QStringLiteral("DepCode"), department}};
    Change(grant ? QStringLiteral("授予部门权限") : QStringLiteral("收回部门权限"),
           QStringLiteral("%1，部门 %2").arg(who, department), [&] {
               // The delete trims the stored code just as the test for held did, so the row that
               // was found is also the row that goes, padded or not.
               Exec({grant ? QStringLiteral("insert into tXtRightDept (UserCode, DepCode) values (:UserCode, :DepCode)")
                           : QStringLiteral("delete from tXtRightDept where UserCode = :UserCode "
                                            "and ltrim(rtrim(DepCode)) = :DepCode")},
                    keys);
           });
    out_ << who << (grant ? " now holds " : " no longer holds ") << "the department " << department
         << (grant ? " and every department whose code begins with it" : "") << ".\n";
}

// Shows what the operator's rights amount to, whereas Rights and Departments list what is stored
// for a group or an operator. The state, the groups, the rights on Ht01 and the departments follow
// one another, each worked out from the same row.
void RightsCommands::Show() {
    const OperatorRow person = OperatorTable(database_).WithGrants(ExistingOperator(Argument(0)));
    out_ << "operator " << person.code << ' ' << person.name << ", rights user " << person.rightsUserCode << ": "
         << (person.forbidden ? "disabled, cannot sign in" : "may sign in") << '\n';
    QStringList groups;
    // Each group is looked up by itself, so a membership whose group no longer exists is still
    // listed, with a note, instead of dropping out as it would in an inner join.
    for (const QString& group : person.groups) {
        TQuery query;
        query.SetDatabaseName(database_.DatabaseName());
        query.SQL() << QStringLiteral("select UGrpName, IsForbid from tXtUserGrp where UGrpCode = :UGrpCode");
        query.ParamByName(QStringLiteral("UGrpCode")).SetAsString(group);
        query.Open();
        QString text = group.trimmed();
        if (query.IsEmpty())
            text += QStringLiteral(" (no such group: counts for nothing)");
        else if (query.FieldByName(QStringLiteral("IsForbid")).AsString().trimmed() != QLatin1String("0"))
            text += QLatin1Char(' ') + query.FieldByName(QStringLiteral("UGrpName")).AsString().trimmed()
                    + QStringLiteral(" (forbidden: counts for nothing)");
        else
            text += QLatin1Char(' ') + query.FieldByName(QStringLiteral("UGrpName")).AsString().trimmed();
        groups.append(text);
    }
    out_ << "groups: " << (groups.isEmpty() ? QStringLiteral("none") : groups.join(QStringLiteral(", "))) << '\n';

    // Read as the module reads them, for the rights user code the login block will carry.
    TNvRight templates;
    templates.UserCode = person.rightsUserCode;
    templates.FunCode = QStringLiteral("Ht01");
    RightsReading::Read(templates, database_.DatabaseName());
    out_ << "合同范本设置 (Ht01): 新增 " << YesNo(templates.IsInsert) << ", 修改 " << YesNo(templates.IsUpdate)
         << ", 删除 " << YesNo(templates.IsDelete) << ", 生成合同 " << YesNo(templates.IsPrint) << '\n';

    // Puts each department to HasDept instead of working out the prefixes here, so this list
    // follows that function's answer even if its rule changes.
    QStringList departments;
    // Counts the departments as the loop steps on, whether covered or not, so the line can say "3
    // of 12".
    int all = 0;
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() << QStringLiteral("select DepCode, DepName from tBmDept order by DepCode");
    query.Open();
    for (; !query.Eof(); query.Next(), ++all) {
        // HasDept gets the code as stored; only the printed copy is trimmed.
        const QString code = query.FieldByName(QStringLiteral("DepCode")).AsString();
        if (RightsReading::HasDept(database_.DatabaseName(), person.rightsUserCode, code))
            departments.append(code.trimmed() + QLatin1Char(' ')
                               + query.FieldByName(QStringLiteral("DepName")).AsString().trimmed());
    }
    out_ << "合同经营范围: contracts of " << departments.size() << " of " << all << " departments"
         << (departments.isEmpty() ? QString() : QStringLiteral(": ") + departments.join(QStringLiteral(", "))) << '\n';
}

// Serves as a check and as a lookup of the name. No row at all means that the group is missing,
// while a group with an empty name still passes. Callers that write use it before Change, which is
// what makes the "nothing changed" in its messages true.
QString RightsCommands::ExistingGroup(const QString& group) const {
    CheckCode(group, 6, "a group's code");
    const QStringList names = Column({QStringLiteral("select UGrpName from tXtUserGrp where UGrpCode = :UGrpCode")},
                                     {{QStringLiteral("UGrpCode"), group}});
    if (names.isEmpty())
        throw Exception(QStringLiteral("there is no user group \"%1\" in tXtUserGrp; nothing changed").arg(group));
    return names.front().trimmed();
}

// Checks the form first, then raises if the operator is not found, so callers can use the returned
// row without a test of their own.
OperatorRow RightsCommands::ExistingOperator(const QString& code) const {
    CheckCode(code, 6, "an operator's code");
    const auto row = OperatorTable(database_).Find(code);
    if (!row)
        throw Exception(
            QStringLiteral("there is no operator %1 in alias \"%2\"; nothing changed").arg(code, options_.Alias));
    return *row;
}

// Returns the first field of each row in the order of the query, and an empty list when there are
// no rows. The values are not trimmed, so a caller that compares or prints them has to see to
// padding. The entries of sql are the lines of one statement, not several statements.
QStringList RightsCommands::Column(const QStringList& sql, const QList<QPair<QString, QString>>& params) const {
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() = sql;
    for (const auto& [name, value] : params)
        query.ParamByName(name).SetAsString(value);
    query.Open();
    QStringList values;
    for (; !query.Eof(); query.Next())
        values.append(query.Fields(0).AsString());
    return values;
}

// Runs a statement that returns no rows. It opens no transaction itself, so it is called from the
// work handed to Change.
int RightsCommands::Exec(const QStringList& sql, const QList<QPair<QString, QString>>& params) const {
    TQuery query;
    query.SetDatabaseName(database_.DatabaseName());
    query.SQL() = sql;
    for (const auto& [name, value] : params)
        query.ParamByName(name).SetAsString(value);
    query.ExecSQL();
    return query.RowsAffected();
}

// Runs the work and writes its log entry before the one Commit, so that neither is committed
// without the other. If either raises, Commit is not reached and the exception goes on to the
// caller, which then prints no success message. Checks that may refuse a command belong before
// this call.
void RightsCommands::Change(const QString& position, const QString& content, const std::function<void()>& work) {
    SuiteTransaction transaction(database_);
    work();
    log_(position, content);
    transaction.Commit();
}
