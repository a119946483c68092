/*
 * Runs a HostSession through its whole life against a SQLite database and checks the traces it
 * leaves outside itself. Constructing a session writes the login block, shows the main frame and
 * logs the sign-in; the module is then looked at after events have run. Destroying the session
 * logs the sign-out, removes the block and clears the main form. Other tests cover a module file
 * that is not there, a login value too long for the block, and the backend text shown in the
 * status bar.
 */
#include "HostSession.h"
#include "MainFrame.h"
#include "ModuleLoader.h"

#include "db/TQuery.h"
#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"
#include "text/Exception.h"
#include "win/Application.h"
#include "win/LoginBlockLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The application object outlives each test, while the members are rebuilt for each one. The
// database is optional so that it can be created in SetUp, where an exception becomes a readable
// failure. Members are destroyed in reverse order, so the database goes before the block fixture.
class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            db.emplace(QStringLiteral("sqlite"));
        } catch (const Exception& e) {
            FAIL() << e.what();
        }
        // The values differ from one another, so a field written to the wrong place in the block
        // shows up: 0003 is the operator code, R03 the code used for rights.
        login = {db->AliasName(),        QStringLiteral("pw"),  QStringLiteral("0003"),
                 QStringLiteral("王芳"), QStringLiteral("R03"), QStringLiteral("拼音")};
    }
    void TearDown() override {
        // The connections the module made belong to the application object.
        for (TDatabase* d : app->findChildren<TDatabase*>(Qt::FindDirectChildrenOnly))
            delete d;
    }
    // The session's rows in the operation log, in the order they were written.
    QStringList SignInRows() {
        return db->Column(QStringLiteral("select UserCode+'|'+UserName+'|'+SysType+'|'+LogType+'|'+LogContent "
                                         "from tXtSysLog where LogPosition='系统登录' order by rowid"));
    }
    // Decodes the field from the block's raw bytes, so the tests see what another reader of the
    // block would see.
    QString Field(LoginBlockLayout::Field field) const {
        return LoginBlockLayout::ReadField(block.Contents().constData(), field);
    }

    TApplication* const app = Application();
    MessageRecorder boxes;
    LoginBlockFixture block;
    std::optional<BackendDatabase> db;
    HostLogin login;
};

