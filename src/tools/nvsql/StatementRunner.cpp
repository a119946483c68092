/*
 * Run either prints the translated statement, using only the alias's driver, or opens a connection
 * and executes it. Execution branches again: a select is written as a header and rows, anything
 * else as a single count.
 */
#include "StatementRunner.h"

#include "db/DbAlias.h"
#include "db/DbDriver.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/dialect/SqlTranslator.h"
#include "text/Exception.h"

StatementRunner::StatementRunner(SqlToolOptions options, QString password)
    : options_(std::move(options)), password_(std::move(password)) {}

void StatementRunner::Run(QTextStream& out) {
    if (options_.Translate)
        PrintTranslation(out);
    else
        Execute(out);
}

void StatementRunner::PrintTranslation(QTextStream& out) const {
    // The alias names the backend; no connection is needed to know its dialect.
    const DbAlias alias = DbAlias::Lookup(options_.Alias);
    // The driver object serves only to supply the target dialect; it is not connected here.
    const std::unique_ptr<DbDriver> driver = DbDriver::Create(alias.Driver);
    if (!driver)
        throw EDatabaseError(
            QStringLiteral("Database alias \"%1\" names an unknown driver \"%2\"").arg(alias.Name, alias.Driver));
    out << TranslateStatement(options_.Statement, driver->Target()).text << '\n';
}

void StatementRunner::Execute(QTextStream& out) {
    TDatabase database;
    database.SetDatabaseName(options_.Alias);
    database.SetAliasName(options_.Alias);
    // The password is supplied as a connection parameter, so no login prompt is needed.
    database.SetLoginPrompt(false);
    database.SetParamValue(QStringLiteral("Password"), password_);
    database.Open();

    // Declared after database, so it is destroyed first, while the connection object still exists.
    TQuery query;
    query.SetDatabaseName(options_.Alias);
    query.SQL().append(options_.Statement);
    // Values are bound as strings, and before the statement runs. They follow the SQL text because
    // the parameters are looked up by name in it.
    for (const auto& [name, value] : options_.Params)
        query.ParamByName(name).SetAsString(value);

    if (!IsSelectStatement(options_.Statement)) {
        query.ExecSQL();
        out << query.RowsAffected() << '\n';
        return;
    }
    query.Open();
    const int fieldCount = query.FieldCount();
    // The header is written before any row is visited, so an empty result still prints the field
    // names. The tab goes before each field except the first.
    for (int i = 0; i < fieldCount; ++i)
        out << (i ? "\t" : "") << query.Fields(i).FieldName();
    out << '\n';
    for (query.First(); !query.Eof(); query.Next()) {
        for (int i = 0; i < fieldCount; ++i)
            out << (i ? "\t" : "") << query.Fields(i).AsString();
        out << '\n';
    }
    query.Close();
}
