// The contract program as a process, the way ./run and scripts start it: signed in
// without the dialog, a window opened, the frame saved as a picture. Bad input ends the
// run with its message and leaves no login block.
#include "DemoDatabase.h"

#include "testkit/BackendDatabase.h"
#include "text/Exception.h"
#include "win/LoginBlockLayout.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The defaults stay when the program does not end in time. Start() puts -2 in exitCode for a
// crash, so neither case can pass for a real exit code such as 0 or 1.
struct ProgramRun {
    int exitCode = -1;
    QString errors;
};

// Each test gets its own runtime directory, home directory and SQLite demo database, so changes to
// operators or aliases in one test do not reach the next.
class ProgramRunTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use demo without a
    // null check. The exception is caught to put its text into the failure.
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid() && home.isValid());
        try {
            demo = std::make_unique<DemoDatabase>(QStringLiteral("sqlite"));
        } catch (const Exception& e) {
            FAIL() << e.what();
        }
    }

    // Starts from the environment of the test process and replaces what would tie the program to
    // the user's own session. NIVORAL_DB_PASSWORD is removed so that a value set in the calling
    // shell cannot reach the program. An empty operatorPassword still leaves its variable set,
    // with an empty value.
    QProcessEnvironment Environment(const QString& operatorPassword) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NIVORAL_ALIASES"), demo->Db().AliasFilePath());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("NIVORAL_OPERATOR_PASSWORD"), operatorPassword);
        environment.remove(QStringLiteral("NIVORAL_DB_PASSWORD"));
        return environment;
    }
    // Runs the program to its end and collects the exit code and standard error. It blocks the
    // test for up to two minutes, so it suits runs that end by themselves; RunningProgram is for
    // those that stay open.
    ProgramRun Start(const QStringList& arguments, const QString& operatorPassword) {
        QProcess program;
        program.setProcessEnvironment(Environment(operatorPassword));
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(NV_HOST_PATH), arguments);
        ProgramRun run;
        // waitForFinished() also returns false when the program could not be started, so a wrong
        // NV_HOST_PATH is reported here too. After kill() the second wait reaps the process before
        // the QProcess is destroyed.
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return run;
        }
        // After a crash exitCode() has no meaning, so the run gets -2 instead.
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
        run.errors = QString::fromUtf8(program.readAllStandardError());
        return run;
    }
    // Names no operator. With --demo alone the program signs in as 0001, as the signal test below
    // sees in the block; tests for another operator append --operator to this list.
    QStringList Demo(const QString& window, const QString& picture) const {
        return {QStringLiteral("--demo"),
                QStringLiteral("--alias"),
                demo->Db().AliasName(),
                QStringLiteral("--open"),
                window,
                QStringLiteral("--screenshot"),
                picture};
    }
    bool BlockLeft() const { return QFile::exists(BlockPath()); }
    // Lies in the directory that Environment() passes as XDG_RUNTIME_DIR, so the block of a
    // program the user has open elsewhere plays no part.
    QString BlockPath() const { return runtime.filePath(QStringLiteral("kelVirual")); }
    // A block that is not there reads as empty, which lets the waiting tests poll before the
    // program has written it.
    QByteArray Block() const {
        QFile file(BlockPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The size is checked before the field is read, because polling can meet a file that is
    // missing or not yet full length, and ReadField() gets a bare pointer. Either case gives an
    // empty string, which matches no operator.
    QString BlockOperator() const {
        const QByteArray block = Block();
        return block.size() == LoginBlockLayout::Size
                   ? LoginBlockLayout::ReadField(block.constData(), LoginBlockLayout::OperatorCode)
                   : QString();
    }

    // Members are destroyed in reverse order, so the demo database goes before the two
    // directories.
    QTemporaryDir runtime;
    QTemporaryDir home;
    std::unique_ptr<DemoDatabase> demo;
};

// The program signed in and left running on the offscreen platform, as a user leaves it open.
class RunningProgram final {
public:
    // modify runs in the child before it starts the program.
    RunningProgram(const QProcessEnvironment& environment, const QString& workingDirectory,
                   const QStringList& arguments, std::function<void()> modify = {}) {
        program_.setProcessEnvironment(environment);
        program_.setWorkingDirectory(workingDirectory);
        // The program's output goes straight to that of the test. Nothing reads it here, and a
        // pipe left unread could fill and block the program.
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        // The modifier has to be set before start(), since it runs between the fork and the exec.
        if (modify)
            program_.setChildProcessModifier(modify);
        program_.start(QStringLiteral(NV_HOST_PATH), arguments);
    }
    // A failed ASSERT leaves the test before Stop() is reached; the program is then killed here.
    // Waiting for its end matters too, because the fixture removes the directories it uses
    // afterwards.
    ~RunningProgram() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }
    qint64 Pid() const { return program_.processId(); }
    // Waits until ready() holds, or the program ended, or a minute passed.
    bool WaitUntil(const std::function<bool()>& ready) {
        const QDeadlineTimer deadline(60000);
        // The condition is tested before the deadline, so one that already holds returns true
        // without a sleep.
        while (!ready()) {
            if (deadline.hasExpired() || program_.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return true;
    }
    // Sends signal and waits for the end: the exit code, or -1 when the signal killed it.
    int Stop(int signal) {
        // The system call is used because QProcess itself can send just SIGTERM and SIGKILL, while
        // the tests also need SIGINT and SIGHUP.
        kill(static_cast<pid_t>(program_.processId()), signal);
        // -2 means the program was still running after a minute; the destructor then kills it.
        if (!program_.waitForFinished(60000))
            return -2;
        // Tells a program that handled the signal from one that died of it. A handled SIGTERM,
        // number 15, is expected as exit code 128 + 15 = 143, while an unhandled one gives -1.
        return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    }

private:
    QProcess program_;
};

// Reads a file the kernel keeps about a process, such as environ or limits. The result is empty
// when the file cannot be opened, for instance because the process has gone.
QByteArray ProcFile(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ProgramRunTest, TheDemoOperatorOpensEachWindowAndTheFrameIsSaved) {
    // The README's commands: the scope window with its rows listed.
    const struct {
        // The window is both the value for --open and the base name of the picture, so the two
        // runs write templates.png and scope.png.
        QString window;
        QStringList more;
    } commands[] = {{QStringLiteral("templates"), {}}, {QStringLiteral("scope"), {QStringLiteral("--refresh")}}};
    for (const auto& [window, more] : commands) {
        const QString picture = home.filePath(window + QStringLiteral(".png"));
        const ProgramRun run =
            Start(Demo(window, picture) + more, DemoDatabase::OperatorPassword(QStringLiteral("0001")));
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QImage image(picture);
        // An image that is missing or cannot be decoded has width 0, so this also checks that a
        // readable picture was written.
        EXPECT_GE(image.width(), 800) << window.toStdString();
        EXPECT_GE(image.height(), 600);
        EXPECT_FALSE(BlockLeft()) << "the block goes with the program";
    }
}

// A picture that cannot be written fails the run and says why; nothing half-written is left.
TEST_F(ProgramRunTest, APictureThatCannotBeWrittenFailsTheRun) {
    // Linux lets /dev/full be opened but fails writes to it for lack of space. The error therefore
    // comes after a successful open, and the message must carry the system's reason.
    const ProgramRun full = Start(Demo(QStringLiteral("templates"), QStringLiteral("/dev/full")),
                                  DemoDatabase::OperatorPassword(QStringLiteral("0001")));
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.errors.contains(QStringLiteral("无法写入截图 /dev/full：磁盘空间已满")))
        << full.errors.toStdString();

    // The folder is never created, so here the picture fails because its path does not exist. Just
    // the start of the message is compared, without the reason that follows.
    const QString missing = home.filePath(QStringLiteral("no such folder/frame.png"));
    const ProgramRun refused =
        Start(Demo(QStringLiteral("templates"), missing), DemoDatabase::OperatorPassword(QStringLiteral("0001")));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("无法写入截图"))) << refused.errors.toStdString();
    EXPECT_FALSE(BlockLeft());
}

