// Faults around the windows: a missing table, an error log that cannot be written, a
// missing or short login block. Each is reported as the windows report failures, and what
// is stored stays.
#include "Peer.h"
#include "ReliabilityFixture.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/ScopedCurrentDir.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "forms/LockWaitNotice.h"
#include "forms/TFrmWaiting.h"
#include "services/DbConnections.h"
#include "templates/HtTextSet.h"
#include "text/Gbk.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

using MissingTableTest = ReliabilityTest;

TEST_P(MissingTableTest, AMissingListTableIsLoggedAndReportedAndTheOtherRowsStay) {
    TfrmHtManaItem& window = OpenWindow();
    const QStringList contracts = Db().Column(QStringLiteral("select HtCode from tHtContract order by HtCode"));
    Db().Exec(QStringLiteral("drop table tHtManaItem"));
    window.ActRefresh->trigger();
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("查询合同经营范围出错，请查看系统日志")});
    EXPECT_FALSE(window.qryManaItem->Active());
    const QStringList log = LogRows();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.back().startsWith(QStringLiteral("E|合同经营范围|"))) << log.back().toStdString();
    EXPECT_GT(log.back().size(), QStringLiteral("E|合同经营范围|").size()) << "the database's message is logged";
    EXPECT_EQ(Db().Column(QStringLiteral("select HtCode from tHtContract order by HtCode")), contracts);
}

TEST_P(MissingTableTest, WithoutTheLogTableFailuresGoToTheErrorLogAndAnUnwritableOneIsReported) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    const QStringList stored = StoredKeys();
    Db().Exec(QStringLiteral("drop table tXtSysLog"));
    Db().Exec(QStringLiteral("alter table tHtContract rename to tHtContractGone"));
    QTemporaryDir dir;
    {
        const ScopedCurrentDir inDir(dir.path());
        Boxes().Clear();
        window.ActRefresh->trigger();
        EXPECT_EQ(Boxes().Texts(), (QStringList{QStringLiteral("写日志出错！"),
                                                QStringLiteral("查询合同经营范围出错，请查看系统日志")}));
    }
    QFile errorLog(dir.filePath(QStringLiteral("nvError.Log")));
    ASSERT_TRUE(errorLog.open(QIODevice::ReadOnly));
    const QString entry = Gbk::decode(errorLog.readAll());
    EXPECT_TRUE(entry.contains(QStringLiteral("位置：合同经营范围\r\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.endsWith(QStringLiteral("\r\n\r\n")));

    // A directory nobody may create files in, not even root.
    {
        const ScopedCurrentDir inProc(QStringLiteral("/proc"));
        Boxes().Clear();
        window.ActRefresh->trigger();
        const QStringList texts = Boxes().Texts();
        ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(texts[0], QStringLiteral("写日志出错！"));
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("写错误日志")))
            << "the file error reaches the user: " << texts[1].toStdString();
    }
    Db().Exec(QStringLiteral("alter table tHtContractGone rename to tHtContract"));
    Boxes().Clear();
    window.ActRefresh->trigger();
    EXPECT_EQ(ListedKeys().size(), 5) << "the window goes on";
    EXPECT_EQ(Boxes().Texts(), QStringList{}) << Boxes().Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StoredKeys(), stored);
}

NV_INSTANTIATE_BACKENDS(MissingTableTest);

// Another program writes the SQLite file and keeps its lock: a save waits once, with the
// waiting window up, then the user reads in Chinese why it failed, the failure row waits no
// second time, and what was typed stays.
using LockedFileTest = ReliabilityTest;

// What the user sees each time the connection starts or ends a wait, with the module's
// notice on it: whether the waiting window is up and its text.
struct SeenWaits {
    QStringList seen;
    explicit SeenWaits(TDatabase& database) : database_(database), installed_(database.CurrentLockWaitHandler()) {
        database.SetLockWaitHandler([this, notice = LockWaitNotice()](bool waiting) {
            const bool goOn = notice(waiting);
            const bool shown = FrmWaiting && FrmWaiting->isVisible();
            const QString entry = QStringLiteral("%1:%2").arg(
                waiting ? u"wait" : u"over", shown ? FrmWaiting->LblWait->Caption() : QStringLiteral("-"));
            if (seen.isEmpty() || seen.last() != entry)
                seen << entry;
            return goOn;
        });
    }
    ~SeenWaits() { database_.SetLockWaitHandler(installed_); }
    SeenWaits(const SeenWaits&) = delete;
    SeenWaits& operator=(const SeenWaits&) = delete;

private:
    TDatabase& database_;
    DbDriver::LockWaitHandler installed_;
};

