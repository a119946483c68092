#include "AdminOptions.h"

#include "text/Exception.h"

#include <QCommandLineParser>

#include <vector>

namespace {

struct CommandName {
    const char* name;
    AdminOptions::Command command;
    int arguments;  // after the command's name
};

const std::vector<CommandName>& Commands() {
    static const std::vector<CommandName> commands = {
        {"create", AdminOptions::Command::Create, 0},     {"check", AdminOptions::Command::Check, 0},
        {"list", AdminOptions::Command::List, 0},         {"add", AdminOptions::Command::Add, 2},
        {"password", AdminOptions::Command::Password, 1}, {"disable", AdminOptions::Command::Disable, 1},
        {"enable", AdminOptions::Command::Enable, 1},     {"sessions", AdminOptions::Command::Sessions, 0},
    };
    return commands;
}

[[noreturn]] void Refuse(const QString& text) { throw Exception(text + QLatin1Char('\n') + AdminOptions::Usage()); }

}  // namespace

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
        "Passwords (add, password) are never taken from the command line: at a terminal nvadmin\n"
        "asks twice without echo, otherwise it reads the first line of standard input. A password\n"
        "has at least 8 characters. Every change is written to the operation log (tXtSysLog)\n"
        "with the system account that made it. The password of the alias's database is read\n"
        "from NIVORAL_DB_PASSWORD.");
}

AdminOptions AdminOptions::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption alias(QStringLiteral("alias"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption rightsUser(QStringLiteral("rights-user"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption group(QStringLiteral("group"), QString(), QStringLiteral("GROUP"));
    const QCommandLineOption department(QStringLiteral("department"), QString(), QStringLiteral("DEPT"));
    const QCommandLineOption mustChange(QStringLiteral("must-change"));
    parser.addOptions({help, alias, rightsUser, group, department, mustChange});
    if (!parser.parse(arguments))
        Refuse(parser.errorText());

    AdminOptions options;
    if (parser.isSet(help)) {
        options.Help = true;
        return options;
    }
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
    if (positional.size() != command->arguments)
        Refuse(
            QStringLiteral("%1 takes %2 argument(s), got %3").arg(name).arg(command->arguments).arg(positional.size()));
    options.Action = command->command;
    if (command->arguments > 0)
        options.Code = positional[0].trimmed();
    if (command->arguments > 1)
        options.Name = positional[1].trimmed();

    const bool adding = options.Action == Command::Add;
    for (const QCommandLineOption* only : {&rightsUser, &group, &department})
        if (parser.isSet(*only) && !adding)
            Refuse(QStringLiteral("--%1 is for add only").arg(only->names().front()));
    if (parser.isSet(mustChange) && !adding && options.Action != Command::Password)
        Refuse(QStringLiteral("--must-change is for add and password only"));
    options.RightsUserCode = parser.isSet(rightsUser) ? parser.value(rightsUser).trimmed() : options.Code;
    for (const QString& value : parser.values(group))
        options.Groups.append(value.trimmed());
    for (const QString& value : parser.values(department))
        options.Departments.append(value.trimmed());
    options.MustChange = parser.isSet(mustChange);
    return options;
}
