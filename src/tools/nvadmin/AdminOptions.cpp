/*
 * Turns nvadmin's command line into an AdminOptions value, or raises an Exception whose text ends
 * with the usage. Parse looks the command up in the table from Commands, checks the number of
 * arguments against it, then fills the fields and refuses options that do not belong to the
 * command. Only the form is judged here; whether a code, name or group is acceptable is left to
 * the code that runs the command. A new command needs a row in Commands and an entry in Usage.
 */
#include "AdminOptions.h"

#include "text/Exception.h"

#include <QCommandLineParser>

#include <vector>

namespace {

struct CommandName {
    const char* name;
    AdminOptions::Command command;
    int arguments;      // after the command's name
    // With more set, arguments is a minimum: grant has 3, for a group, a function and at least one
    // right.
    bool more = false;  // at least that many
};

// Built on first use and kept for the life of the program, so Parse may hold a pointer to an
// element. Names must be unique: the search in Parse runs to the end, so of two alike the later
// row would win.
const std::vector<CommandName>& Commands() {
    static const std::vector<CommandName> commands = {
        {"create", AdminOptions::Command::Create, 0},
        {"check", AdminOptions::Command::Check, 0},
        {"list", AdminOptions::Command::List, 0},
        {"add", AdminOptions::Command::Add, 2},
        {"password", AdminOptions::Command::Password, 1},
        {"disable", AdminOptions::Command::Disable, 1},
        {"enable", AdminOptions::Command::Enable, 1},
        {"sessions", AdminOptions::Command::Sessions, 0},
        {"groups", AdminOptions::Command::Groups, 0},
        {"group-add", AdminOptions::Command::GroupAdd, 2},
        {"group-rename", AdminOptions::Command::GroupRename, 2},
        {"group-delete", AdminOptions::Command::GroupDelete, 1},
        {"member-add", AdminOptions::Command::MemberAdd, 2},
        {"member-remove", AdminOptions::Command::MemberRemove, 2},
        {"functions", AdminOptions::Command::Functions, 0},
        {"rights", AdminOptions::Command::Rights, 1},
        {"grant", AdminOptions::Command::Grant, 3, true},
        {"revoke", AdminOptions::Command::Revoke, 3, true},
        {"departments", AdminOptions::Command::Departments, 1},
        {"department-grant", AdminOptions::Command::DepartmentGrant, 2},
        {"department-revoke", AdminOptions::Command::DepartmentRevoke, 2},
        {"show", AdminOptions::Command::Show, 1},
    };
    return commands;
}

// Never returns, so Parse can rely on what it has just tested, such as the command pointer not
// being null.
[[noreturn]] void Refuse(const QString& text) { throw Exception(text + QLatin1Char('\n') + AdminOptions::Usage()); }

}  // namespace

// Written by hand beside the Commands table, so a change to a command's arguments must be made in
// both. The figure of 8 characters likewise repeats PasswordHash::MinimumLength.
QString AdminOptions::Usage() {
    return QStringLiteral(
        "usage: nvadmin --alias NAME COMMAND [ARGUMENTS]\n"
        "\n"
        "  create                  create the suite's tables, views and indexes where they are\n"
        "                          missing, without demo rows; never drops anything and says so\n"
        "                          when everything is there already\n"
        "  check                   check that the tables and columns the contract module needs\n"
        "                          are there, as wide as it needs them; name what is missing\n"
        "  list                    list the operators, their state, groups and departments\n"
        "  add CODE NAME [--rights-user CODE] [--group GROUP]... [--department DEPT]... [--must-change]\n"
        "                          add an operator who signs in with CODE; NAME is shown in the\n"
        "                          program (at most 8 bytes: 4 Chinese characters); the rights\n"
        "                          tables know the operator by the rights user code (CODE unless\n"
        "                          given), which is given the groups and department grants\n"
        "  password CODE [--must-change]\n"
        "                          set a new password; --must-change asks the operator for a\n"
        "                          new one at the next sign-in\n"
        "  disable CODE            the operator can no longer sign in\n"
        "  enable CODE             the operator can sign in again\n"
        "  sessions                who is connected to the alias's PostgreSQL database: each\n"
        "                          contract program names its operator (\"nivoral 0002 王芳\"),\n"
        "                          the tools their own name\n"
        "\n"
        "User groups, their function rights and the departments of each operator (on a suite\n"
        "database these may come from the suite's system administration as well):\n"
        "  groups                  list the user groups, their state and their members\n"
        "  group-add GROUP NAME    make a user group (in force)\n"
        "  group-rename GROUP NAME give a group a new name\n"
        "  group-delete GROUP      delete a group with its rights; refused while it has members\n"
        "  member-add CODE GROUP   put the operator's rights user code into the group\n"
        "  member-remove CODE GROUP\n"
        "                          take it out again\n"
        "  functions               the functions of the contract program, the rights each reads,\n"
        "                          and the names of the rights\n"
        "  rights GROUP            the group's rights per function\n"
        "  grant GROUP FUNCTION RIGHT...\n"
        "  revoke GROUP FUNCTION RIGHT...\n"
        "                          grant or revoke rights (access insert update delete query\n"
        "                          print convert check extend ex1..ex5) of a function, for example\n"
        "                          \"grant G01 Ht01 insert update print\" (print opens 生成合同)\n"
        "  departments CODE        the departments granted to the operator and what each covers:\n"
        "                          01 grants 01, 0101, ...\n"
        "  department-grant CODE DEPT, department-revoke CODE DEPT\n"
        "                          grant the department (and those below it) or revoke it\n"
        "  show CODE               what the operator may do in each window and on which\n"
        "                          departments, read as the contract program reads it\n"
        "\n"
        "Passwords (add, password) are never taken from the command line: at a terminal nvadmin\n"
        "asks twice without echo, otherwise it reads the first line of standard input. A password\n"
        "has at least 8 characters. Every change is written to the operation log (tXtSysLog)\n"
        "with the system account that made it. The password of the alias's database is read\n"
        "from NIVORAL_DB_PASSWORD.");
}

