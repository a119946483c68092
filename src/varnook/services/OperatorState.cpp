#include "services/OperatorState.h"

// The data layer first: the login block's DbAlias() would hide the alias type it names.
#include "db/TDatabase.h"

#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"

#include "OperatorTable.h"

void CheckOperatorInForce() {
    // The connection the module's statements find by dbMain's name.
    TDatabase* database = TDatabase::Find(dbMain()->DatabaseName());
    const OperatorTable operators(database ? *database : *dbMain());
    if (!operators.MissingStateColumns())
        return;
    const auto row = operators.Find(OperatorCode());
    if (row && row->forbidden)
        throw EOperatorRefused(
            QStringLiteral("操作员“%1 %2”已被停用，不能再修改数据，没有写入任何记录。请与系统管理员联系。")
                .arg(row->code, row->name));
}

bool OperatorMayWrite(const QString& sysType, const QString& position) {
    try {
        CheckOperatorInForce();
        return true;
    } catch (const EOperatorRefused& e) {
        ShowError(e.Message);
        LogFailure(sysType, position, e.Message);
        return false;
    } catch (const Exception&) {
        return true;
    }
}