TEST_F(ProgramRunTest, BadSignInsEndWithTheirMessageAndNoBlock) {
    struct Case {
        // Goes into the failure output to tell which row of the table failed.
        const char* name;
        QStringList arguments;
        QString password;
        QString message;
    };
    // The host is a path below the home directory that nothing creates. PostgreSQL's client
    // library takes a host starting with a slash as a socket directory, so the connection fails at
    // once without using the network.
    demo->Db().AddAlias(QStringLiteral("DOWN"), {{QStringLiteral("driver"), QStringLiteral("postgresql")},
                                                 {QStringLiteral("host"), home.filePath(QStringLiteral("no-server"))},
                                                 {QStringLiteral("port"), QStringLiteral("54329")},
                                                 {QStringLiteral("database"), QStringLiteral("suite")},
                                                 {QStringLiteral("user"), QStringLiteral("nivoral")}});
    // Both changes are made before any run. They touch 0003 and 0002, so the rows that sign in as
    // 0001 are not affected.
    demo->Db().Exec(QStringLiteral("update tXtOperator set IsForbid='1' where OperCode='0003'"));
    demo->Db().Exec(QStringLiteral("update tXtOperator set MustChangePass='1' where OperCode='0002'"));
    const QString picture = home.filePath(QStringLiteral("never.png"));
    // The first four rows expect the same message, so a refusal does not tell whether the code,
    // the password or the operator's state was at fault. The rows for 0003 and 0002 give the
    // operator's own password, so it is the flag set above that stops them.
    const Case cases[] = {
        {"wrong password", Demo(QStringLiteral("scope"), picture), QStringLiteral("Nivoral-0002"),
         QStringLiteral("操作员代码或密码不正确。")},
        {"no password", Demo(QStringLiteral("scope"), picture), QString(), QStringLiteral("操作员代码或密码不正确。")},
        {"unknown operator",
         Demo(QStringLiteral("scope"), picture) << QStringLiteral("--operator") << QStringLiteral("0404"),
         QStringLiteral("Nivoral-0404"), QStringLiteral("操作员代码或密码不正确。")},
        {"disabled operator",
         Demo(QStringLiteral("scope"), picture) << QStringLiteral("--operator") << QStringLiteral("0003"),
         QStringLiteral("Nivoral-0003"), QStringLiteral("操作员代码或密码不正确。")},
        {"asked for a new password, which a scripted start cannot give",
         Demo(QStringLiteral("scope"), picture) << QStringLiteral("--operator") << QStringLiteral("0002"),
         QStringLiteral("Nivoral-0002"), QStringLiteral("操作员“0002”须先修改密码")},
        {"alias missing from the file",
         {QStringLiteral("--demo"), QStringLiteral("--alias"), QStringLiteral("NOWHERE"),
          QStringLiteral("--screenshot"), picture},
         QStringLiteral("Nivoral-0001"),
         QStringLiteral("数据库别名“NOWHERE”不存在：")},
        {"server down",
         {QStringLiteral("--demo"), QStringLiteral("--alias"), QStringLiteral("DOWN"), QStringLiteral("--screenshot"),
          picture},
         QStringLiteral("Nivoral-0001"),
         QStringLiteral("无法连接数据库“DOWN”：")},
        {"wrong option",
         {QStringLiteral("--open"), QStringLiteral("reports")},
         QString(),
         QStringLiteral("--open 只能是 templates、scope 或 query")},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Start(c.arguments, c.password);
        // Any failing code will do here, also the -2 of a crash; it is the message below that
        // shows the run ended for the expected reason.
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_TRUE(run.errors.contains(c.message)) << c.name << ": " << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral("Nivoral-0001"))) << c.name << ": the password is not echoed";
        // Checked after each run rather than once at the end, so that a block or picture left
        // behind is charged to the row that made it. The rows share one picture path.
        EXPECT_FALSE(BlockLeft()) << c.name;
        EXPECT_FALSE(QFile::exists(picture)) << c.name;
    }
}

