/*
 * Writes one cached change to the database. Apply picks the statement for the kind of change,
 * translates it for the connected backend, fills its parameters from the old or new row values and
 * executes it, then hands the change to AfterApply. Both Apply and the lookups offered to that
 * handler turn a field name into a value position through DataPosition.
 */
#include "db/TUpdateSQL.h"

#include "db/DbDriver.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "dialect/SqlTranslator.h"
#include "text/Exception.h"

namespace {

// The position of a data field among the dataset's data fields, as the row values hold them.
int DataPosition(const TDataSet& dataSet, const QString& name) {
    // Calculated fields take no slot in the row values, so they are not counted: with data field
    // A, calculated B and data C, C has index 2 but position 1.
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
}

QString ValueOf(const TDataSet& dataSet, const RowValues& values, const QString& name) {
    const int position = DataPosition(dataSet, name);
    // An insert has no values before it.
    if (position >= values.text.size() || values.null[position])
        return QString();
    return values.text[position];
}

}  // namespace

TUpdateSQL::TUpdateSQL(QObject* owner) : QObject(owner) {}

QString TUpdateSQL::TAppliedChange::OldValue(const QString& fieldName) const {
    return ValueOf(DataSet, OldValues, fieldName);
}

QString TUpdateSQL::TAppliedChange::NewValue(const QString& fieldName) const {
    return ValueOf(DataSet, NewValues, fieldName);
}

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
    // Driver() connects first when the database is closed, so the target is known before
    // translating.
    const TranslatedStatement statement =
        TranslateStatement(lines.join(QLatin1Char('\n')), database->Driver().Target());

    // Appended in the order of statement.parameters, since entry k binds to placeholder k + 1; a
    // repeated name is listed once.
    RowValues values;
    for (const QString& parameter : statement.parameters) {
        // OLD_Price reads Price from oldValues; Price alone reads newValues.
        const bool old = parameter.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const int position = DataPosition(dataSet, old ? parameter.mid(4) : parameter);
        const RowValues& source = old ? oldValues : newValues;
        values.text.append(source.text[position]);
        values.null.append(source.null[position]);
    }
    const int rows = database->Execute(statement.text, values);
    if (rows == 0 && kind != TUpdateKind::ukInsert)
        throw EDatabaseError(QStringLiteral("该记录已被其他用户修改或删除，没有写入"));
    // The change holds references to Apply's arguments, so a handler must copy what it keeps.
    if (AfterApply)
        AfterApply({kind, dataSet, oldValues, newValues});
}
