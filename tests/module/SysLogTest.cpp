#include "ModuleDatabaseTest.h"
#include "testkit/ScopedCurrentDir.h"

#include "services/SysLog.h"
#include "services/Utilities.h"
#include "testkit/MessageRecorder.h"
#include "text/Exception.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SysLogTest : public ModuleDatabaseTest {
protected:
    // Every row of the log, columns joined with "|", in the order they were written.
    QStringList Rows() {
        return Db().Column(QStringLiteral(
            "select LogDate+'|'+LogTime+'|'+UserCode+'|'+UserName+'|'+Computer+'|'+SysType+'|'+LogPosition+'|'"
            "+LogContent+'|'+LogType from tXtSysLog"));
    }
    QString ErrorLogPath() const { return currentDir.filePath(QStringLiteral("nvError.Log")); }

    QTemporaryDir currentDir;
    ScopedCurrentDir inCurrentDir{currentDir.path()};
    MessageRecorder boxes;
};

TEST_P(SysLogTest, LogOperationAndLogFailureWriteOneRowEach) {
    const QString before = FormatDateStr(QDateTime::currentDateTime());
    LogOperation(QStringLiteral("HT"), QStringLiteral("合同范本设置"), QStringLiteral("进入。"));
    LogFailure(QStringLiteral("Ht"), QStringLiteral("合同经营范围"), QStringLiteral("主键重复"));
    const QString after = FormatDateStr(QDateTime::currentDateTime());

    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    const QString computer = GetComputerNameStr();
    const QRegularExpression shape(QStringLiteral(R"(^(\d{4}-\d\d-\d\d)\|\d\d:\d\d:\d\d\|(.*)$)"));
    const QStringList expected{
        QStringLiteral("0012|张三|%1|HT|合同范本设置|进入。|P").arg(computer),
        QStringLiteral("0012|张三|%1|Ht|合同经营范围|主键重复|E").arg(computer),
    };
    for (int i = 0; i < 2; ++i) {
        const QRegularExpressionMatch m = shape.match(rows[i]);
        ASSERT_TRUE(m.hasMatch()) << rows[i].toStdString();
        EXPECT_TRUE(m.captured(1) == before || m.captured(1) == after);
        EXPECT_EQ(m.captured(2), expected[i]);
    }
    EXPECT_TRUE(boxes.Messages().isEmpty());
    EXPECT_FALSE(QFile::exists(ErrorLogPath()));
}

TEST_P(SysLogTest, TextsAreStoredUnchanged) {
    const QString content = QStringLiteral("It's \"100%\" done; -- ? :sUCode \\ %s _ '');");
    LogOperation(QStringLiteral("HT"), QStringLiteral("删除合同范例 50%"), content);
    EXPECT_EQ(Db().Column(QStringLiteral("select LogContent from tXtSysLog")), QStringList{content});
    EXPECT_EQ(Db().Column(QStringLiteral("select LogPosition from tXtSysLog")),
              QStringList{QStringLiteral("删除合同范例 50%")});
}

TEST_P(SysLogTest, EachRowTakesTheOperatorTheBlockHoldsNow) {
    LogOperation(QStringLiteral("HT"), QStringLiteral("合同范本设置"), QStringLiteral("进入。"));
    Block().WriteField(LoginBlockLayout::OperatorCode, QStringLiteral("0077"));
    Block().WriteField(LoginBlockLayout::OperatorName, QStringLiteral("李四"), '\0');
    LogOperation(QStringLiteral("HT"), QStringLiteral("合同范本设置"), QStringLiteral("退出。"));
    EXPECT_EQ(Db().Column(QStringLiteral("select UserCode+'-'+UserName from tXtSysLog order by LogContent")),
              (QStringList{QStringLiteral("0012-张三"), QStringLiteral("0077-李四")}));
}

// Ways an insert fails: a value too long for its column, the table gone, no database.
enum class Fault { TooLong, NoTable, NoDatabase };

class SysLogFaultTest : public SysLogTest {
protected:
    // The SysType to log with.
    QString Break(Fault fault) {
        Block().WriteField(LoginBlockLayout::DbAlias, Db().AliasName());
        switch (fault) {
        case Fault::TooLong:
            return QStringLiteral("HTX");
        case Fault::NoTable:
            Db().Exec(QStringLiteral("drop table tXtSysLog"));
            break;
        case Fault::NoDatabase:
            Block().WriteField(LoginBlockLayout::DbAlias, QStringLiteral("nosuchdatabase"));
            break;
        }
        return QStringLiteral("HT");
    }
};

TEST_P(SysLogFaultTest, AFailingRowIsToldAndAFailureRowGoesToTheErrorLog) {
    for (Fault fault : {Fault::TooLong, Fault::NoDatabase, Fault::NoTable}) {
        SCOPED_TRACE(int(fault));
        QFile::remove(ErrorLogPath());
        boxes.Clear();
        const QString sysType = Break(fault);

        EXPECT_NO_THROW(LogOperation(sysType, QStringLiteral("合同范本设置"), QStringLiteral("进入。")));
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("写日志出错！")});
        EXPECT_EQ(boxes.Last().flags & mb::ICONMASK, mb::ICONSTOP);
        EXPECT_FALSE(QFile::exists(ErrorLogPath())) << "a failing P row leaves the error log alone";

        EXPECT_NO_THROW(LogFailure(sysType, QStringLiteral("删除合同范例"), QStringLiteral("主键重复")));
        EXPECT_EQ(boxes.Texts().size(), 2);
        QFile log(ErrorLogPath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        ASSERT_EQ(lines.size(), 7);  // six lines, each ended
        EXPECT_EQ(lines[3], QByteArray("\xce\xbb\xd6\xc3\xa3\xba\xc9\xbe\xb3\xfd\xba\xcf\xcd\xac\xb7\xb6\xc0\xfd\r"));
        EXPECT_TRUE(lines[4].endsWith("\r\xd6\xf7\xbc\xfc\xd6\xd8\xb8\xb4\r"));
    }
}

TEST_P(SysLogFaultTest, AnErrorLogThatCannotBeWrittenReachesTheCaller) {
    Break(Fault::NoTable);
    ASSERT_TRUE(QDir(currentDir.path()).mkdir(QStringLiteral("nvError.Log")));  // a directory in the file's place
    EXPECT_THROW(LogFailure(QStringLiteral("HT"), QStringLiteral("删除合同范例"), QStringLiteral("主键重复")),
                 EInOutError);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("写日志出错！")});
}

NV_INSTANTIATE_BACKENDS(SysLogTest);
NV_INSTANTIATE_BACKENDS(SysLogFaultTest);

}  // namespace
