/*
 * Gives each test a database of its own and runs the tools against it. SetUp writes the alias file
 * and, for PostgreSQL, creates the database; Run then passes the file's path and the password to a
 * child process through its environment, and TearDown drops the server database. A derived SetUp
 * must call this one before it starts a tool.
 */
#include "ToolFixture.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// The host alone decides, and a variable that is set but empty counts as not configured.
bool PostgresConfigured() { return !qEnvironmentVariableIsEmpty("NIVORAL_TEST_PG_HOST"); }

// Runs one statement on the server's maintenance database; empty on success, else the error.
QString OnServer(const QString& statement) {
    const QString name = QStringLiteral("tools-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    {
        // The inner block destroys db and query before removeDatabase, which otherwise warns that
        // the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(qEnvironmentVariable("NIVORAL_TEST_PG_HOST"));
        db.setPort(qEnvironmentVariable("NIVORAL_TEST_PG_PORT", QStringLiteral("5432")).toInt());
        db.setUserName(qEnvironmentVariable("NIVORAL_TEST_PG_USER"));
        db.setPassword(qEnvironmentVariable("NIVORAL_TEST_PG_PASSWORD"));
        // The session cannot be in the database it creates or drops, so it connects to this one.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(statement))
                error = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

}  // namespace

std::vector<std::string> ToolTest::Backends() {
    std::vector<std::string> names{"sqlite"};
    // With CI=true and no host the list still holds postgresql, so its tests fail in SetUp instead
    // of silently disappearing.
    if (PostgresConfigured() || qEnvironmentVariable("CI") == QLatin1String("true"))
        names.push_back("postgresql");
    return names;
}

void ToolTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // The file is flushed and closed when SetUp returns, before a derived SetUp starts a tool that
    // reads it.
    QFile aliases(dir_.filePath(QStringLiteral("aliases.ini")));
    ASSERT_TRUE(aliases.open(QIODevice::WriteOnly));
    if (Backend() == QLatin1String("sqlite")) {
        aliases.write("[demo]\ndriver=sqlite\ndatabase=" + dir_.filePath(QStringLiteral("demo.db")).toUtf8() + "\n");
        return;
    }
    ASSERT_TRUE(PostgresConfigured()) << "CI=true but no PostgreSQL server is configured (NIVORAL_TEST_PG_HOST)";
    // Id128 has no braces or hyphens, so the name needs no quotes in SQL. It is set before the
    // create, so TearDown also runs its drop after a failed one, which \"if exists\" allows for.
    pgDatabase_ = QStringLiteral("tools_") + QUuid::createUuid().toString(QUuid::Id128);
    const QString error = OnServer(QStringLiteral("create database ") + pgDatabase_);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    password_ = qEnvironmentVariable("NIVORAL_TEST_PG_PASSWORD");
    aliases.write(QStringLiteral("[demo]\ndriver=postgresql\nhost=%1\nport=%2\ndatabase=%3\nuser=%4\n")
                      .arg(qEnvironmentVariable("NIVORAL_TEST_PG_HOST"),
                           qEnvironmentVariable("NIVORAL_TEST_PG_PORT", QStringLiteral("5432")), pgDatabase_,
                           qEnvironmentVariable("NIVORAL_TEST_PG_USER"))
                      .toUtf8());
}

void ToolTest::TearDown() {
    // Force ends sessions still connected to the database, which would otherwise block the drop.
    if (!pgDatabase_.isEmpty())
        OnServer(QStringLiteral("drop database if exists %1 with (force)").arg(pgDatabase_));
}

QString ToolTest::DatabaseFile() const {
    return Backend() == QLatin1String("sqlite") ? dir_.filePath(QStringLiteral("demo.db")) : QString();
}

QProcessEnvironment ToolTest::Environment(const QString* password) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NIVORAL_ALIASES"), dir_.filePath(QStringLiteral("aliases.ini")));
    // Null means the fixture's password, which stays empty for SQLite; a pointer to an empty
    // string passes that empty string.
    environment.insert(QStringLiteral("NIVORAL_DB_PASSWORD"), password ? *password : password_);
    return environment;
}

ToolResult ToolTest::Run(const QString& program, const QStringList& arguments, const QString* password,
                         const QByteArray& input) const {
    QProcess process;
    process.setProcessEnvironment(Environment(password));
    process.start(QStringLiteral(NV_TOOLS_BIN_DIR "/") + program, arguments);
    process.write(input);
    // Closing the channel gives the tool end of file, so one that reads standard input does not
    // wait for more.
    process.closeWriteChannel();
    ToolResult result;
    // The limit is 300,000 ms, five minutes. A tool that cannot start, hangs or crashes leaves
    // exitCode at -1, distinct from the 0 and 1 the tools return.
    if (!process.waitForFinished(300'000) || process.exitStatus() != QProcess::NormalExit) {
        result.err = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QStringList ToolTest::Lines(const QString& statement) const {
    const ToolResult result = Sql({QStringLiteral("--alias"), QStringLiteral("demo"), statement});
    EXPECT_EQ(result.exitCode, 0) << statement.toStdString() << ": " << result.err.toStdString();
    // Output \"a\\nb\\n\" splits into a, b and an empty string, and only that last one is dropped.
    // Empty output gives an empty list.
    QStringList lines = result.out.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}
