#include "SignIn.h"

#include "DbPassword.h"
#include "OperatorCheck.h"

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
    const SignedInOperator person = OperatorCheck::Verify(alias.Name, login.dbPassword, code, request.operatorPassword);
    login.operatorName = person.name;
    login.rightsUserCode = person.rightsUserCode;
    HostLoginBlock::Check(login);
    return login;
}
