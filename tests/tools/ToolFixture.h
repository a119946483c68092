#pragma once
// A fresh database per test behind an alias "demo" of a private alias file: an SQLite file
// in a temporary directory, or a uniquely named PostgreSQL database (made with QPSQL and
// dropped at the end) when NIVORAL_TEST_PG_* names a server. PostgreSQL runs also in CI
// (CI=true), where a missing server fails the test. The tools run as child processes.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class ToolTest : public ::testing::TestWithParam<std::string> {
public:
    static std::vector<std::string> Backends();

protected:
    void SetUp() override;
    void TearDown() override;

    QString Backend() const { return QString::fromStdString(GetParam()); }
    QString Password() const { return password_; }
    // The database file of the SQLite alias; empty for a server.
    QString DatabaseFile() const;
    // The server's database of the alias; empty for SQLite.
    QString PgDatabase() const { return pgDatabase_; }
    // Runs build/bin/<program> with the alias file and, unless given, the password in its
    // environment; input is its standard input (closed after it).
    ToolResult Run(const QString& program, const QStringList& arguments, const QString* password = nullptr,
                   const QByteArray& input = {}) const;
    ToolResult Sql(const QStringList& arguments) const { return Run(QStringLiteral("nvsql"), arguments); }
    ToolResult Demo(const QStringList& arguments) const { return Run(QStringLiteral("nvdemo"), arguments); }
    ToolResult Admin(const QStringList& arguments, const QByteArray& input = {}) const {
        return Run(QStringLiteral("nvadmin"),
                   QStringList{QStringLiteral("--alias"), QStringLiteral("demo")} + arguments, nullptr, input);
    }
    // The rows nvsql prints for a select, header first; fails the test when nvsql fails.
    QStringList Lines(const QString& statement) const;

private:
    QTemporaryDir dir_;
    QString password_;
    QString pgDatabase_;
};

#define NV_TOOL_BACKENDS(Suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(ToolTest::Backends()),                               \
                             [](const auto& info) { return info.param; })
