#pragma once
// A fresh database per test on one backend, reached through the data layer: an SQLite file in a temporary directory, or
// a PostgreSQL database with a unique name (dropped at the end); an alias file of its own that NIVORAL_ALIASES points
// at; the suite's schema loaded from the resources; and a connected TDatabase whose DatabaseName and AliasName are the
// alias.
//
// Use BackendTest as the fixture of a parameterised suite and NV_INSTANTIATE_BACKENDS(Suite).
#include "Backend.h"

#include "db/TDatabase.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class BackendDatabase final {
public:
    // Raises Exception (with the cause) when the database cannot be made.
    explicit BackendDatabase(const QString& backend, bool loadSchema = true);
    ~BackendDatabase();
    BackendDatabase(const BackendDatabase&) = delete;
    BackendDatabase& operator=(const BackendDatabase&) = delete;

    const QString& BackendName() const { return backend_; }
    const QString& AliasName() const { return alias_; }
    // The password a connection to the alias needs (empty for SQLite).
    const QString& Password() const { return password_; }
    // Connected, owned by this object.
    TDatabase& Database() { return *database_; }
    const QString& AliasFilePath() const { return aliasFile_; }
    QString TempPath() const { return dir_.path(); }

    // Runs one statement in the suite's dialect on Database(); returns the rows it changed.
    int Exec(const QString& tsql);
    // Runs one select in the suite's dialect; the first column of every row.
    QStringList Column(const QString& tsql);
    // Adds an alias entry (keys and values as in the alias file) to this test's alias file.
    void AddAlias(const QString& name, const QList<QPair<QString, QString>>& entries);
    // A second connection to the same database, for tests that act as another user.
    std::unique_ptr<TDatabase> Connect(const QString& databaseName);

private:
    QString backend_;
    QString alias_;
    QString password_;
    QString pgDatabase_;
    QTemporaryDir dir_;
    QString aliasFile_;
    QByteArray previousAliases_;
    std::unique_ptr<TDatabase> database_;
};

class BackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override { db_.reset(); }
    BackendDatabase& Db() { return *db_; }
    QString BackendName() const { return QString::fromStdString(GetParam()); }
    // Suites that only need a connection and their own tables may turn the schema off.
    virtual bool LoadSchema() const { return true; }

private:
    std::unique_ptr<BackendDatabase> db_;
};