// A terminal without a display: the help and the version are there all the same.
TEST_F(ProgramRunTest, HelpAndVersionNeedNoDisplay) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
        // Start() is not used because Environment() sets the offscreen platform, and with it the
        // program would have a display of a kind.
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these three gone, Qt has neither a platform named for it nor an X11 or Wayland
        // display to find.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(NV_HOST_PATH), {option});
        ASSERT_TRUE(program.waitForFinished(60000)) << option.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << option.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << option.toStdString() << ": "
                                         << program.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        // Each option is known by a text of its own: the help must list --screenshot, and the
        // version must begin its number after the program's name and a space.
        EXPECT_TRUE(out.contains(option == QLatin1String("--help") ? QStringLiteral("--screenshot")
                                                                   : QStringLiteral("nivoral-contract ")))
            << out.toStdString();
    }
}

// The database password is in the block while the program runs: an end by a signal takes the
// normal way out, and the block goes as at any other end.
TEST_F(ProgramRunTest, ASignalEndsTheProgramThroughItsExitAndTheBlockGoesWithIt) {
    // The exit codes expected below are 143 for SIGTERM, 130 for SIGINT and 129 for SIGHUP. Each
    // round starts a new program, since the one before has ended.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // There is no --screenshot among the arguments, so the program stays open until it gets
        // the signal.
        RunningProgram program(Environment(DemoDatabase::OperatorPassword(QStringLiteral("0001"))), home.path(),
                               {QStringLiteral("--demo"), QStringLiteral("--alias"), demo->Db().AliasName(),
                                QStringLiteral("--open"), QStringLiteral("scope")});
        // The signal must not come before the block is written, or its removal would not be
        // tested. The operator code in the block shows that the sign-in is complete.
        ASSERT_TRUE(program.WaitUntil([&] { return BlockOperator() == QStringLiteral("0001"); }));
        // The kernel shows the memory that held the environment at the start. Unsetting the
        // variable would leave the text readable there, so the program has to overwrite it.
        EXPECT_FALSE(ProcFile(program.Pid(), "environ").contains("Nivoral-0001"))
            << "the operator's password is gone from the environment the program was started with";
        EXPECT_EQ(program.Stop(signal), 128 + signal);
        EXPECT_FALSE(BlockLeft());
    }
}

