// The two table scripts make the same suite: the same tables with the same columns, types,
// widths, defaults and keys, the same views and the same added columns. SQLite's columns
// carry a length check where PostgreSQL's types hold the width; the check must say the
// declared width.
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Definitions = std::map<std::string, std::vector<std::string>>;

// Statements end with ";" at the end of a line; lines starting with "--" are comments.
QStringList Statements(const QString& backend, const QString& script) {
    QFile file(QStringLiteral(":/db/%1/%2").arg(backend, script));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QStringList statements;
    QString current;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        current += trimmed + u' ';
        if (trimmed.endsWith(u';')) {
            statements << current.trimmed().chopped(1);
            current.clear();
        }
    }
    EXPECT_TRUE(current.trimmed().isEmpty()) << "a statement without its \";\"";
    return statements;
}

// The parts of a table body, split at the commas outside parentheses.
QStringList Parts(const QString& body) {
    QStringList parts;
    QString current;
    int depth = 0;
    for (QChar c : body) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current.trimmed();
    return parts;
}

// A column as both backends must declare it: SQLite's length check taken off once it is
// found to say the declared width; any other check stays and shows up as a difference.
std::string Column(const QString& definition, const QString& backend) {
    QString column = definition.simplified();
    if (backend == QLatin1String("sqlite")) {
        // A key that the database numbers itself: SQLite's integer key is PostgreSQL's bigserial.
        static const QRegularExpression numbered(QStringLiteral(R"(^(\w+) integer primary key$)"));
        column.replace(numbered, QStringLiteral("\\1 bigserial primary key"));
        static const QRegularExpression declared(QStringLiteral(R"(^(\w+) \w+\((\d+)\))"));
        const auto width = declared.match(column);
        if (width.hasMatch()) {
            const QString check = QStringLiteral(" check (length(%1) <= %2)").arg(width.captured(1), width.captured(2));
            EXPECT_TRUE(column.endsWith(check)) << "SQLite checks the declared width: " << column.toStdString();
            if (column.endsWith(check))
                column.chop(check.size());
        }
    }
    return column.toStdString();
}

struct Schema {
    Definitions tables;
    Definitions views;
    Definitions added;
};

Schema Read(const QString& backend) {
    static const QRegularExpression table(QStringLiteral(R"(^create table if not exists (\w+) \((.*)\)$)"));
    static const QRegularExpression view(
        QStringLiteral(R"(^create (?:or replace )?view (?:if not exists )?(\w+) as (.*)$)"));
    static const QRegularExpression index(QStringLiteral(R"(^create index if not exists \w+ on \w+ )"));
    static const QRegularExpression added(QStringLiteral(R"(^alter table (\w+) add column (.*)$)"));
    Schema schema;
    for (const QString& statement : Statements(backend, QStringLiteral("schema.sql"))) {
        if (const auto m = table.match(statement); m.hasMatch()) {
            std::vector<std::string>& columns = schema.tables[m.captured(1).toStdString()];
            for (const QString& part : Parts(m.captured(2)))
                columns.push_back(Column(part, backend));
        } else if (const auto v = view.match(statement); v.hasMatch()) {
            schema.views[v.captured(1).toStdString()].push_back(v.captured(2).simplified().toStdString());
        } else {
            // Indexes are the backend's own business (PostgreSQL needs some more).
            EXPECT_TRUE(index.match(statement).hasMatch()) << "an unknown statement: " << statement.toStdString();
        }
    }
    for (const QString& statement : Statements(backend, QStringLiteral("upgrade.sql"))) {
        const auto m = added.match(statement);
        EXPECT_TRUE(m.hasMatch()) << "upgrade.sql only adds columns: " << statement.toStdString();
        if (m.hasMatch())
            schema.added[m.captured(1).toStdString()].push_back(Column(m.captured(2), backend));
    }
    return schema;
}

std::vector<std::string> Names(const Definitions& definitions) {
    std::vector<std::string> names;
    for (const auto& [name, parts] : definitions)
        names.push_back(name);
    return names;
}

// Name by name, so that a difference names its table.
void ExpectSame(const Definitions& sqlite, const Definitions& postgres) {
    ASSERT_EQ(Names(sqlite), Names(postgres));
    for (const auto& [name, parts] : sqlite)
        EXPECT_EQ(parts, postgres.at(name)) << name;
}

TEST(SchemaScripts, BothBackendsDefineTheSameSuite) {
    const Schema sqlite = Read(QStringLiteral("sqlite"));
    const Schema postgres = Read(QStringLiteral("postgresql"));
    ASSERT_FALSE(sqlite.tables.empty());
    ExpectSame(sqlite.tables, postgres.tables);
    ExpectSame(sqlite.views, postgres.views);
    ExpectSame(sqlite.added, postgres.added);
}

// An added column is in the table script as well, declared alike, for new databases.
TEST(SchemaScripts, AddedColumnsAreInTheTableScript) {
    for (const char* backend : {"sqlite", "postgresql"}) {
        const Schema schema = Read(QString::fromLatin1(backend));
        for (const auto& [table, columns] : schema.added) {
            ASSERT_TRUE(schema.tables.count(table)) << backend << ": " << table;
            const std::vector<std::string>& declared = schema.tables.at(table);
            for (const std::string& column : columns)
                EXPECT_TRUE(std::find(declared.begin(), declared.end(), column) != declared.end())
                    << backend << ": " << table << ' ' << column;
        }
    }
}

}  // namespace
