/*
 * Builds a throwaway database server with initdb and pg_ctl and points four environment variables
 * at it for the lifetime of the object. The constructor sets the variables only after the server
 * has started; each earlier failure returns with the reason in error_. The destructor stops the
 * server and restores the variables before the member dir_ removes the files.
 */
#include "PrivateCluster.h"

#include <QFile>
#include <QProcess>

#include <pwd.h>
#include <unistd.h>

namespace {

const char* const Variables[4] = {"NIVORAL_TEST_PG_HOST", "NIVORAL_TEST_PG_PORT", "NIVORAL_TEST_PG_USER",
                                  "NIVORAL_TEST_PG_PASSWORD"};
constexpr int Port = 54329;

bool AsRoot() { return geteuid() == 0; }

}  // namespace

bool PrivateCluster::Available() { return !qEnvironmentVariableIsEmpty("NIVORAL_TEST_PG_BIN"); }

PrivateCluster::PrivateCluster(const QString& password) : bin_(qEnvironmentVariable("NIVORAL_TEST_PG_BIN")) {
    // Saved before the first early return, because the destructor restores all four even after a
    // failed construction. An empty entry means the variable was not set and is to be unset again.
    for (int i = 0; i < 4; ++i)
        if (qEnvironmentVariableIsSet(Variables[i]))
            saved_[i] = qgetenv(Variables[i]);
    if (!dir_.isValid() || bin_.isEmpty()) {
        error_ = QStringLiteral("no temporary directory or no NIVORAL_TEST_PG_BIN");
        return;
    }
    const QString pwfile = dir_.filePath(QStringLiteral("pwfile"));
    {
        // The inner scope closes the file, which flushes the password to disk before initdb reads
        // it.
        QFile file(pwfile);
        if (!file.open(QIODevice::WriteOnly) || file.write(password.toUtf8() + '\n') < 0) {
            error_ = QStringLiteral("cannot write the password file");
            return;
        }
    }
    // PostgreSQL's server programs refuse to run as root. The user postgres must own the
    // directory, which QTemporaryDir opens to its owner only, and be able to read the password
    // file.
    if (AsRoot()) {
        const passwd* postgres = getpwnam("postgres");
        if (!postgres || chown(QFile::encodeName(dir_.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0
            || chown(QFile::encodeName(pwfile).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
            error_ = QStringLiteral("cannot give the cluster directory to the user postgres");
            return;
        }
    }
    if (!run(bin_ + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-U"),
              QStringLiteral("nivoral"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth=scram-sha-256"),
              QStringLiteral("--pwfile=") + pwfile}))
        return;
    QFile::remove(pwfile);
    if (!Start())
        return;
    // libpq takes a host that begins with a slash as the directory of a Unix socket.
    qputenv(Variables[0], QFile::encodeName(dir_.path()));
    qputenv(Variables[1], QByteArray::number(Port));
    qputenv(Variables[2], "nivoral");
    qputenv(Variables[3], password.toUtf8());
}

PrivateCluster::~PrivateCluster() {
    if (running_)
        Stop();
    for (int i = 0; i < 4; ++i) {
        if (saved_[i])
            qputenv(Variables[i], *saved_[i]);
        else
            qunsetenv(Variables[i]);
    }
}

bool PrivateCluster::Start() {
    // With listen_addresses empty no TCP port is opened; the number only names the socket file,
    // .s.PGSQL.54329, so clusters in different directories do not collide.
    running_ = run(bin_ + QStringLiteral("/pg_ctl"),
                   {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                    dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                    QStringLiteral("60"), QStringLiteral("-o"),
                    QStringLiteral("-k %1 -c listen_addresses='' -p %2 -c fsync=off").arg(dir_.path()).arg(Port),
                    QStringLiteral("start")});
    return running_;
}

bool PrivateCluster::Stop() {
    const bool stopped = run(bin_ + QStringLiteral("/pg_ctl"),
                             {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                              QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    // After a failed stop running_ stays true, so the destructor tries once more.
    if (stopped)
        running_ = false;
    return stopped;
}

bool PrivateCluster::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (AsRoot())
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program}
                          + arguments);
    else
        process.start(program, arguments);
    // This limit of 120 seconds exceeds the 60 that Start() gives pg_ctl, so pg_ctl can report its
    // own timeout first.
    const bool finished = process.waitForFinished(120000);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    error_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
    return false;
}
