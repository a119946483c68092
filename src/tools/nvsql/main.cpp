// nvsql: run one statement of the suite's dialect against a database alias.
#include "SqlToolOptions.h"
#include "StatementRunner.h"

#include "text/Exception.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    try {
        const SqlToolOptions options = SqlToolOptions::Parse(QCoreApplication::arguments());
        if (options.Help) {
            out << SqlToolOptions::Usage() << '\n';
            return 0;
        }
        // Read from the environment, which keeps the password off the command line; an unset
        // variable gives an empty string.
        StatementRunner runner(options, qEnvironmentVariable("NIVORAL_DB_PASSWORD"));
        runner.Run(out);
        // Writes out the buffered rows before main reports success.
        out.flush();
        return 0;
    } catch (const Exception& error) {
        // Rows printed before the failure go out first, so the message on stderr follows them.
        out.flush();
        err << "nvsql: " << error.Message << '\n';
    } catch (const std::exception& error) {
        out.flush();
        err << "nvsql: " << error.what() << '\n';
    }
    // Both handlers end here, so a script sees 1 for wrong arguments and for a failed statement
    // alike.
    return 1;
}
