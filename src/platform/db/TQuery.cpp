#include "db/TQuery.h"

#include "db/DbDriver.h"
#include "db/DbResult.h"
#include "db/TDatabase.h"
#include "dialect/SqlTranslator.h"
#include "text/Exception.h"

namespace {

TDatabase& DatabaseOf(const TDataSet& dataSet)
{
    TDatabase* database = TDatabase::Find(dataSet.DatabaseName());
    if (!database)
        throw EDatabaseError(QStringLiteral("找不到数据库“%1”").arg(dataSet.DatabaseName()));
    return *database;
}

}  // namespace

TQuery::TQuery(QObject* owner) : TDataSet(owner) {}

TQuery::~TQuery() = default;

TParam& TQuery::ParamByName(const QString& name)
{
    const QString key = name.toLower();
    auto found = params_.find(key);
    if (found == params_.end())
        found = params_.emplace(key, TParam(name)).first;
    return found->second;
}

QStringList TQuery::BoundValues(const QStringList& parameterNames, QVector<bool>& nulls) const
{
    QStringList values;
    nulls.clear();
    for (const QString& name : parameterNames) {
        const auto found = params_.find(name.toLower());
        const bool bound = found != params_.end() && !found->second.IsNull();
        values.append(bound ? found->second.AsString() : QString());
        nulls.append(!bound);
    }
    return values;
}

std::unique_ptr<DbResult> TQuery::OpenCursor()
{
    TDatabase& database = DatabaseOf(*this);
    const TranslatedStatement& statement = TranslateStatement(sql_.join(QLatin1Char('\n')), database.Driver().Target());
    if (!statement.isSelect)
        throw EDatabaseError(QStringLiteral("该语句不返回记录，不能打开"));
    QVector<bool> nulls;
    const QStringList values = BoundValues(statement.parameters, nulls);
    return database.Select(statement.text, values, nulls);
}

void TQuery::ExecSQL()
{
    TDatabase& database = DatabaseOf(*this);
    const TranslatedStatement& statement = TranslateStatement(sql_.join(QLatin1Char('\n')), database.Driver().Target());
    QVector<bool> nulls;
    const QStringList values = BoundValues(statement.parameters, nulls);
    rowsAffected_ = -1;
    rowsAffected_ = database.Execute(statement.text, values, nulls);
}
