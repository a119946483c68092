// nvload: many clerks at once on one database.
//   nvload --alias NAME [--sessions 50] [--seconds 600] [--contracts 8]
// Each session is a process of its own (nvload --clerk I ...) with the module's connection;
// the password of the alias comes from NIVORAL_DB_PASSWORD. It exits non-zero when a row is
// not accounted for, a refusal told nothing, or a session or connection outlived the run.
#include "LoadAccounts.h"
#include "LoadPlan.h"
#include "LoadReport.h"
#include "LoadSession.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "services/DbConnections.h"
#include "text/Exception.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

// Raises when the file cannot be opened. Content that is not a JSON object gives an empty one,
// without an error.
QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("无法读取 %1：%2").arg(path, file.errorString()));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The flush is checked along with the write, because QFile buffers and a full disk may show only
// there.
void WriteJson(const QString& path, const QJsonObject& json) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(json).toJson(QJsonDocument::Compact)) < 0
        || !file.flush())
        throw Exception(QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()));
}

// The other sessions on the server's database, once every session has ended; -1 where the
// backend has no sessions to count.
int OtherConnections() {
    if (dbMain()->DriverName() != QLatin1String("postgresql"))
        return -1;
    TQuery query;
    query.SetDatabaseName(dbMain()->DatabaseName());
    // Counts each other backend on this database, not just the sessions of the run. An unrelated
    // client connected at the end would be reported as a fault too, so the run needs the database
    // to itself.
    query.SQL() = {QStringLiteral("select count(*) N from pg_stat_activity"),
                   QStringLiteral("  where datname = current_database() and pid <> pg_backend_pid()")};
    // A closed socket reaches the server's statistics a moment later.
    for (QDeadlineTimer settle(5000);; QThread::msleep(100)) {
        // The query is opened afresh in each pass, about every 100 ms for up to 5 seconds. The
        // loop ends early at 0, otherwise with the last count.
        query.Open();
        const int count = query.FieldByName(QStringLiteral("N")).AsInteger();
        query.Close();
        if (count == 0 || settle.hasExpired())
            return count;
    }
}

