/*
 * Compares the suite's database with a fixed list of columns and reports what is absent or too
 * narrow. Problems walks the list in order, fetches the columns of each table once through
 * SuiteSchema and turns every shortfall into a line of text. It gathers the findings instead of
 * stopping at the first, so one run shows them together.
 */
#include "RequiredColumns.h"

#include "SuiteSchema.h"

#include "db/DbResult.h"

#include <QList>
#include <QMap>

#include <algorithm>

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The rows of one table need not stand together, since Problems remembers the columns by table
// name.
const QList<RequiredColumns::Column>& RequiredColumns::All() {
    static const QList<Column> columns = {
        // Templates: the editor writes code and name up to these widths; the text is long.
        {"tHtText", "TxtCode", 4},
        {"tHtText", "TxtName", 20},
        {"tHtText", "TxtContent", LongText},
        {"tHtText", "ZyName", 0},
        {"vBmRemark", "ZyCode", 0},
        {"vBmRemark", "ZyName", 0},
        // Business scope: written by the scope editor.
        {"tHtManaItem", "ManaType", 1},
        {"tHtManaItem", "HtCode", 10},
        {"tHtManaItem", "ManaCode", 13},
        {"tHtManaItem", "Remark", 40},
        // The scope's journal, written with every change of the scope.
        {"tHtManaItemHist", "HistId", 0},
        {"tHtManaItemHist", "LogDate", 10},
        {"tHtManaItemHist", "LogTime", 8},
        {"tHtManaItemHist", "UserCode", 6},
        {"tHtManaItemHist", "UserName", 8},
        {"tHtManaItemHist", "Computer", 15},
        {"tHtManaItemHist", "ChangeType", 4},
        {"tHtManaItemHist", "HtCode", 10},
        {"tHtManaItemHist", "ManaType", 1},
        {"tHtManaItemHist", "ManaCode", 13},
        {"tHtManaItemHist", "OldHtCode", 10},
        {"tHtManaItemHist", "OldManaType", 1},
        {"tHtManaItemHist", "OldManaCode", 13},
        {"tHtManaItemHist", "OldRemark", 40},
        {"tHtManaItemHist", "NewRemark", 40},
        {"tHtManaItemHist", "BatchId", 24},
        // Read only.
        {"tHtContract", "HtCode", 0},
        {"tHtContract", "HtName", 0},
        {"tHtContract", "DepCode", 0},
        {"tHtContract", "HtStatus", 0},
        {"tHtContract", "SupCode", 0},
        {"tHtContract", "JyMode", 0},
        {"tHtContract", "JsCode", 0},
        {"tHtSupplier", "SupCode", 0},
        {"tHtSupplier", "SupName", 0},
        {"tBmDept", "DepCode", 0},
        {"tBmDept", "DepName", 0},
        {"tBmClass", "ClsCode", 0},
        {"tBmClass", "ClsName", 0},
        {"tBmBrand", "BrandCode", 0},
        {"tBmBrand", "BrandName", 0},
        {"tXtPlu", "PluCode", 0},
        {"tXtPlu", "PluName", 0},
        // Rights; nvadmin writes memberships and grants for rights user codes of 6.
        {"tXtUserSub", "UserCode", 6},
        {"tXtUserSub", "UGrpCode", 0},
        {"tXtUserGrp", "UGrpCode", 0},
        {"tXtUserGrp", "IsForbid", 0},
        {"tXtRightFunc", "UGrpCode", 0},
        {"tXtRightFunc", "FunCode", 0},
        {"tXtRightFunc", "IsAccess", 0},
        {"tXtRightFunc", "IsInsert", 0},
        {"tXtRightFunc", "IsUpdate", 0},
        {"tXtRightFunc", "IsDelete", 0},
        {"tXtRightFunc", "IsQuery", 0},
        {"tXtRightFunc", "IsPrint", 0},
        {"tXtRightFunc", "IsConvert", 0},
        {"tXtRightFunc", "IsCheck", 0},
        {"tXtRightFunc", "IsExtend", 0},
        {"tXtRightFuncEx", "UGrpCode", 0},
        {"tXtRightFuncEx", "FunCode", 0},
        {"tXtRightFuncEx", "FunExCode", 0},
        {"tXtRightDept", "UserCode", 6},
        {"tXtRightDept", "DepCode", 0},
        // The operation log, as every log row fills it.
        {"tXtSysLog", "LogDate", 10},
        {"tXtSysLog", "LogTime", 8},
        {"tXtSysLog", "UserCode", 6},
        {"tXtSysLog", "UserName", 8},
        {"tXtSysLog", "Computer", 15},
        {"tXtSysLog", "SysType", 2},
        {"tXtSysLog", "LogPosition", 0},
        {"tXtSysLog", "LogContent", 0},
        {"tXtSysLog", "LogType", 1},
        // Operators as the login block holds them; a password hash takes up to 127 characters.
        {"tXtOperator", "OperCode", 6},
        {"tXtOperator", "OperName", 8},
        {"tXtOperator", "RightsUserCode", 6},
        {"tXtOperator", "PassHash", 127},
        {"tXtOperator", "IsForbid", 1},
        {"tXtOperator", "MustChangePass", 1},
    };
    return columns;
}

QStringList RequiredColumns::Problems(TDatabase& database) {
    QStringList problems;
    // An empty optional marks a table that was looked for and not found, which is different from a
    // table with no entry yet.
    QMap<QString, std::optional<QVector<DbColumn>>> tables;
    for (const Column& required : All()) {
        const QString table = QString::fromLatin1(required.table);
        if (!tables.contains(table)) {
            // Asked only when the table first comes up, so a missing table gives one line however
            // many of its columns are listed.
            tables.insert(table, SuiteSchema::Columns(database, table));
            if (!tables.value(table))
                problems.append(table + QStringLiteral(": missing"));
        }
        const auto& columns = tables.value(table);
        // The table is reported already; a further line for each of its columns would only bury
        // that one.
        if (!columns)
            continue;
        const QString name = QString::fromLatin1(required.column);
        // Case is ignored because a server may fold names; PostgreSQL turns unquoted ones into
        // lower case.
        const auto found = std::find_if(columns->begin(), columns->end(), [&](const DbColumn& column) {
            return column.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        const QString where = table + QLatin1Char('.') + name;
        // A Size of zero or less counts as no limit and passes both width tests. PassHash asks for
        // 127: a Size of 64 gives "tXtOperator.PassHash: 64 wide, needs at least 127", while 127,
        // 200 and 0 pass. For LongText any positive Size is a problem, even 8000.
        if (found == columns->end())
            problems.append(where + QStringLiteral(": missing"));
        else if (required.width == LongText && found->Size > 0)
            problems.append(where + QStringLiteral(": limited to %1, needs long text").arg(found->Size));
        else if (required.width > 0 && found->Size > 0 && found->Size < required.width)
            problems.append(where
                            + QStringLiteral(": %1 wide, needs at least %2").arg(found->Size).arg(required.width));
    }
    return problems;
}
