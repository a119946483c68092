#pragma once
// What the contract document tests share: a test database on one backend with the module's
// dbMain connected to it, and a contract, its supplier, its department and scope items
// written directly.
#include "testkit/BackendDatabase.h"

#include <QObject>
#include <QString>
#include <memory>

class DocumentsTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddContract(const QString& htCode, const QString& htName, const QString& depCode, const QString& supCode,
                     const QString& jyMode, const QString& jsCode);
    void AddSupplier(const QString& supCode, const QString& supName);
    void AddLookup(const QString& table, const QString& codeColumn, const QString& nameColumn, const QString& code,
                   const QString& name);
    void AddScopeItem(const QString& type, const QString& htCode, const QString& code, const QString& remark = {});

private:
    void Run(const QString& statement, const QStringList& values);
    std::unique_ptr<QObject> connectionOwner_;
};
