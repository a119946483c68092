// Opening a database through the alias file, and what a failed open tells the user.
#include "testkit/BackendDatabase.h"

#include "db/DbAlias.h"
#include "db/TQuery.h"
#include "text/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Runs its tests against the backend named by the test parameter. OpenError turns the outcome of
// an attempted open into a text, so that a test can look for what it must and must not contain.
class AliasTest : public BackendTest {
protected:
    // No test of this fixture reads a table: the only query is a plain select 1, and it is meant
    // to fail.
    bool LoadSchema() const override { return false; }

    // The error text of opening `alias` with `password`; empty when it opened.
    QString OpenError(const QString& alias, const QString& password) {
        // A new database object per call, dropped on return, so no attempt leaves a connection or
        // a parameter to the next one.
        TDatabase database;
        database.SetAliasName(alias);
        database.SetDatabaseName(QStringLiteral("other"));
        database.SetLoginPrompt(false);
        database.SetParamValue(QStringLiteral("Password"), password);
        try {
            database.SetConnected(true);
        } catch (const EDatabaseError& error) {
            EXPECT_FALSE(database.Connected());
            return error.Message;
        }
        // An open that succeeds by mistake is caught by the caller too: the empty text contains no
        // alias name.
        return {};
    }
};

TEST_P(AliasTest, TheFixtureDatabaseIsConnectedAndFoundByName) {
    EXPECT_TRUE(Db().Database().Connected());
    EXPECT_EQ(Db().Database().DriverName(), BackendName());
    // The upper-case name has to find the very same object, so names match without regard to case;
    // PASSWORD below tests the same for parameter names.
    EXPECT_EQ(TDatabase::Find(Db().AliasName().toUpper()), &Db().Database());
    EXPECT_EQ(TDatabase::Find(QStringLiteral("no such database")), nullptr);
    EXPECT_EQ(Db().Database().ParamValue(QStringLiteral("PASSWORD")), Db().Password());
}

TEST_P(AliasTest, FailuresNameTheAliasAndTheCauseButNeverThePassword) {
    const QString secret = QStringLiteral("Zq7secretX");
    struct Case {
        QString alias;
        QString cause;
    };
    std::vector<Case> cases{{QStringLiteral("NoSuchAlias"), QStringLiteral("中没有它")}};
    if (BackendName() == QLatin1String("sqlite")) {
        // The folder none does not exist, so SQLite could not create the file there either.
        Db().AddAlias(QStringLiteral("Gone"),
                      {{QStringLiteral("driver"), QStringLiteral("sqlite")},
                       {QStringLiteral("database"), Db().TempPath() + QStringLiteral("/none/x.db")}});
        cases.push_back({QStringLiteral("Gone"), QStringLiteral("不存在")});
    } else {
        const QString host = qEnvironmentVariable("NIVORAL_TEST_PG_HOST");
        // The alias gives a user but no password, so the one passed to OpenError is what the
        // server refuses. The case needs a server that demands a password from this user.
        Db().AddAlias(QStringLiteral("WrongPassword"),
                      {{QStringLiteral("driver"), QStringLiteral("postgresql")},
                       {QStringLiteral("host"), host},
                       {QStringLiteral("port"), qEnvironmentVariable("NIVORAL_TEST_PG_PORT")},
                       {QStringLiteral("database"), QStringLiteral("postgres")},
                       {QStringLiteral("user"), qEnvironmentVariable("NIVORAL_TEST_PG_USER")}});
        cases.push_back({QStringLiteral("WrongPassword"), QStringLiteral("password authentication failed")});
        // libpq takes a host that is an absolute path as the folder of a Unix socket. No server
        // has put its socket there, so the open fails at once without any network.
        Db().AddAlias(QStringLiteral("Unreachable"), {{QStringLiteral("driver"), QStringLiteral("postgresql")},
                                                      {QStringLiteral("host"), Db().TempPath()},
                                                      {QStringLiteral("port"), QStringLiteral("1")},
                                                      {QStringLiteral("database"), QStringLiteral("postgres")},
                                                      {QStringLiteral("user"), QStringLiteral("nobody")}});
        cases.push_back({QStringLiteral("Unreachable"), QStringLiteral("No such file or directory")});
    }
    for (const Case& c : cases) {
        const QString message = OpenError(c.alias, secret);
        SCOPED_TRACE(message.toStdString());
        EXPECT_TRUE(message.contains(c.alias)) << c.alias.toStdString();
        EXPECT_TRUE(message.contains(c.cause, Qt::CaseInsensitive)) << c.cause.toStdString();
        EXPECT_FALSE(message.contains(secret));
    }
}