TEST_P(LockedFileTest, AnotherWriterOfTheFileIsToldInChineseAfterOneWaitAndTheInputIsKept) {
    // A check of an entry waits the whole time and fails; the saves right after it do not wait
    // again, and their text says so.
    const QString refused =
        QStringLiteral("数据库操作失败：另一个程序正在写入数据库文件，刚才已等待 10 秒仍未结束，请稍后再试。");
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    const QStringList stored = StoredKeys();
    const std::unique_ptr<TDatabase> other = Db().Connect(QStringLiteral("other writer"));
    other->Execute(QStringLiteral("begin exclusive"), {});
    ASSERT_TRUE(dbMain()->CurrentLockWaitHandler()) << "the attached module shows the waits of its connection";
    TDatabase* windowDatabase = TDatabase::Find(window.qryManaItem->DatabaseName());
    ASSERT_NE(windowDatabase, nullptr);
    const SeenWaits waits(*windowDatabase);

    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 0);
        Enter(dialog.dedtCode, QStringLiteral("0101"));
        Enter(dialog.dedtRemark, QStringLiteral("锁住了"));
        Boxes().Clear();
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Texts(), QStringList{refused});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(EditedRow(), QStringLiteral("HT0001/0/0101/锁住了"));
        dialog.btnClose->click();
    });
    EXPECT_EQ(waits.seen, (QStringList{QStringLiteral("wait:正在等待其他程序释放数据库,按Esc键取消..."),
                                       QStringLiteral("over:-")}));

    QTemporaryDir dir;
    const ScopedCurrentDir inDir(dir.path());
    auto* editor = TForm::Create<TfrmHtTextSet>(nullptr);
    frmHtTextSet = editor;
    editor->FOpenMode = TfrmHtTextSet::AddOpen;
    editor->Show();
    editor->edtTxtCode->SetText(QStringLiteral("T9"));
    editor->edtTxtName->SetText(QStringLiteral("锁"));
    Boxes().Clear();
    editor->bbtnOk->click();
    EXPECT_EQ(Boxes().Texts(), (QStringList{QStringLiteral("新增合同范例失败！"), QStringLiteral("写日志出错！")}));
    EXPECT_EQ(editor->edtTxtName->Text(), QStringLiteral("锁"));
    editor->Free();
    QFile errorLog(dir.filePath(QStringLiteral("nvError.Log")));
    ASSERT_TRUE(errorLog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Gbk::decode(errorLog.readAll()).contains(QStringLiteral("原因：\r") + refused));

    other->Execute(QStringLiteral("rollback"), {});
    EXPECT_EQ(StoredKeys(), stored);
}

// A server lines its writers up itself.
NV_INSTANTIATE_SQLITE(LockedFileTest);

// The module in a fresh process whose login block is missing or too short: the attach is
// refused with the error of the block or of the connection, a block the host wrote is left
// as it was, and the empty block the module made for itself goes with the refusal.
TEST(LoginBlockFaultTest, AMissingOrShortBlockRefusesTheAttachAndIsLeftAlone) {
    struct Case {
        const char* name;
        QByteArray contents;  // empty: no block
        const char* error;
        int sizeAfter;  // -1: no block
    } cases[] = {
        {"missing", {}, "没有指定数据库别名", -1},
        {"short", QByteArray(100, 'A'), "Error Mapping the memory file", 100},
        {"empty", QByteArray(), "Error Mapping the memory file", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginBlockFixture block;
        if (QByteArray(c.name) != "missing")
            block.WriteFile(c.contents);
        const PeerResult result = Peer::Run({QStringLiteral("log"), QStringLiteral("1"), QStringLiteral("x")});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.Has(QStringLiteral("ATTACH\t") + QString::fromUtf8(c.error)))
            << result.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QFile::exists(block.FilePath()), c.sizeAfter >= 0);
        if (c.sizeAfter >= 0) {
            EXPECT_EQ(block.Contents().size(), c.sizeAfter);
        }
        if (!c.contents.isEmpty()) {
            EXPECT_EQ(block.Contents(), c.contents);
        }
    }
}

}  // namespace