// One user signs in as the visitor; a second program of the same user signs in as the
// administrator: it is refused and the visitor's block stays as it was. A second program of
// the visitor shares the block, and the last one to end takes it.
TEST_F(ProgramRunTest, ASecondProgramOfAnotherOperatorIsRefusedAndOneOfTheSameOperatorShares) {
    // Kept running through both later starts: the refusal and the sharing each depend on a live
    // first program.
    RunningProgram visitor(Environment(DemoDatabase::OperatorPassword(QStringLiteral("0002"))), home.path(),
                           {QStringLiteral("--demo"), QStringLiteral("--alias"), demo->Db().AliasName(),
                            QStringLiteral("--operator"), QStringLiteral("0002"), QStringLiteral("--open"),
                            QStringLiteral("templates")});
    ASSERT_TRUE(visitor.WaitUntil([&] { return BlockOperator() == QStringLiteral("0002"); }));
    // The whole block is kept, so the comparisons below notice a change in any field and not just
    // in the operator.
    const QByteArray written = Block();

    const QString picture = home.filePath(QStringLiteral("admin.png"));
    // Same runtime directory, alias and user as the visitor; the operator is the difference that
    // leads to the refusal.
    const ProgramRun admin =
        Start(Demo(QStringLiteral("templates"), picture), DemoDatabase::OperatorPassword(QStringLiteral("0001")));
    EXPECT_EQ(admin.exitCode, 1);
    EXPECT_TRUE(admin.errors.contains(
        QStringLiteral("另一个合同程序已以操作员“0002”登录数据库“%1”").arg(demo->Db().AliasName())))
        << admin.errors.toStdString();
    // The sign-in is refused before a frame exists to be saved. The same path is used again below
    // by the run that succeeds.
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_EQ(Block(), written);

    // This run ends by itself after its picture, while the first program is still open, so its
    // exit must leave the shared block in place.
    const ProgramRun again =
        Start(Demo(QStringLiteral("templates"), picture) << QStringLiteral("--operator") << QStringLiteral("0002"),
              DemoDatabase::OperatorPassword(QStringLiteral("0002")));
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_EQ(Block(), written) << "the visitor's first program still holds the block";

    // Now the last holder ends, and with it the block has to go.
    EXPECT_EQ(visitor.Stop(SIGTERM), 128 + SIGTERM);
    EXPECT_FALSE(BlockLeft());
}