// Runs the parent's side: plan and first snapshot, then the clerks, then the second snapshot and
// the account. The order is fixed, as the snapshots have to enclose everything the clerks write.
// Returns 0 without faults and 1 with any.
int RunSessions(const QString& alias, int sessions, int seconds, int contracts) {
    const LoadPlan plan = LoadPlan::Make(sessions, seconds, contracts);
    const LoadRows before = ReadLoadRows(plan);
    // Holds the plan and the session records, and is deleted with its files when the function
    // returns; by then the records have been read.
    QTemporaryDir dir;
    WriteJson(dir.filePath(QStringLiteral("plan.json")), plan.ToJson());
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer timer;
    timer.start();
    for (int session = 0; session < sessions; ++session) {
        auto process = std::make_unique<QProcess>();
        // A clerk's error messages appear directly on the parent's stderr.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The clerk inherits the parent's environment and with it the password, which therefore
        // does not appear among the arguments.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Marks the child as a clerk, so that main refuses to go on if the --clerk argument is
        // lost. Without the mark such a child would start a whole run of its own, and its children
        // likewise.
        environment.insert(QStringLiteral("NVLOAD_CLERK"), QString::number(session));
        process->setProcessEnvironment(environment);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--alias"), alias, QStringLiteral("--clerk"), QString::number(session),
                        QStringLiteral("--plan"), dir.filePath(QStringLiteral("plan.json")), QStringLiteral("--out"),
                        dir.filePath(QStringLiteral("session-%1.json").arg(session))});
        processes.push_back(std::move(process));
    }
    QStringList faults;
    std::vector<LoadRecord> records;
    for (int session = 0; session < sessions; ++session) {
        QProcess& process = *processes[std::size_t(session)];
        // The allowance is the length of the run plus 300 seconds, 900000 ms for the default 600.
        // The processes are awaited in turn, so a later one has usually had more time than that.
        if (!process.waitForFinished((seconds + 300) * 1000)) {
            process.kill();
            process.waitForFinished();
        }
        // A killed clerk lands here as well, since its exit is not a normal one.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            faults << QStringLiteral("session %1 ended abnormally (%2)").arg(session).arg(process.exitCode());
            // Its record is left out, so rows it did write are likely to appear as further faults
            // in the account.
            continue;
        }
        records.push_back(LoadRecord::FromJson(ReadJson(dir.filePath(QStringLiteral("session-%1.json").arg(session)))));
    }
    // Measured until the last clerk has ended, so starting and connecting count in the rate per
    // second.
    const double elapsed = double(timer.elapsed()) / 1000.0;
    // Read once no clerk is running any more; an earlier snapshot could miss writes that the
    // records already contain.
    const LoadRows after = ReadLoadRows(plan);
    const LoadAccount account = AccountFor(plan, before, after, records);
    faults += account.Faults;
    const int connections = OtherConnections();
    // The -1 of a backend without a count is no fault, and the summary below says so in words.
    if (connections > 0)
        faults << QStringLiteral("%1 connections still open after the sessions ended").arg(connections);

    std::fputs(LoadReport(records, elapsed).toUtf8().constData(), stdout);
    std::printf("\n%d rows of %lld contracts accounted for; %lld rows before, %lld after; other connections at "
                "the end: %s\n",
                account.RowsChecked, qlonglong(plan.Contracts.size()), qlonglong(before.size()),
                qlonglong(after.size()),
                connections < 0 ? "(none on this backend)" : qPrintable(QString::number(connections)));
    // At most 50 faults are printed, while the last line and the exit code go by the full number.
    for (const QString& fault : faults.mid(0, 50))
        std::printf("FAULT %s\n", qPrintable(fault));
    std::printf("%s\n", faults.isEmpty() ? "every row accounted for, every refusal told"
                                         : qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    return faults.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Lets the program run without a display. It must be set before QApplication is constructed,
    // which loads the platform plugin; a value the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption alias(QStringLiteral("alias"), QStringLiteral("the database's alias"),
                                   QStringLiteral("NAME"));
    const QCommandLineOption sessions(QStringLiteral("sessions"), QStringLiteral("sessions at once (50)"),
                                      QStringLiteral("N"), QStringLiteral("50"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("length of the run (600)"),
                                     QStringLiteral("S"), QStringLiteral("600"));
    const QCommandLineOption contracts(QStringLiteral("contracts"), QStringLiteral("contracts all sessions share (8)"),
                                       QStringLiteral("N"), QStringLiteral("8"));
    // Not "session": QApplication takes -session for the desktop's session manager.
    const QCommandLineOption session(QStringLiteral("clerk"), QStringLiteral("(internal) run one session"),
                                     QStringLiteral("I"));
    const QCommandLineOption plan(QStringLiteral("plan"), QStringLiteral("(internal) the run's plan"),
                                  QStringLiteral("FILE"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("(internal) the session's record"),
                                 QStringLiteral("FILE"));
    parser.addOptions({alias, sessions, seconds, contracts, session, plan, out});
    parser.addHelpOption();
    parser.process(app);
    if (!parser.isSet(alias)) {
        std::fputs("nvload: --alias NAME is needed\n", stderr);
        // 2 stands for wrong arguments, 1 for a run that failed or found faults.
        return 2;
    }
    // A session never starts sessions of its own, whatever its arguments say.
    if (!parser.isSet(session) && !qEnvironmentVariableIsEmpty("NVLOAD_CLERK")) {
        std::fputs("nvload: a session was started without its number\n", stderr);
        return 2;
    }
    try {
        // Declared inside the try block, so it is destroyed before app.
        QObject owner;
        CreateDbConnections(&owner);
        // Parent and clerk both connect here, each in its own process, before the paths part; the
        // plan, the snapshots and the steps all go through dbMain.
        ConnectDatabase(*dbMain(), parser.value(alias), qEnvironmentVariable("NIVORAL_DB_PASSWORD"));
        if (parser.isSet(session)) {
            // LoadSession keeps a reference to the plan, so this object has to outlive the clerk.
            const LoadPlan shared = LoadPlan::FromJson(ReadJson(parser.value(plan)));
            LoadSession clerk(shared, parser.value(session).toInt());
            // The record is written in one go after the run. Exit code 0 thus tells the parent
            // that the file is there to be read.
            WriteJson(parser.value(out), clerk.Run().ToJson());
            return 0;
        }
        return RunSessions(parser.value(alias), parser.value(sessions).toInt(), parser.value(seconds).toInt(),
                           parser.value(contracts).toInt());
    } catch (const Exception& e) {
        // In a clerk this text reaches the parent's stderr, and the exit code 1 makes the parent
        // count the session as ended abnormally.
        std::fprintf(stderr, "nvload: %s\n", qPrintable(e.Message));
        return 1;
    }
}
