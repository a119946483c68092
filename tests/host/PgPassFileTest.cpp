/*
 * Checks PgPassFile::Lookup against small files in libpq's password format,
 * host:port:database:user:password with one entry to a line. Each table row is written to a
 * temporary file that only its owner can read, then looked up with one set of connection values. A
 * separate test varies what the table keeps fixed, the file's permissions and its existence.
 */
#include "PgPassFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* file;
    const char* host;
    // 0 means that no port was given and is looked up as 5432, as the default_port row shows.
    int port;
    const char* database;
    const char* user;
    const char* expected;  // nullptr: no line matches
};
// Names the case where the test is listed, instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PgPassFileTest : public ::testing::TestWithParam<Case> {
protected:
    // Permissions are set explicitly after writing, since those a new file gets depend on the
    // process's umask and a group-readable file would be ignored.
    QString Write(const QByteArray& contents, QFileDevice::Permissions permissions) {
        const QString path = dir.filePath(QStringLiteral("pgpass"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        file.setPermissions(permissions);
        return path;
    }
    QTemporaryDir dir;
};

TEST_P(PgPassFileTest, FindsThePasswordAsLibpqDoes) {
    const Case& c = GetParam();
    const QString path = Write(c.file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString found = PgPassFile::Lookup(path, QString::fromUtf8(c.host), c.port, QString::fromUtf8(c.database),
                                             QString::fromUtf8(c.user));
    // A null string, not merely an empty one, is wanted when nothing matches, which keeps "no
    // entry" apart from an entry with an empty password.
    if (c.expected)
        EXPECT_EQ(found, QString::fromUtf8(c.expected));
    else
        EXPECT_TRUE(found.isNull()) << found.toStdString();
}

// Order decides, not closeness: in first_match_wins the wildcard line beats the exact one below
// it. In the escape row the file holds a\:b\\c, which reads back as a:b\c. The socket directory
// /var/run/postgresql matches a localhost line, while /tmp/pg is matched by its own path. A line
// with too few fields is passed over and the search goes on.
const Case kCases[] = {
    {"exact", "db1:5432:suite:nivoral:secret\n", "db1", 5432, "suite", "nivoral", "secret"},
    {"wildcards", "*:*:*:nivoral:any\n", "db9", 6000, "other", "nivoral", "any"},
    {"first_match_wins", "db1:*:*:*:first\ndb1:5432:suite:nivoral:second\n", "db1", 5432, "suite", "nivoral", "first"},
    {"later_line_when_the_first_differs", "db2:*:*:*:x\ndb1:*:*:*:y\n", "db1", 5432, "suite", "nivoral", "y"},
    {"default_port", "db1:5432:*:*:p5432\n", "db1", 0, "suite", "nivoral", "p5432"},
    {"other_port_no_match", "db1:5433:*:*:p\n", "db1", 5432, "suite", "nivoral", nullptr},
    {"socket_default_is_localhost", "localhost:*:*:*:local\n", "/var/run/postgresql", 0, "suite", "u", "local"},
    {"empty_host_is_localhost", "localhost:*:*:*:local\n", "", 0, "suite", "u", "local"},
    {"socket_dir_by_path", "/tmp/pg:54329:*:*:sock\n", "/tmp/pg", 54329, "suite", "u", "sock"},
    {"escaped_colon_and_backslash", "db1:*:*:*:a\\:b\\\\c\n", "db1", 1, "d", "u", "a:b\\c"},
    {"colon_in_host_escaped", "h\\:x:*:*:*:esc\n", "h:x", 1, "d", "u", "esc"},
    {"comments_and_blank_lines", "# db1:*:*:*:no\n\ndb1:*:*:*:yes\n", "db1", 1, "d", "u", "yes"},
    {"short_line_skipped", "db1:*:*\ndb1:*:*:*:ok\n", "db1", 1, "d", "u", "ok"},
    {"crlf", "db1:*:*:*:win\r\n", "db1", 1, "d", "u", "win"},
    {"other_user", "db1:*:*:alice:p\n", "db1", 1, "d", "bob", nullptr},
};

// The case name becomes part of the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, PgPassFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The file and the query stay the same while the group's read permission is taken away, so that
// permission alone explains the first null result.
TEST(PgPassFileAccessTest, AFileOthersMayReadIsIgnoredAndAMissingOneGivesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pgpass"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*:*:*:*:open\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(PgPassFile::Lookup(path, QStringLiteral("h"), 1, QStringLiteral("d"), QStringLiteral("u")).isNull());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(PgPassFile::Lookup(path, QStringLiteral("h"), 1, QStringLiteral("d"), QStringLiteral("u")),
              QStringLiteral("open"));
    EXPECT_TRUE(PgPassFile::Lookup(dir.filePath(QStringLiteral("none")), QStringLiteral("h"), 1, QStringLiteral("d"),
                                   QStringLiteral("u"))
                    .isNull());
}

}  // namespace
