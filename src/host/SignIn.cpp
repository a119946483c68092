#include "SignIn.h"

#include "DbPassword.h"
#include "OperatorCheck.h"
#include "SignInLog.h"

#include "db/DbAlias.h"
#include "text/Exception.h"

HostLogin SignIn::Check(const LoginRequest& request) {
    const QString aliasName = request.alias.trimmed();
    const QString code = request.operatorCode.trimmed();
    if (aliasName.isEmpty())
        throw Exception(QStringLiteral("请选择数据库。"));
    if (code.isEmpty())
        throw Exception(QStringLiteral("请输入操作员代码。"));
    // Its failure names the alias and why it cannot be used.
    const DbAlias alias = DbAlias::Lookup(aliasName);

    HostLogin login;
    login.dbAlias = alias.Name;
    login.dbPassword = DbPassword::Resolve(request.dbPassword, alias);
    login.operatorCode = code;
    login.inputMethodName = request.inputMethodName;
    // A value that cannot go into the block is refused before anyone connects with it.
    HostLoginBlock::Check(login);
    SignedInOperator person;
    try {
        person = OperatorCheck::Verify(alias.Name, login.dbPassword, code, request.operatorPassword);
    } catch (const Exception& e) {
        // A database out of reach takes no row; a refused operator does.
        if (e.Message == OperatorCheck::WrongCredentialsText())
            SignInLog::Refused(alias.Name, login.dbPassword, code);
        throw;
    }
    login.operatorName = person.name;
    login.rightsUserCode = person.rightsUserCode;
    HostLoginBlock::Check(login);
    return login;
}

void SignIn::LogGaveUp(const LoginRequest& request, int failures) {
    try {
        const DbAlias alias = DbAlias::Lookup(request.alias.trimmed());
        SignInLog::GaveUp(alias.Name, DbPassword::Resolve(request.dbPassword, alias), request.operatorCode.trimmed(),
                          failures);
    } catch (const Exception&) {
        // An alias that cannot be used has no log to write to.
    }
}
