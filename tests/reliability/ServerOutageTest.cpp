// The database server goes away while the windows are open and comes back: on a private
// PostgreSQL cluster of the test's own, whose password the test knows, so that it can also
// look for that password in everything a failure leaves behind.
#include "Peer.h"
#include "PrivateCluster.h"
#include "ReliabilityFixture.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/ScopedCurrentDir.h"

#include "db/TQuery.h"
#include "templates/HtText.h"
#include "templates/HtTextSet.h"
#include "text/Gbk.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TDBEdit.h"
#include "vcl/TEdit.h"
#include "vcl/TMemo.h"
#include "win/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Ten GBK bytes, as the login block holds at most, with quote, percent and underscore.
const QString Password = QStringLiteral("Q'%_秘钥7z");
// It takes as many GBK bytes as Password and has the same kinds of characters, so a login block
// filled with it differs in value only, not in shape.
const QString WrongPassword = QStringLiteral("W'%_错钥8y");

// Each test gets its own cluster, stops and starts it halfway through, and works on through
// windows that were opened before the stop. The base fixture does its set-up and tear-down inside
// the cluster's lifetime.
class ServerOutageTest : public ReliabilityTest {
protected:
    // The order matters: the server must run before the base SetUp, which comes last. FAIL,
    // GTEST_SKIP and a failed ASSERT all return from here, so the base SetUp does not run without
    // a server.
    void SetUp() override {
        if (!PrivateCluster::Available()) {
            if (Backend::InCi())
                FAIL() << "CI runs the outage tests, but NIVORAL_TEST_PG_BIN names no server programs";
            GTEST_SKIP() << "no PostgreSQL server programs (NIVORAL_TEST_PG_BIN)";
        }
        // The cluster is built here and not as a plain member, so a skipped test creates none.
        cluster_.emplace(Password);
        ASSERT_TRUE(cluster_->Running()) << cluster_->Error().toStdString();
        ReliabilityTest::SetUp();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp skipped or failed, when cluster_ can still be
        // empty. A test that ended between Stop and Start leaves the server down; it is started
        // again so that the base TearDown finds it running.
        if (cluster_ && !cluster_->Running()) {
            EXPECT_TRUE(cluster_->Start()) << cluster_->Error().toStdString();
        }
        ReliabilityTest::TearDown();
        // Destroyed last, because the base TearDown comes before the end of the server.
        cluster_.reset();
    }

    // There is no check for an empty cluster_: call it only from a test body, which runs only when
    // SetUp got through.
    PrivateCluster& Cluster() { return *cluster_; }

    // The template window, shown, with the host's application current.
    TfrmHtText& OpenTemplates() {
        TfrmHtText* window = OpenTemplateWindow(Application(), nullptr);
        window->Show();
        return *window;
    }

    // nvsql on this test's alias: what it printed on both channels.
    QString Nvsql(const QString& statement, const QString& password) {
        QProcess tool;
        // Error output is merged into the normal output, so readAll below returns both.
        tool.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Replaces a value inherited from the environment, so the tool gets just the password
        // passed in here.
        environment.insert(QStringLiteral("NIVORAL_DB_PASSWORD"), password);
        tool.setProcessEnvironment(environment);
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/nvsql"),
                   {QStringLiteral("--alias"), Db().AliasName(), statement});
        EXPECT_TRUE(tool.waitForFinished(60000));
        return QString::fromUtf8(tool.readAll());
    }

    static QString ErrorLog(const QTemporaryDir& dir) {
        // A log that was not written reads as an empty string, the same as an empty one. The bytes
        // are GBK and are decoded before they are compared.
        QFile file(dir.filePath(QStringLiteral("nvError.Log")));
        return file.open(QIODevice::ReadOnly) ? Gbk::decode(file.readAll()) : QString();
    }

private:
    std::optional<PrivateCluster> cluster_;
};

