#include "HostOptions.h"

#include "text/Exception.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

struct OptionHelp {
    QString names;  // as the help shows them
    QString text;   // lines joined by '\n'
};

// In the order the help lists them.
const OptionHelp kOptionHelp[] = {
    {QStringLiteral("--alias 名称"), QStringLiteral("数据库别名（别名文件中的一项）")},
    {QStringLiteral("--operator 代码"), QStringLiteral("操作员代码")},
    {QStringLiteral("--input-method 名称"), QStringLiteral("模块文本框使用的输入法名称")},
    {QStringLiteral("--demo"), QStringLiteral("不显示登录框，直接登录（别名默认 DEMO，操作员默认 0001）；\n"
                                              "操作员密码取自环境变量 NIVORAL_OPERATOR_PASSWORD")},
    {QStringLiteral("--open 窗口"), QStringLiteral("启动时打开窗口：templates（合同范本设置）、scope（合同经营范围）\n"
                                                   "或 query（经营范围查询）")},
    {QStringLiteral("--refresh"), QStringLiteral("与 --open scope 或 query 同用：打开后像“刷新”一样列出记录")},
    {QStringLiteral("--code 编码"), QStringLiteral("与 --open query 同用：要查的部门编码")},
    {QStringLiteral("--screenshot 文件"), QStringLiteral("把主窗口连同打开的窗口存为 PNG 图片后退出")},
    {QStringLiteral("--module 文件"), QStringLiteral("模块的库文件（默认 Varnook.dll）")},
    {QStringLiteral("-h, --help"), QStringLiteral("显示本帮助后退出")},
    {QStringLiteral("-v, --version"), QStringLiteral("显示版本后退出")},
};

// Columns a text takes in a terminal: two for a Chinese character.
int Columns(const QString& text) {
    // Used for padding, where the character count would misalign the columns: "--alias 名称" has 10
    // characters but takes 8 + 4 = 12 columns.
    int columns = 0;
    for (const QChar c : text)
        columns += c.unicode() >= 0x1100 ? 2 : 1;
    return columns;
}

// The option whose value is missing (given last without one) or was given to a switch.
QString WronglyGiven(const QStringList& arguments, const QList<QCommandLineOption>& options, bool& missingValue) {
    // Starts at 1 because the first argument is the program's name, and stops at "--", after which
    // nothing is an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        // Reduces an argument to the bare name that names() holds: "--alias=DEMO" becomes "alias".
        // A plain value is compared too, but a match matters only if one of the two tests below
        // also holds.
        const QString name = argument.section(QLatin1Char('='), 0, 0).remove(QRegularExpression(QStringLiteral("^-+")));
        for (const QCommandLineOption& option : options) {
            if (!option.names().contains(name))
                continue;
            const bool takesValue = !option.valueName().isEmpty();
            // "--demo=1" is reported as "--demo", without the value it cannot take.
            if (!takesValue && argument.contains(QLatin1Char('='))) {
                missingValue = false;
                return argument.section(QLatin1Char('='), 0, 0);
            }
            // Only the last argument can lack its value, since the parser takes whatever follows
            // an option as its value.
            if (takesValue && !argument.contains(QLatin1Char('=')) && i + 1 == arguments.size()) {
                missingValue = true;
                return argument;
            }
        }
    }
    return {};
}

QString ParseErrorText(const QCommandLineParser& parser, const QStringList& arguments,
                       const QList<QCommandLineOption>& options) {
    // Unknown names are reported before misused ones, and only the first of them. The parser gives
    // names without dashes, so they are put back by length: "x" shows as "-x", "colour" as
    // "--colour".
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().front();
        return QStringLiteral("不认识的选项“%1%2”")
            .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    }
    bool missingValue = false;
    const QString option = WronglyGiven(arguments, options, missingValue);
    // The parser refused the line for a reason the scan does not recognise, so the text stays
    // general.
    if (option.isEmpty())
        return QStringLiteral("命令行选项有误");
    return missingValue ? QStringLiteral("选项“%1”缺少值").arg(option) : QStringLiteral("选项“%1”不带值").arg(option);
}

}  // namespace

