// Faults around the windows: a missing table, an error log that cannot be written, a
// missing or short login block. Each is reported as the windows report failures, and what
// is stored stays.
#include "../module/ScopedCurrentDir.h"
#include "Peer.h"
#include "ReliabilityFixture.h"
#include "testkit/LoginBlockFixture.h"

#include "text/Gbk.h"
#include "db/TQuery.h"
#include "vcl/TAction.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using MissingTableTest = ReliabilityTest;

TEST_P(MissingTableTest, AMissingListTableIsLoggedAndReportedAndTheOtherRowsStay) {
    TfrmHtManaItem& window = OpenWindow();
    const QStringList contracts = Db().Column(QStringLiteral("select HtCode from tHtContract order by HtCode"));
    Db().Exec(QStringLiteral("drop table tHtManaItem"));
    window.ActRefresh->trigger();
    EXPECT_EQ(Boxes().Texts(), QStringList {QStringLiteral("查询合同经营范围出错，请查看系统日志")});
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
        EXPECT_EQ(Boxes().Texts(),
                  (QStringList {QStringLiteral("写日志出错！"), QStringLiteral("查询合同经营范围出错，请查看系统日志")}));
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
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("写错误日志"))) << "the file error reaches the user: "
                                                                     << texts[1].toStdString();
    }
    Db().Exec(QStringLiteral("alter table tHtContractGone rename to tHtContract"));
    Boxes().Clear();
    window.ActRefresh->trigger();
    EXPECT_EQ(ListedKeys().size(), 5) << "the window goes on";
    EXPECT_EQ(Boxes().Texts(), QStringList {}) << Boxes().Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StoredKeys(), stored);
}

NV_INSTANTIATE_BACKENDS(MissingTableTest);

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
        {"missing", {}, "No database alias given", -1},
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
        EXPECT_TRUE(result.Has(QStringLiteral("ATTACH\t") + QLatin1String(c.error))) << result.lines.join(QLatin1Char('|')).toStdString();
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