TEST_P(ServerOutageTest, TheNextOperationFailsClearlyTheFailureGoesToTheErrorLogAndTheModuleWorksOnceTheServerIsBack) {
    QTemporaryDir cwd;
    // The error log is looked for in the current directory, so a fresh one makes the first entry
    // the first text of the file. Being declared after cwd, this object is destroyed before the
    // directory is removed.
    const ScopedCurrentDir inCwd(cwd.path());
    TfrmHtManaItem& scope = OpenWindow();
    scope.ActRefresh->trigger();
    ASSERT_EQ(ListedKeys().size(), 5);
    TfrmHtText& templates = OpenTemplates();
    ASSERT_EQ(templates.qryHtText->RecordCount(), 1);
    const int rowsBefore = LogRows().size();
    // The exact lists compared below must hold only the boxes that come after the stop.
    Boxes().Clear();

    ASSERT_TRUE(Cluster().Stop()) << Cluster().Error().toStdString();
    scope.ActRefresh->trigger();
    // The order counts: the log row cannot be written either, and that is reported before the
    // failed query.
    EXPECT_EQ(Boxes().Texts(),
              (QStringList{QStringLiteral("写日志出错！"), QStringLiteral("查询合同经营范围出错，请查看系统日志")}));
    EXPECT_FALSE(scope.qryManaItem->Active()) << "the grid stays empty";
    const QString firstEntry = ErrorLog(cwd);
    EXPECT_TRUE(firstEntry.startsWith(QStringLiteral("系统："))) << firstEntry.toStdString();
    EXPECT_TRUE(firstEntry.contains(QStringLiteral("位置：合同经营范围\r\n")));
    // Takes the text after the cause label and cuts it at the next line end. Both a missing label
    // and a blank cause give an empty string, so one check covers the two.
    const QString reason = firstEntry.section(QStringLiteral("原因：\r"), 1).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_FALSE(reason.trimmed().isEmpty()) << "the cause is written down: " << firstEntry.toStdString();

    Boxes().Clear();
    // The question comes first, so the delete was really tried. Here the failed delete is reported
    // before the failed log row, the reverse of the refresh above.
    templates.actDelete->trigger();
    EXPECT_EQ(Boxes().Texts(), (QStringList{QStringLiteral("确定要删除吗？"), QStringLiteral("删除合同范例失败！"),
                                            QStringLiteral("写日志出错！")}))
        << Boxes().Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(templates.qryHtText->RecordCount(), 1) << "the list keeps its rows";
    const QString log = ErrorLog(cwd);
    // The label at the start of an entry is counted: one for the refresh, one for the delete.
    EXPECT_EQ(log.count(QStringLiteral("系统：")), 2) << log.toStdString();

    ASSERT_TRUE(Cluster().Start()) << Cluster().Error().toStdString();
    Boxes().Clear();
    // The same window objects are used again, without being reopened, so it is their own
    // connection that has to recover.
    scope.ActRefresh->trigger();
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ListedKeys().size(), 5);
    templates.actDelete->trigger();
    EXPECT_EQ(Boxes().Texts(), (QStringList{QStringLiteral("确定要删除吗？"), QStringLiteral("删除成功！")}));
    EXPECT_EQ(templates.qryHtText->RecordCount(), 0);
    templates.Close();

    // The list shows five of the six stored rows, so this counts the table and not the grid.
    EXPECT_EQ(StoredKeys().size(), 6) << "nothing stored is lost";
    const QStringList rows = LogRows();
    EXPECT_GT(rows.size(), rowsBefore) << "logging works again";
    EXPECT_EQ(rows.mid(0, rowsBefore).size(), rowsBefore);
    // The copy was taken while the server was down; an equal text now means that logging went back
    // to the table.
    EXPECT_EQ(ErrorLog(cwd), log) << "nothing more went to the error log";
}

