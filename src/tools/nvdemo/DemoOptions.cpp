/*
 * Turns the command line into a DemoOptions, or raises an Exception whose text ends with the
 * usage. Parse settles help first, then stray arguments, the alias and the two counts, which go
 * through Count for their range. Nothing here touches a database.
 */
#include "DemoOptions.h"

#include "text/Exception.h"

#include <QCommandLineParser>

namespace {

// Gives the fallback when the option is absent. Zero is accepted, so "--templates 0" gives 0 and
// not the default of 10.
int Count(const QCommandLineParser& parser, const QCommandLineOption& option, int fallback, int maximum) {
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // toInt clears ok for text such as "1e3" and for numbers beyond int, so these are refused like
    // -1 or a value over the maximum.
    if (!ok || value < 0 || value > maximum)
        throw Exception(
            QStringLiteral("--%1 needs a whole number from 0 to %2\n").arg(option.names().front()).arg(maximum)
            + DemoOptions::Usage());
    return value;
}

}  // namespace

QString DemoOptions::Usage() {
    // The defaults 2000 and 10 are repeated here as text; they have to follow the initialisers in
    // DemoOptions.
    return QStringLiteral("usage: nvdemo --alias NAME [--scope-items N] [--templates N] [--reset]\n"
                          "       nvdemo --help\n"
                          "Creates the suite's tables in the alias's database where missing and fills them with\n"
                          "demo data: contracts, scope items, templates, and the demo operators.\n"
                          "  --scope-items N  scope items to make (2000 unless given)\n"
                          "  --templates N    templates to make beside HT01 (10 unless given)\n"
                          "  --reset          make the demo's tables anew first; without it a database that\n"
                          "                   holds rows is left as it is\n"
                          "The password of the alias is read from NIVORAL_DB_PASSWORD.");
}

DemoOptions DemoOptions::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption alias(QStringLiteral("alias"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption scopeItems(QStringLiteral("scope-items"), QString(), QStringLiteral("N"));
    const QCommandLineOption templates(QStringLiteral("templates"), QString(), QStringLiteral("N"));
    const QCommandLineOption reset(QStringLiteral("reset"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({help, alias, scopeItems, templates, reset});
    // parse, unlike process, reports an error by its result and does not end the program, so main
    // can print the message.
    if (!parser.parse(arguments))
        throw Exception(parser.errorText() + QLatin1Char('\n') + Usage());
    DemoOptions options;
    // Returns before the alias is checked, so --help works alone.
    if (parser.isSet(help)) {
        options.Help = true;
        return options;
    }
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("unexpected argument \"%1\"\n").arg(parser.positionalArguments().front())
                        + Usage());

    // Trimmed first, so an alias of blanks counts as none.
    options.Alias = parser.value(alias).trimmed();
    if (options.Alias.isEmpty())
        throw Exception(QStringLiteral("no alias given\n") + Usage());
    // The member's initial value is passed as the fallback.
    options.ScopeItems = Count(parser, scopeItems, options.ScopeItems, 100'000'000);
    // Template codes have four digits.
    options.Templates = Count(parser, templates, options.Templates, 9999);
    options.Reset = parser.isSet(reset);
    return options;
}