// arguments must begin with the program's name, as QCoreApplication::arguments gives it, because
// the parser skips the first entry.
AdminOptions AdminOptions::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption alias(QStringLiteral("alias"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption rightsUser(QStringLiteral("rights-user"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption group(QStringLiteral("group"), QString(), QStringLiteral("GROUP"));
    const QCommandLineOption department(QStringLiteral("department"), QString(), QStringLiteral("DEPT"));
    const QCommandLineOption mustChange(QStringLiteral("must-change"));
    parser.addOptions({help, alias, rightsUser, group, department, mustChange});
    // parse, unlike process, reports an unknown option or a missing value by returning false
    // instead of ending the program, so these errors take the same path as the others.
    if (!parser.parse(arguments))
        Refuse(parser.errorText());

    AdminOptions options;
    // Help is answered before an alias and a command are required, so "nvadmin --help" is enough.
    // The other fields are not filled in then, so a caller must look at Help first.
    if (parser.isSet(help)) {
        options.Help = true;
        return options;
    }
    // Trimmed before the test, so a blank alias is refused just like a missing one, whose value is
    // empty.
    options.Alias = parser.value(alias).trimmed();
    if (options.Alias.isEmpty())
        Refuse(QStringLiteral("no alias given"));
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        Refuse(QStringLiteral("no command given"));
    const QString name = positional.takeFirst();
    const CommandName* command = nullptr;
    for (const CommandName& known : Commands())
        if (name == QLatin1String(known.name))
            command = &known;
    if (!command)
        Refuse(QStringLiteral("unknown command \"%1\"").arg(name));
    // Counted without the command's name. disable takes exactly 1, so "disable 0002 0003" is
    // refused; grant takes 3 or more, so "grant G01 Ht01 insert update" passes with 4 and "grant
    // G01 Ht01" fails with 2.
    if (positional.size() != command->arguments && !(command->more && positional.size() > command->arguments))
        Refuse(QStringLiteral("%1 takes %2%3 argument(s), got %4")
                   .arg(name, command->more ? QStringLiteral("at least ") : QString())
                   .arg(command->arguments)
                   .arg(positional.size()));
    options.Action = command->command;
    for (const QString& argument : positional)
        options.Arguments.append(argument.trimmed());
    // Code and Name are simply the first two arguments, whatever they mean to the command: "add
    // 0002 王芳" gives a code and a name, while "member-add 0002 G01" puts the group into Name.
    // Arguments holds the whole list, including the rights that follow the function in grant. The
    // count test above makes both indexes valid.
    if (command->arguments > 0)
        options.Code = positional[0].trimmed();
    if (command->arguments > 1)
        options.Name = positional[1].trimmed();

    const bool adding = options.Action == Command::Add;
    // An option that would have no effect is an error, not ignored: "password 0002 --group G01"
    // raises instead of suggesting that a group was set.
    for (const QCommandLineOption* only : {&rightsUser, &group, &department})
        if (parser.isSet(*only) && !adding)
            Refuse(QStringLiteral("--%1 is for add only").arg(only->names().front()));
    if (parser.isSet(mustChange) && !adding && options.Action != Command::Password)
        Refuse(QStringLiteral("--must-change is for add and password only"));
    // Without --rights-user the operator's own code serves. A blank value that was given stays
    // empty and is not replaced by Code, so AdminCommands::Add refuses it.
    options.RightsUserCode = parser.isSet(rightsUser) ? parser.value(rightsUser).trimmed() : options.Code;
    // --group and --department may be repeated; the values keep their order, and blanks and
    // duplicates are not dropped here.
    for (const QString& value : parser.values(group))
        options.Groups.append(value.trimmed());
    for (const QString& value : parser.values(department))
        options.Departments.append(value.trimmed());
    options.MustChange = parser.isSet(mustChange);
    return options;
}