// Texts are gathered from each channel into one list and searched at the end. The boxes are not
// cleared on the way, so they still hold the first failure when they are read.
TEST_P(ServerOutageTest, ThePasswordAppearsInNoLogRowErrorLogEntryMessageBoxOrToolOutput) {
    QTemporaryDir cwd;
    const ScopedCurrentDir inCwd(cwd.path());
    QStringList seen;  // everything a user or an administrator could read

    TfrmHtManaItem& scope = OpenWindow();
    scope.ActRefresh->trigger();
    TfrmHtText& templates = OpenTemplates();

    // A refused row, a refused statement and a missing table while the server is up.
    Db().Exec(QStringLiteral("create table tGone (Code varchar(4))"));
    // The third call logs on with the wrong password, which adds the refusal of the logon itself
    // to the searched output.
    seen << Nvsql(QStringLiteral("insert into tHtText (TxtCode, TxtName) values ('T1', 'x')"), Password)
         << Nvsql(QStringLiteral("select * from tNoSuchTable"), Password)
         << Nvsql(QStringLiteral("select TxtCode from tHtText"), WrongPassword);
    {
        auto* editor = TForm::Create<TfrmHtTextSet>(nullptr);
        frmHtTextSet = editor;
        editor->FOpenMode = TfrmHtTextSet::AddOpen;
        editor->Show();
        editor->edtTxtCode->SetText(QStringLiteral("T1"));
        editor->edtTxtName->SetText(QStringLiteral("重复"));
        editor->bbtnOk->click();
        // Runs a deferred delete of the closed form now, so that the test of frmHtTextSet below
        // frees the form only if it is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (frmHtTextSet)
            frmHtTextSet->Free();
    }
    {
        LoginBlockFixture wrongBlock;
        wrongBlock.Write({WrongPassword, Db().AliasName(), QStringLiteral("0012"), QStringLiteral("张三"),
                          QStringLiteral("u1"), QString()});
        const PeerResult refused = Peer::Run({QStringLiteral("log"), QStringLiteral("1"), QStringLiteral("x")});
        EXPECT_EQ(refused.exitCode, 2) << "a wrong password refuses the attach";
        seen << refused.lines;
    }

    // Every failure path of the windows with the server gone.
    WithEditor(scope.actAdd, [&](TfrmHtSetManaItem& dialog) {
        // The server stops while the dialog is already open, so the checks on leaving the boxes
        // and the save all meet the failure.
        ASSERT_TRUE(Cluster().Stop()) << Cluster().Error().toStdString();
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Enter(dialog.dedtCode, QStringLiteral("01"));
        dialog.btnOk->click();
        dialog.btnClose->click();
    });
    scope.ActRefresh->trigger();
    templates.actDelete->trigger();
    templates.actQuery->trigger();
    seen << Nvsql(QStringLiteral("select TxtCode from tHtText"), Password);
    {
        LoginBlockFixture block;
        // The password is right this time, which leaves the stopped server as the reason for the
        // same exit code 2.
        block.Write({Password, Db().AliasName(), QStringLiteral("0012"), QStringLiteral("张三"), QStringLiteral("u1"),
                     QString()});
        const PeerResult unreachable = Peer::Run({QStringLiteral("log"), QStringLiteral("1"), QStringLiteral("x")});
        EXPECT_EQ(unreachable.exitCode, 2) << "no server refuses the attach";
        seen << unreachable.lines;
    }
    // LogRows below reads a table, so the server has to be back first.
    ASSERT_TRUE(Cluster().Start()) << Cluster().Error().toStdString();
    templates.Close();

    seen << Boxes().Texts() << LogRows() << ErrorLog(cwd);
    // Without a lower limit the search below would also pass if nothing had been reported at all.
    EXPECT_GE(Boxes().Messages().size(), 6) << "the failures were shown";
    EXPECT_TRUE(ErrorLog(cwd).contains(QStringLiteral("原因："))) << "and written down";
    // The tails of both passwords are searched for too: they catch a password whose leading quote,
    // percent sign or underscore was escaped or cut off, which the whole string would miss.
    for (const QString& text : seen)
        for (const QString& secret : {Password, WrongPassword, QStringLiteral("秘钥7z"), QStringLiteral("错钥8y")})
            EXPECT_FALSE(text.contains(secret)) << "a password in: " << text.toStdString();
}

// One backend only, since the fixture brings its own PostgreSQL server.
INSTANTIATE_TEST_SUITE_P(Postgres, ServerOutageTest, ::testing::Values(std::string("postgresql")), Backend::ParamName);

}  // namespace
