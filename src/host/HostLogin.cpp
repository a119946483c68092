#include "HostLogin.h"

#include "text/Exception.h"
#include "win/LoginBlockLayout.h"
#include "win/NamedSection.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstring>

HostLogin HostLogin::FromCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nivoral商业信息管理系统: contracts"));
    parser.addHelpOption();
    const QCommandLineOption alias(QStringLiteral("alias"), QStringLiteral("Database alias."), QStringLiteral("alias"));
    const QCommandLineOption op(QStringLiteral("operator"), QStringLiteral("Operator code."), QStringLiteral("code"));
    const QCommandLineOption opName(QStringLiteral("operator-name"), QStringLiteral("Operator name."),
                                    QStringLiteral("name"));
    const QCommandLineOption rights(QStringLiteral("rights-user"), QStringLiteral("User code the rights belong to."),
                                    QStringLiteral("code"));
    const QCommandLineOption ime(QStringLiteral("input-method"), QStringLiteral("Input method name."),
                                 QStringLiteral("name"));
    parser.addOptions({alias, op, opName, rights, ime});
    parser.process(arguments);

    HostLogin login;
    login.dbAlias = parser.value(alias);
    login.operatorCode = parser.value(op);
    login.operatorName = parser.value(opName);
    login.rightsUserCode = parser.value(rights);
    login.inputMethodName = parser.value(ime);
    login.dbPassword = qEnvironmentVariable("NIVORAL_DB_PASSWORD");
    return login;
}

namespace {

void write(char* block, LoginBlockLayout::Field field, const QString& value, const char* what) {
    // A cut alias or password would only fail later, far from its cause.
    if (!LoginBlockLayout::WriteField(block, field, value))
        throw Exception(QStringLiteral("%1 is longer than %2 bytes").arg(QLatin1String(what)).arg(field.width));
}

}  // namespace

HostLoginBlock::HostLoginBlock(const HostLogin& login)
    : section_(std::make_unique<NamedSection>(QString::fromLatin1(LoginBlockLayout::SectionName),
                                              LoginBlockLayout::Size)) {
    if (!section_->IsOpen() || !section_->Map())
        throw Exception(QStringLiteral("Cannot open the login block %1: %2")
                            .arg(section_->FilePath(), section_->ErrorString()));
    char* block = section_->Data();
    write(block, LoginBlockLayout::DbPassword, login.dbPassword, "The database password");
    write(block, LoginBlockLayout::DbAlias, login.dbAlias, "The database alias");
    write(block, LoginBlockLayout::OperatorCode, login.operatorCode, "The operator code");
    write(block, LoginBlockLayout::OperatorName, login.operatorName, "The operator name");
    write(block, LoginBlockLayout::RightsUserCode, login.rightsUserCode, "The rights user code");
    write(block, LoginBlockLayout::InputMethodName, login.inputMethodName, "The input method name");
}

HostLoginBlock::~HostLoginBlock() {
    if (!section_->IsMapped())
        return;
    const LoginBlockLayout::Field pw = LoginBlockLayout::DbPassword;
    std::memset(section_->Data() + pw.offset, 0, static_cast<size_t>(pw.width));
    if (section_->Created())
        QFile::remove(section_->FilePath());
}
