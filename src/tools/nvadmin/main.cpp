// nvadmin: the administrator's tool for an alias's suite database: its tables, checked and
// created without demo rows, and the operators who sign in to the contract program.
#include "AdminCommands.h"
#include "AdminOptions.h"

#include "SuiteSchema.h"
#include "ToolDatabase.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    try {
        const AdminOptions options = AdminOptions::Parse(QCoreApplication::arguments());
        if (options.Help) {
            out << AdminOptions::Usage() << '\n';
            return 0;
        }
        // Only create may make an SQLite alias's database file.
        if (options.Action == AdminOptions::Command::Create)
            SuiteSchema::PrepareDatabaseFile(options.Alias);
        TDatabase database;
        OpenToolDatabase(database, options.Alias);
        const int result = AdminCommands(database, options, out).Run();
        out.flush();
        return result;
    } catch (const Exception& error) {
        out.flush();
        err << "nvadmin: " << error.Message << '\n';
    } catch (const std::exception& error) {
        out.flush();
        err << "nvadmin: " << error.what() << '\n';
    }
    return 1;
}
