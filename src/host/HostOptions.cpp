#include "HostOptions.h"

#include "text/Exception.h"

#include <QCommandLineParser>

HostOptions HostOptions::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nivoral商业信息管理系统: contracts"));
    parser.addHelpOption();
    const QCommandLineOption alias(QStringLiteral("alias"), QStringLiteral("Database alias of the alias file."),
                                   QStringLiteral("name"));
    const QCommandLineOption op(QStringLiteral("operator"), QStringLiteral("Operator code."), QStringLiteral("code"));
    const QCommandLineOption ime(QStringLiteral("input-method"), QStringLiteral("Input method name for the module's text boxes."),
                                 QStringLiteral("name"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Sign in without the dialog (alias DEMO, operator 0001 unless given); "
                                                 "the operator's password comes from NIVORAL_OPERATOR_PASSWORD."));
    const QCommandLineOption open(QStringLiteral("open"), QStringLiteral("Open a window at start: templates or scope."),
                                  QStringLiteral("window"));
    const QCommandLineOption refresh(QStringLiteral("refresh"),
                                     QStringLiteral("After --open, list the rows as the window's Refresh does."));
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save the frame with the opened window as a PNG and quit."),
                                  QStringLiteral("file"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module's library file."),
                                    QStringLiteral("file"));
    parser.addOptions({alias, op, ime, demo, open, refresh, shot, module});
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))
        || arguments.contains(QStringLiteral("-?")))
        parser.process(arguments);
    if (!parser.parse(arguments))
        throw Exception(parser.errorText() + QLatin1Char('\n') + parser.helpText());
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("Unexpected argument \"%1\"\n").arg(parser.positionalArguments().front())
                        + parser.helpText());

    HostOptions options;
    options.demo = parser.isSet(demo);
    options.alias = parser.value(alias).trimmed();
    options.operatorCode = parser.value(op).trimmed();
    if (options.demo) {
        if (options.alias.isEmpty())
            options.alias = QStringLiteral("DEMO");
        if (options.operatorCode.isEmpty())
            options.operatorCode = QStringLiteral("0001");
    }
    // The suite's usual input method for Chinese text; the name has no effect on this platform.
    options.inputMethodName = parser.isSet(ime) ? parser.value(ime) : QStringLiteral("中文 (简体) - 微软拼音");
    options.refresh = parser.isSet(refresh);
    options.screenshot = parser.value(shot);
    options.moduleFile = parser.value(module);
    const QString window = parser.value(open);
    if (window == QLatin1String("templates"))
        options.open = Window::Templates;
    else if (window == QLatin1String("scope"))
        options.open = Window::Scope;
    else if (!window.isEmpty())
        throw Exception(QStringLiteral("--open takes templates or scope, not \"%1\"").arg(window));
    return options;
}
