/*
 * Writes one changed row to the database: picks the statement for the kind of change, translates
 * it, fills its parameters from the row's old or new values and checks that a row was hit. It
 * keeps no state between calls, so the caller decides the order of changes.
 */
#include "db/TUpdateSQL.h"

#include "db/DbDriver.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "dialect/SqlTranslator.h"
#include "text/Exception.h"

TUpdateSQL::TUpdateSQL(QObject* owner) : QObject(owner) {}

void TUpdateSQL::Apply(TUpdateKind kind, const TDataSet& dataSet, const RowValues& oldValues,
                       const RowValues& newValues) const {
    const QStringList& lines = kind == TUpdateKind::ukInsert   ? InsertSQL
                               : kind == TUpdateKind::ukModify ? ModifySQL
                                                               : DeleteSQL;
    if (lines.isEmpty())
        throw EDatabaseError(QStringLiteral("更新对象没有这种修改的语句"));
    TDatabase* database = TDatabase::Find(dataSet.DatabaseName());
    if (!database)
        throw EDatabaseError(QStringLiteral("找不到数据库“%1”").arg(dataSet.DatabaseName()));
    const TranslatedStatement statement =
        TranslateStatement(lines.join(QLatin1Char('\n')), database->Driver().Target());

    // Row values are indexed by data field alone, so other kinds are skipped without counting.
    // With data field CODE, a calculated field and data field NAME, NAME is at 1, not 2.
    const auto dataPosition = [&](const QString& name) {
        int position = 0;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField& field = dataSet.Fields(i);
            if (field.FieldKind() != TFieldKind::fkData)
                continue;
            if (field.FieldName().compare(name, Qt::CaseInsensitive) == 0)
                return position;
            ++position;
        }
        throw EDatabaseError(QStringLiteral("更新语句中的字段“%1”不存在").arg(name));
    };
    RowValues values;
    for (const QString& parameter : statement.parameters) {
        // "OLD_CODE" takes CODE from the values before the change, which lets a WHERE clause find
        // the row even when CODE itself was edited.
        const bool old = parameter.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const int position = dataPosition(old ? parameter.mid(4) : parameter);
        const RowValues& source = old ? oldValues : newValues;
        values.text.append(source.text[position]);
        values.null.append(source.null[position]);
    }
    const int rows = database->Execute(statement.text, values);
    if (rows == 0 && kind != TUpdateKind::ukInsert)
        throw EDatabaseError(QStringLiteral("该记录已被其他用户修改或删除，没有写入"));
}