TEST_P(AliasTest, AQueryOnAnUnknownDatabaseNameRaises) {
    TQuery query;
    query.SetDatabaseName(QStringLiteral("nowhere"));
    query.SQL().append(QStringLiteral("select 1 as One"));
    EXPECT_THROW(query.Open(), EDatabaseError);
    EXPECT_FALSE(query.Active());
}

NV_INSTANTIATE_BACKENDS(AliasTest);

// Reading a FIFO or a device named as the alias file would wait for a writer forever.
TEST(AliasFileTest, AnAliasFileThatIsNoRegularFileIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // The variable belongs to the whole process, so it is put back at the end for the tests that
    // follow.
    const QByteArray previous = qgetenv("NIVORAL_ALIASES");
    for (const QString& path : {fifo, folder}) {
        SCOPED_TRACE(path.toStdString());
        qputenv("NIVORAL_ALIASES", QFile::encodeName(path));
        EXPECT_FALSE(DbAlias::FileReadable());
        try {
            DbAlias::Lookup(QStringLiteral("DEMO"));
            ADD_FAILURE() << "no error raised";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("别名文件“%1”不是普通文件，无法读取").arg(path));
        }
    }
    qputenv("NIVORAL_ALIASES", previous);
}

// A port is a number from 1 to 65535 or not given at all; anything else would connect to the
// default port instead, and is refused with the file and the line that wrote it.
TEST(AliasFileTest, APortThatIsNoPortIsRefusedWithTheFileAndTheLine) {
    QTemporaryDir dir;
    // A sign or trailing text is refused (+5432, 5432x), 99999999999 does not fit a 32-bit int,
    // and QSettings reads 1,2 as a list. Blanks around 65535 are dropped; an empty port counts as
    // not given and yields 0.
    const struct {
        const char* port;
        int line;  // 0: the alias is taken with this port
        int taken;
    } cases[] = {
        {"abc", 4, 0},   {"0", 4, 0},           {"65536", 4, 0}, {"-1", 4, 0},      {"5432x", 4, 0},
        {"+5432", 4, 0}, {"99999999999", 4, 0}, {"1,2", 4, 0},   {"5433", 0, 5433}, {" 65535 ", 0, 65535},
        {"", 0, 0},
    };
    const QByteArray previous = qgetenv("NIVORAL_ALIASES");
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // A file of its own each time: QSettings keeps what it read of a path.
        const QString path = dir.filePath(QStringLiteral("aliases%1.ini").arg(++number));
        qputenv("NIVORAL_ALIASES", QFile::encodeName(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Other]\nport=abc\n[Shop]\nport=") + c.port
                   + "\ndriver=postgresql\nhost=localhost\ndatabase=shop\n");
        file.close();
        try {
            // Looked up as shop though the section is Shop: case does not matter, and the error
            // below quotes the spelling of the file.
            const DbAlias alias = DbAlias::Lookup(QStringLiteral("shop"));
            EXPECT_EQ(c.line, 0) << "taken";
            EXPECT_EQ(alias.Port, c.taken);
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message,
                      QStringLiteral("数据库别名“Shop”的端口“%1”不是 1 到 65535 之间的数字：别名文件 %2 第 %3 行")
                          .arg(QString::fromLatin1(c.port).trimmed(), path)
                          .arg(c.line));
        }
    }
    qputenv("NIVORAL_ALIASES", previous);
}

}  // namespace