TEST_F(HostSessionTest, WritesTheBlockLoadsTheModuleAndReleasesTheBlockAtTheEnd) {
    {
        // The inner scope ends the session early, so that the effects of its destructor can be
        // checked while the database and block fixtures still exist.
        HostSession session(*app, login);
        ASSERT_EQ(block.Contents().size(), LoginBlockLayout::Size);
        EXPECT_EQ(Field(LoginBlockLayout::DbAlias), db->AliasName());
        EXPECT_EQ(Field(LoginBlockLayout::DbPassword), QStringLiteral("pw"));
        EXPECT_EQ(Field(LoginBlockLayout::OperatorCode), QStringLiteral("0003"));
        EXPECT_EQ(Field(LoginBlockLayout::OperatorName), QStringLiteral("王芳"));
        EXPECT_EQ(Field(LoginBlockLayout::RightsUserCode), QStringLiteral("R03"));
        EXPECT_EQ(Field(LoginBlockLayout::InputMethodName), QStringLiteral("拼音"));
        EXPECT_EQ(app->MainForm(), &session.Frame());
        EXPECT_TRUE(session.Frame().isVisible());
        EXPECT_TRUE(HostSession::BackendText(db->AliasName()).startsWith(QStringLiteral("SQLite ")));
        EXPECT_EQ(session.Frame().SessionText(), QStringLiteral("操作员：0003 王芳  数据库：%1  %2")
                                                     .arg(db->AliasName(), HostSession::BackendText(db->AliasName())));

        // Lets the work queued during construction run; the state of the module is examined only
        // after this.
        QCoreApplication::processEvents();
        ASSERT_TRUE(session.Frame().Module()->Loaded()) << boxes.Texts().join(u'\n').toStdString();
        EXPECT_TRUE(session.Frame().ScopeAction()->isEnabled());
        EXPECT_TRUE(session.Open(HostOptions::Window::Scope));
        EXPECT_EQ(session.Frame().MdiArea()->subWindowList().size(), 1);
        auto* items = session.Frame().findChild<TQuery*>(QStringLiteral("qryManaItem"));
        ASSERT_NE(items, nullptr);
        // Opening the window does not run its query; the refresh does.
        EXPECT_FALSE(items->Active());
        EXPECT_TRUE(session.RefreshActiveWindow());
        EXPECT_TRUE(items->Active());
        EXPECT_EQ(SignInRows(), QStringList{QStringLiteral("0003|王芳|HT|P|登录。")});
        // The module's connections name the operator to a server.
        EXPECT_EQ(qEnvironmentVariable("PGAPPNAME"), QStringLiteral("nivoral 0003"));

        // The second window joins the first, and being the active one it receives the code and the
        // refresh that follow.
        EXPECT_TRUE(session.Open(HostOptions::Window::ManaQuery));
        EXPECT_EQ(session.Frame().MdiArea()->subWindowList().size(), 2);
        // The code has to be set before the refresh, since the lookup lists by it.
        session.SetActiveWindowCode(QStringLiteral("01"));
        auto* cover = session.Frame().findChild<TQuery*>(QStringLiteral("qryCover"));
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(session.RefreshActiveWindow());
        EXPECT_TRUE(cover->Active()) << "the lookup lists what covers the code it was given";
    }
    EXPECT_FALSE(QFile::exists(block.FilePath())) << "the section the host made goes with it";
    // The sign-in row was there while the session lived; the second row appears only once it has
    // been destroyed.
    EXPECT_EQ(SignInRows(),
              (QStringList{QStringLiteral("0003|王芳|HT|P|登录。"), QStringLiteral("0003|王芳|HT|P|退出登录。")}));
    EXPECT_EQ(app->MainForm(), nullptr);
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

TEST_F(HostSessionTest, AMissingModuleFileIsShownAndTheFrameStaysUsable) {
    const QString missing = db->TempPath() + QStringLiteral("/Varnook.dll");
    // The third argument names the module file to load, here a path in the temporary directory
    // where no such file exists.
    HostSession session(*app, login, missing);
    QCoreApplication::processEvents();
    EXPECT_FALSE(session.Frame().Module()->Loaded());
    // A failed load produces one message and no exception, and the session goes on without its
    // module.
    ASSERT_EQ(boxes.Messages().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("无法加载合同模块“%1”：").arg(missing)))
        << boxes.Last().text.toStdString();
    EXPECT_FALSE(session.Open(HostOptions::Window::Templates));
    EXPECT_FALSE(session.Frame().TemplateAction()->isEnabled());
    // A plain widget takes the place of a module window, so closing all windows can be tried
    // without the module.
    auto* child = session.Frame().MdiArea()->addSubWindow(new QWidget);
    child->show();
    session.Frame().findChild<QAction*>(QStringLiteral("actCloseAll"))->trigger();
    // A closed subwindow may be deleted through a deferred event, which processEvents does not
    // reliably deliver here; sending that event type explicitly empties the list before it is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(session.Frame().MdiArea()->subWindowList().isEmpty());
}

TEST_F(HostSessionTest, AValueThatDoesNotFitTheBlockLeavesNoBlock) {
    // Eleven characters are more than the block's password field takes.
    login.dbPassword = QStringLiteral("12345678901");
    // A constructor that throws gets no destructor call, so the session's normal clean-up cannot
    // be what leaves the block absent.
    EXPECT_THROW(HostSession(*app, login), Exception);
    EXPECT_FALSE(QFile::exists(block.FilePath()));
}

TEST(HostSessionBackendTest, TheStatusBarNamesTheBackend) {
    LoginBlockFixture block;
    BackendDatabase db(QStringLiteral("sqlite"), false);
    db.AddAlias(QStringLiteral("LITE"), {{QStringLiteral("driver"), QStringLiteral("sqlite")},
                                         {QStringLiteral("database"), QStringLiteral("/data/shop.db")}});
    db.AddAlias(QStringLiteral("SHOP"), {{QStringLiteral("driver"), QStringLiteral("postgresql")},
                                         {QStringLiteral("host"), QStringLiteral("db1")},
                                         {QStringLiteral("port"), QStringLiteral("5433")},
                                         {QStringLiteral("database"), QStringLiteral("suite")},
                                         {QStringLiteral("user"), QStringLiteral("nivoral")}});
    // For SQLite only the file name is shown, so "/data/shop.db" becomes "shop.db"; for PostgreSQL
    // it is user@host:port/database. An unknown alias gives an empty text.
    EXPECT_EQ(HostSession::BackendText(QStringLiteral("LITE")), QStringLiteral("SQLite shop.db"));
    EXPECT_EQ(HostSession::BackendText(QStringLiteral("SHOP")), QStringLiteral("PostgreSQL nivoral@db1:5433/suite"));
    EXPECT_EQ(HostSession::BackendText(QStringLiteral("NONE")), QString());
}

}  // namespace
