/*
 * Turns nvsql's command line into one statement, its alias and its text parameters, or raises an
 * Exception that ends with the usage. Help is settled first; the parameters are split next, and
 * only then are the alias and the statement required.
 */
#include "SqlToolOptions.h"

#include "text/Exception.h"

#include <QCommandLineParser>

QString SqlToolOptions::Usage() {
    return QStringLiteral("usage: nvsql --alias NAME [--param NAME=VALUE]... [--translate] STATEMENT\n"
                          "       nvsql --help\n"
                          "Runs one statement of the suite's dialect on the alias's database and prints a\n"
                          "select's rows (a header, then tab-separated values) or the number of rows changed.\n"
                          "  --param NAME=VALUE  binds :NAME to VALUE, as text\n"
                          "  --translate         prints the statement as the backend gets it, without running it\n"
                          "The password of the alias is read from NIVORAL_DB_PASSWORD.");
}

SqlToolOptions SqlToolOptions::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption alias(QStringLiteral("alias"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption param(QStringLiteral("param"), QString(), QStringLiteral("NAME=VALUE"));
    const QCommandLineOption translate(QStringLiteral("translate"));
    parser.addOptions({help, alias, param, translate});
    if (!parser.parse(arguments))
        throw Exception(parser.errorText() + QLatin1Char('\n') + Usage());

    SqlToolOptions options;
    if (parser.isSet(help)) {
        options.Help = true;
        return options;
    }
    options.Alias = parser.value(alias).trimmed();
    options.Translate = parser.isSet(translate);
    // values gives each --param in the order typed; a repeated name stays as a second entry.
    for (const QString& entry : parser.values(param)) {
        // The first equals sign divides, so the value may hold more: ":Code=A=1" gives the name
        // Code and the value A=1.
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // Without an equals sign the name stays empty and is refused below, as is "=1". "Code="
        // passes with an empty value.
        QString name = equals < 0 ? QString() : entry.left(equals).trimmed();
        if (name.startsWith(QLatin1Char(':')))
            name.remove(0, 1);
        if (name.isEmpty())
            throw Exception(QStringLiteral("--param needs NAME=VALUE, got \"%1\"\n").arg(entry) + Usage());
        // The value is kept as typed, blanks included; only the name is trimmed.
        options.Params.append({name, entry.mid(equals + 1)});
    }
    const QStringList positional = parser.positionalArguments();
    if (options.Alias.isEmpty())
        throw Exception(QStringLiteral("no alias given\n") + Usage());
    // A statement the shell has split into words arrives as several arguments and is refused, so
    // it has to be quoted.
    if (positional.size() != 1 || positional.front().trimmed().isEmpty())
        throw Exception(QStringLiteral("give exactly one statement\n") + Usage());
    options.Statement = positional.front();
    return options;
}
