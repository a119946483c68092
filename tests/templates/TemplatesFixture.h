#pragma once
// What the template window tests share: a test database on one backend, a login block that
// names it, the module's connections with dbMain connected to it, users with the rights of
// function "Ht01", a message recorder, and the scripted stand-in of the grid-dialog library.
// A list window a test opens into window is freed at the end of the test.
#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"

#include "templates/HtText.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class TemplatesTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The rights user the login block names: "ua" may add, change and delete, "ui" only add,
    // "uu" only change, "ud" only delete, "un" nothing.
    void SignInAs(const QString& rightsUser);
    // A row of tHtText, written directly.
    void AddTemplate(const QString& code, const QString& name, const QString& content = {}, const QString& remark = {});
    void AddRemark(const QString& code, const QString& name);
    // "code|name|remark" of every template, in code order.
    QStringList Templates();
    // The stored text of one template.
    QString ContentOf(const QString& code);
    // "position|content|type" of every operation-log row, in the order written.
    QStringList LogRows();
    // The codes the list window shows, in order; the cursor is left where it was.
    QStringList Listed() const;

    std::optional<MessageRecorder> boxes;
    QPointer<TfrmHtText> window;

private:
    std::optional<LoginBlockFixture> block_;
    std::unique_ptr<QObject> connectionOwner_;
};
