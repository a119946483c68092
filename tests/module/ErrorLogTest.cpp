/*
 * Checks the text that WriteErrorLog appends to nvError.Log in the current directory, and the
 * EInOutError it raises when that file cannot be written. The fixture moves the process into a
 * temporary directory, so each test starts without a log, and it opens the login block and system
 * table from which an entry takes its operator and system name. Tests read the file back as raw
 * bytes because the encoding and line ends are part of what is checked. A parameterised fixture
 * adds directories that refuse the file.
 */
#include "testkit/ScopedCurrentDir.h"

#include "services/LoginBlock.h"
#include "services/SysLog.h"
#include "services/SysTable.h"
#include "testkit/LoginBlockFixture.h"
#include "text/Exception.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The block must hold its fields before OpenLoginBlock() runs; TearDown() then releases in
        // the reverse order.
        block.Write({{}, {}, QStringLiteral("0012"), QStringLiteral("张三"), {}, {}});
        OpenLoginBlock();
        FillSysTable();
    }
    void TearDown() override {
        ReleaseSysTable();
        CloseLoginBlock();
    }
    QString LogPath() const { return currentDir.filePath(QStringLiteral("nvError.Log")); }
    // A log that cannot be opened reads as empty, so a missing file shows up as a failed
    // comparison in the caller.
    QByteArray LogBytes() const {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    LoginBlockFixture block;
    // Declared before inCurrentDir, which needs its path; destruction runs the other way, so
    // inCurrentDir goes before the directory is deleted.
    QTemporaryDir currentDir;
    ScopedCurrentDir inCurrentDir{currentDir.path()};
};

// "系统：合同管理", "操作：0012-张三", "位置：合同范本设置", "原因：" in GBK.
const QByteArray kSystem("\xcf\xb5\xcd\xb3\xa3\xba\xba\xcf\xcd\xac\xb9\xdc\xc0\xed\r\n");
// The literal is split because a hex escape takes every hex digit that follows: "\xba0012" would
// be read as one oversized escape.
const QByteArray kOperator("\xb2\xd9\xd7\xf7\xa3\xba"
                           "0012-\xd5\xc5\xc8\xfd\r\n");
const QByteArray kPosition("\xce\xbb\xd6\xc3\xa3\xba\xba\xcf\xcd\xac\xb7\xb6\xb1\xbe\xc9\xe8\xd6\xc3\r\n");
// Ends in a bare carriage return, so splitting a log at '\n' leaves this heading and the reason
// text in one piece.
const QByteArray kReason("\xd4\xad\xd2\xf2\xa3\xba\r");
const QByteArray kTime("\xca\xb1\xbc\xe4\xa3\xba");

TEST_F(ErrorLogTest, AnEntryIsSixGbkLinesWithTheReasonAfterALoneCarriageReturn) {
    const QDateTime before = QDateTime::currentDateTime();
    // The code is given as "hT" yet must find the same name as "HT", and the quotes and percent
    // sign must reach the file unchanged.
    WriteErrorLog(QStringLiteral("hT"), QStringLiteral("合同范本设置"), QStringLiteral("It's \"100%\""));
    const QDateTime after = QDateTime::currentDateTime();

    const QByteArray bytes = LogBytes();
    // Line 2 is the only one that depends on the clock.
    const qsizetype timeAt = kSystem.size();
    ASSERT_EQ(bytes.mid(timeAt, kTime.size()), kTime);
    // 19 is the length of "yyyy-MM-dd HH:mm:ss".
    const QByteArray stamp = bytes.mid(timeAt + kTime.size(), 19);
    const QDateTime written = QDateTime::fromString(QString::fromLatin1(stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(written.isValid()) << stamp.toStdString();
    // The stamp has whole seconds only, so the lower bound drops its milliseconds: with before at
    // 10:00:00.750, a stamp of 10:00:00 is still accepted.
    EXPECT_GE(written, before.addMSecs(-before.time().msec()));
    EXPECT_LE(written, after);

    EXPECT_EQ(bytes, kSystem + kTime + stamp + "\r\n" + kOperator + kPosition + kReason + "It's \"100%\"\r\n" + "\r\n");
}

TEST_F(ErrorLogTest, EntriesAreAppendedAndTakeTheOperatorOfTheMoment) {
    WriteErrorLog(QStringLiteral("HT"), QStringLiteral("合同范本设置"), QStringLiteral("一"));
    // Changes only the code in the block that is already open; the second entry must show 0077
    // with the old name, which proves the operator is read at each write.
    block.WriteField(LoginBlockLayout::OperatorCode, QStringLiteral("0077"));
    WriteErrorLog(QStringLiteral("XX"), QStringLiteral("合同范本设置"), QStringLiteral("二"));

    const QList<QByteArray> lines = LogBytes().split('\n');
    // Each entry holds six '\n', so two entries split into 12 pieces plus the empty one after the
    // last line end; the second entry starts at index 6.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0] + '\n', kSystem);
    EXPECT_EQ(lines[6], QByteArray("\xcf\xb5\xcd\xb3\xa3\xba\r"));  // a code not in SysTable names nothing
    EXPECT_EQ(lines[8], QByteArray("\xb2\xd9\xd7\xf7\xa3\xba"
                                   "0077-\xd5\xc5\xc8\xfd\r"));
    EXPECT_EQ(lines[5], "\r");
    EXPECT_EQ(lines[11], "\r");
    EXPECT_EQ(lines[12], "");
}

TEST_F(ErrorLogTest, AFileThatCannotBeWrittenRaisesAnInputOutputError) {
    // A directory of that name makes opening the log fail for the superuser too, which file
    // permissions would not.
    ASSERT_TRUE(QDir(currentDir.path()).mkdir(QStringLiteral("nvError.Log")));
    try {
        WriteErrorLog(QStringLiteral("HT"), QStringLiteral("合同范本设置"), QStringLiteral("一"));
        FAIL() << "no error raised";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("nvError.Log"))) << e.what();
    }
}

