// nvdemo: create the suite's tables in an alias's database and fill them with demo data.
#include "DemoLoader.h"
#include "DemoOptions.h"

#include "SuiteSchema.h"
#include "ToolDatabase.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

#include <QCoreApplication>
#include <QTextStream>

// Returns 0 only after the load has finished, and 1 after a reported exception.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    try {
        // Parsed before anything else, so a bad command line fails before the database is touched.
        const DemoOptions options = DemoOptions::Parse(QCoreApplication::arguments());
        // Runs ahead of OpenToolDatabase, so the file is prepared by the time the connection
        // opens.
        SuiteSchema::PrepareDatabaseFile(options.Alias);
        TDatabase database;
        OpenToolDatabase(database, options.Alias);
        DemoLoader::Load(database, options);
        return 0;
    } catch (const Exception& error) {
        err << "nvdemo: " << error.Message << '\n';
    } catch (const std::exception& error) {
        err << "nvdemo: " << error.what() << '\n';
    }
    return 1;
}