// What a killed program left is wiped before use; the password can come from a descriptor;
// the running program makes no core image.
TEST_F(ProgramRunTest, AStaleBlockIsWipedThePasswordComesFromADescriptorAndNoCoreImageIsMade) {
    // The leftover has the right size but is filled with one letter, so any byte that survives can
    // be told from the zeros expected below. BlockOperator() cannot take it for 0003, so the wait
    // is not ended early.
    QFile stale(BlockPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(LoginBlockLayout::Size, 'S'));
    stale.close();
    stale.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const QByteArray password = DemoDatabase::OperatorPassword(QStringLiteral("0003")).toUtf8();
    // A password is far smaller than a pipe's buffer, so both writes return although nobody reads
    // yet.
    ASSERT_EQ(write(pipeEnds[1], password.constData(), size_t(password.size())), password.size());
    ASSERT_EQ(write(pipeEnds[1], "\n", 1), 1);
    // Closed before the program is started, so that the child does not inherit the write end and
    // its reader can see the end of the data.
    close(pipeEnds[1]);
    QProcessEnvironment environment = Environment(QString());
    // Environment() sets this variable even for an empty password. It is taken out so that the
    // descriptor is the one source left.
    environment.remove(QStringLiteral("NIVORAL_OPERATOR_PASSWORD"));
    // The first number after standard input, output and error. The modifier below puts the pipe
    // there in the child.
    environment.insert(QStringLiteral("NIVORAL_OPERATOR_PASSWORD_FD"), QStringLiteral("3"));
    const int readEnd = pipeEnds[0];
    RunningProgram program(environment, home.path(),
                           {QStringLiteral("--demo"), QStringLiteral("--alias"), demo->Db().AliasName(),
                            QStringLiteral("--operator"), QStringLiteral("0003")},
                           [readEnd] {
                               // The copy made by dup2() stays open across the exec. If the read
                               // end already is 3 the call changes nothing, and pipe() sets no
                               // close-on-exec flag, so it stays open then too.
                               dup2(readEnd, 3);
                               const struct rlimit unlimited { RLIM_INFINITY, RLIM_INFINITY };
                               // Asks for an unlimited core size before the program starts, so
                               // that the zero found later is the program's own doing and not a
                               // limit it inherited.
                               setrlimit(RLIMIT_CORE, &unlimited);
                           });
    // The child got its own copy at the fork, so the test's end can be closed now; closing it
    // before the start would leave dup2() nothing to copy.
    close(readEnd);
    ASSERT_TRUE(program.WaitUntil([&] { return BlockOperator() == QStringLiteral("0003"); }))
        << "signed in with the password from the descriptor";
    const QByteArray block = Block();
    // The bytes ahead of the password field must all be zero: neither the old letters nor anything
    // else may stand there.
    EXPECT_EQ(block.left(LoginBlockLayout::DbPassword.offset), QByteArray(LoginBlockLayout::DbPassword.offset, '\0'))
        << "the stale block was wiped before use";

    // The kernel pads this table with spaces. simplified() reduces each run to one, so the row can
    // be compared as a whole: soft limit 0, hard limit 0, unit bytes.
    const QList<QByteArray> limits = ProcFile(program.Pid(), "limits").split('\n');
    const auto core = std::find_if(limits.begin(), limits.end(),
                                   [](const QByteArray& line) { return line.startsWith("Max core file size"); });
    // Fatal, because core is dereferenced next.
    ASSERT_NE(core, limits.end());
    EXPECT_EQ(core->simplified(), QByteArray("Max core file size 0 0 bytes"));
    EXPECT_EQ(program.Stop(SIGTERM), 128 + SIGTERM);
}

// Unlike a bad sign-in, a module that cannot be loaded does not stop the start: the run fails with
// its message, yet the picture is still written.
TEST_F(ProgramRunTest, AMissingModuleIsReportedAndTheFrameStillComesUp) {
    const QString picture = home.filePath(QStringLiteral("frame.png"));
    // Nothing creates this file, so loading it must fail. The full path is expected back in the
    // message.
    const QString module = home.filePath(QStringLiteral("Varnook.dll"));
    const ProgramRun run = Start(Demo(QStringLiteral("scope"), picture) << QStringLiteral("--module") << module,
                                 DemoDatabase::OperatorPassword(QStringLiteral("0001")));
    EXPECT_EQ(run.exitCode, 1) << "a stop box fails a scripted run";
    EXPECT_TRUE(run.errors.contains(QStringLiteral("无法加载合同模块“%1”：").arg(module))) << run.errors.toStdString();
    EXPECT_FALSE(QImage(picture).isNull()) << "the frame is there without the module";
    EXPECT_FALSE(BlockLeft());
}

}  // namespace
