// nvdemo: create the suite's tables in an alias's database and fill them with demo data.
#include "DemoLoader.h"
#include "DemoOptions.h"

#include "SuiteSchema.h"
#include "ToolDatabase.h"

#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "text/Exception.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// The rows of a table, as the database holds them now.
QString Rows(const TDatabase& database, const QString& table) {
    // The table name is joined into the SQL because a parameter can stand only for a value, so
    // callers have to pass fixed names.
    TQuery query;
    query.SetDatabaseName(database.DatabaseName());
    query.SQL() << QStringLiteral("select count(*) as N from ") + table;
    query.Open();
    return query.FieldByName(QStringLiteral("N")).AsString();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Has to exist before QCoreApplication::arguments() is called below.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    try {
        // Parsed inside the try, so a wrong argument ends as a message and exit code 1.
        const DemoOptions options = DemoOptions::Parse(QCoreApplication::arguments());
        if (options.Help) {
            out << DemoOptions::Usage() << '\n';
            return 0;
        }
        // Comes before the opening and works from the alias alone, since no connection exists yet.
        SuiteSchema::PrepareDatabaseFile(options.Alias);
        TDatabase database;
        OpenToolDatabase(database, options.Alias);
        DemoLoader::Load(database, options);
        // Counted after Load has returned, so the figures are what the tables hold, not what the
        // options asked for.
        out << "nvdemo: the demo data is in alias \"" << options.Alias
            << "\": " << Rows(database, QStringLiteral("tHtContract")) << " contracts, "
            << Rows(database, QStringLiteral("tHtManaItem")) << " scope items, "
            << Rows(database, QStringLiteral("tHtText")) << " templates, "
            << Rows(database, QStringLiteral("tXtOperator")) << " operators.\n";
        return 0;
    } catch (const Exception& error) {
        err << "nvdemo: " << error.Message << '\n';
    } catch (const std::exception& error) {
        err << "nvdemo: " << error.what() << '\n';
    }
    // Reached only from the handlers; the database object is already destroyed by then.
    return 1;
}