// Something other than a plain file under the log's name: nothing is written anywhere, and
// the failure reaches the caller as for a log that cannot be written.
TEST_F(ErrorLogTest, ALinkOrAFifoUnderTheLogsNameIsNotWrittenThrough) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target.log"));
    struct Case {
        const char* name;
        bool targetExists;
        bool fifo;
    } cases[] = {
        {"a dangling link", false, false},
        {"a link to a file", true, false},
        {"a fifo", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both names are cleared for each case: creating a link or fifo fails if the name exists,
        // and the dangling link needs its target gone.
        QFile::remove(LogPath());
        QFile::remove(target);
        if (c.targetExists) {
            // The inner scope closes the file, so "kept" is on disk before the log is written.
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        if (c.fifo) {
            // Mode 0600 lets the owner write, so permissions cannot be the cause of the refusal.
            // An ordinary blocking open for writing would wait here for a reader.
            ASSERT_EQ(mkfifo(QFile::encodeName(LogPath()).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link(target, LogPath()));
        }
        try {
            WriteErrorLog(QStringLiteral("HT"), QStringLiteral("合同范本设置"), QStringLiteral("一"));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error raised";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("写错误日志“%1”出错：").arg(LogPath()))) << e.what();
        }
        QFile kept(target);
        if (c.targetExists) {
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("kept"));
        } else {
            // For the dangling link this proves that no file was created at the far end.
            EXPECT_FALSE(kept.exists());
        }
    }
}

// Ways a current directory refuses a new file. Permissions do not stop the superuser, so the
// read-only directory is a case only for other users; a directory removed while it is the
// current one refuses everybody.
enum class Refusal { ReadOnlyDirectory, RemovedDirectory };

const char* NameOf(Refusal refusal) { return refusal == Refusal::ReadOnlyDirectory ? "ReadOnly" : "Removed"; }
// GoogleTest finds this overload by the namespace of Refusal and prints the name instead of raw
// bytes.
void PrintTo(Refusal refusal, std::ostream* os) { *os << NameOf(refusal); }

std::vector<Refusal> RefusalsForThisUser() {
    if (geteuid() == 0)
        return {Refusal::RemovedDirectory};
    return {Refusal::ReadOnlyDirectory, Refusal::RemovedDirectory};
}

class ErrorLogRefusedTest : public ErrorLogTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ErrorLogRefusedTest, ADirectoryThatRefusesTheFileRaisesAnInputOutputError) {
    std::optional<ScopedCurrentDir> inRemoved;
    if (GetParam() == Refusal::ReadOnlyDirectory) {
        // Read and execute without write: the directory can be entered, but no file can be created
        // in it.
        QFile::setPermissions(currentDir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else {
        const QString removed = currentDir.filePath(QStringLiteral("removed"));
        ASSERT_TRUE(QDir().mkdir(removed));
        // The directory must be entered before it is removed; the process then stands in a
        // directory that has no name any more.
        inRemoved.emplace(removed);
        ASSERT_TRUE(QDir().rmdir(removed));
    }
    EXPECT_THROW(WriteErrorLog(QStringLiteral("HT"), QStringLiteral("合同范本设置"), QStringLiteral("一")),
                 EInOutError);
    // Both clean-up steps run even if the expectation above failed, as EXPECT_THROW does not leave
    // the test. Without the write permission the temporary directory could not be emptied.
    inRemoved.reset();
    QFile::setPermissions(currentDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // In the removed case this also shows that the log did not end up in the parent directory.
    EXPECT_FALSE(QFile::exists(LogPath()));
}

INSTANTIATE_TEST_SUITE_P(Ways, ErrorLogRefusedTest, ::testing::ValuesIn(RefusalsForThisUser()),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(NameOf(info.param)); });

}  // namespace
