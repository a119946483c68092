/*
 * Turns the command line into a DemoOptions value or throws an Exception whose text ends with the
 * usage message. Parse rejects unknown options and stray arguments first, then requires an alias,
 * and last has Count check the two numbers against their ranges.
 */
#include "DemoOptions.h"

#include "text/Exception.h"

#include <QCommandLineParser>

namespace {

// An absent option yields fallback unchecked. Text that is not a number, or that overflows an int,
// clears ok and is refused like an out-of-range value.
int Count(const QCommandLineParser& parser, const QCommandLineOption& option, int fallback, int maximum) {
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 0 || value > maximum)
        throw Exception(
            QStringLiteral("--%1 needs a whole number from 0 to %2\n").arg(option.names().front()).arg(maximum)
            + DemoOptions::Usage());
    return value;
}

}  // namespace

QString DemoOptions::Usage() {
    return QStringLiteral("usage: nvdemo --alias NAME [--scope-items N] [--templates N] [--reset]\n"
                          "The password of the alias is read from NIVORAL_DB_PASSWORD.");
}

DemoOptions DemoOptions::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption alias(QStringLiteral("alias"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption scopeItems(QStringLiteral("scope-items"), QString(), QStringLiteral("N"));
    const QCommandLineOption templates(QStringLiteral("templates"), QString(), QStringLiteral("N"));
    const QCommandLineOption reset(QStringLiteral("reset"));
    parser.addOptions({alias, scopeItems, templates, reset});
    // parse() reports errors through its return value, where process() would end the program
    // itself.
    if (!parser.parse(arguments))
        throw Exception(parser.errorText() + QLatin1Char('\n') + Usage());
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("unexpected argument \"%1\"\n").arg(parser.positionalArguments().front())
                        + Usage());

    DemoOptions options;
    // Trimming first makes a blank alias count as missing.
    options.Alias = parser.value(alias).trimmed();
    if (options.Alias.isEmpty())
        throw Exception(QStringLiteral("no alias given\n") + Usage());
    // The struct's own default is the fallback: without the option 2000 stays, while
    // "--scope-items 0" gives 0.
    options.ScopeItems = Count(parser, scopeItems, options.ScopeItems, 100'000'000);
    // Template codes have four digits.
    options.Templates = Count(parser, templates, options.Templates, 9999);
    options.Reset = parser.isSet(reset);
    return options;
}