QString HostOptions::HelpText() {
    // The widest entry sets the column where the descriptions start. It is "--input-method 名称"
    // with 15 + 4 = 19 columns, so descriptions begin after 2 + 19 + 2 = 23.
    int width = 0;
    for (const OptionHelp& option : kOptionHelp)
        width = qMax(width, Columns(option.names));
    QString help = QStringLiteral("用法：nivoral-contract [选项]\n"
                                  "Nivoral商业信息管理系统的合同程序：登录后打开合同范本设置和合同经营范围。\n"
                                  "\n选项：\n");
    for (const OptionHelp& option : kOptionHelp) {
        const QString& names = option.names;
        const QStringList lines = option.text.split(QLatin1Char('\n'));
        // Padded by columns, not characters: "--demo" takes 6, so it gets 19 - 6 + 2 = 15 blanks.
        help += QStringLiteral("  ") + names + QString(width - Columns(names) + 2, QLatin1Char(' ')) + lines.front()
                + QLatin1Char('\n');
        // Further lines are indented by width + 4, the two blanks before the name and the two
        // after it, to stand under the first.
        for (qsizetype i = 1; i < lines.size(); ++i)
            help += QString(width + 4, QLatin1Char(' ')) + lines[i] + QLatin1Char('\n');
    }
    help +=
        QStringLiteral("\n数据库密码：登录框中留空时，依次取环境变量 NIVORAL_DB_PASSWORD、PostgreSQL 的密码文件\n"
                       "（$PGPASSFILE，未设时 ~/.pgpass；其他用户可读时不用）。密码最长 10 个字节，不能写在命令行上。\n"
                       "别名文件：$NIVORAL_ALIASES，未设时 ~/.config/nivoral/aliases.ini。\n");
    return help;
}

QString HostOptions::VersionText() {
    // NV_VERSION must be defined by the build as a string literal, because QStringLiteral makes
    // its text at compile time.
    return QStringLiteral("nivoral-contract %1（Nivoral商业信息管理系统 合同程序）\n").arg(QStringLiteral(NV_VERSION));
}

HostOptions HostOptions::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption alias(QStringLiteral("alias"), QString(), QStringLiteral("name"));
    const QCommandLineOption op(QStringLiteral("operator"), QString(), QStringLiteral("code"));
    const QCommandLineOption ime(QStringLiteral("input-method"), QString(), QStringLiteral("name"));
    const QCommandLineOption demo(QStringLiteral("demo"));
    const QCommandLineOption open(QStringLiteral("open"), QString(), QStringLiteral("window"));
    const QCommandLineOption refresh(QStringLiteral("refresh"));
    const QCommandLineOption code(QStringLiteral("code"), QString(), QStringLiteral("code"));
    const QCommandLineOption shot(QStringLiteral("screenshot"), QString(), QStringLiteral("file"));
    const QCommandLineOption module(QStringLiteral("module"), QString(), QStringLiteral("file"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QList<QCommandLineOption> options{alias, op, ime, demo, open, refresh, code, shot, module, help, version};
    parser.addOptions(options);

    HostOptions result;
    const bool parsed = parser.parse(arguments);
    // Asked for the help or the version, the rest of the line does not matter.
    if (parser.isSet(help)) {
        result.info = Info::Help;
        return result;
    }
    if (parser.isSet(version)) {
        result.info = Info::Version;
        return result;
    }
    if (!parsed)
        throw Exception(ParseErrorText(parser, arguments, options) + QLatin1Char('\n') + HelpText());
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("多余的参数“%1”\n").arg(parser.positionalArguments().front()) + HelpText());

    result.demo = parser.isSet(demo);
    result.alias = parser.value(alias).trimmed();
    result.operatorCode = parser.value(op).trimmed();
    if (result.demo) {
        if (result.alias.isEmpty())
            result.alias = QStringLiteral("DEMO");
        if (result.operatorCode.isEmpty())
            result.operatorCode = QStringLiteral("0001");
    }
    // The suite's usual input method for Chinese text; the name has no effect on this platform.
    result.inputMethodName = parser.isSet(ime) ? parser.value(ime) : QStringLiteral("中文 (简体) - 微软拼音");
    result.refresh = parser.isSet(refresh);
    result.code = parser.value(code).trimmed();
    result.screenshot = parser.value(shot);
    result.moduleFile = parser.value(module);
    const QString window = parser.value(open);
    if (window == QLatin1String("templates"))
        result.open = Window::Templates;
    else if (window == QLatin1String("scope"))
        result.open = Window::Scope;
    else if (window == QLatin1String("query"))
        result.open = Window::ManaQuery;
    else if (!window.isEmpty())
        throw Exception(QStringLiteral("--open 只能是 templates、scope 或 query，不能是“%1”").arg(window));
    return result;
}
