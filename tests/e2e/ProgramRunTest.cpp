// The contract program as a process, the way ./run and scripts start it: signed in
// without the dialog, a window opened, the frame saved as a picture. Bad input ends the
// run with its message and leaves no login block.
#include "DemoDatabase.h"

#include "testkit/TestDatabase.h"
#include "text/Exception.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString errors;
};

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid() && home.isValid());
        try {
            demo = std::make_unique<DemoDatabase>(QStringLiteral("sqlite"));
        } catch (const Exception& e) {
            FAIL() << e.what();
        }
    }

    ProgramRun Start(const QStringList& arguments, const QString& operatorPassword) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NIVORAL_ALIASES"), demo->Db().AliasFilePath());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("NIVORAL_OPERATOR_PASSWORD"), operatorPassword);
        environment.remove(QStringLiteral("NIVORAL_DB_PASSWORD"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(NV_HOST_PATH), arguments);
        ProgramRun run;
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return run;
        }
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
        run.errors = QString::fromUtf8(program.readAllStandardError());
        return run;
    }
    QStringList Demo(const QString& window, const QString& picture) const {
        return {QStringLiteral("--demo"), QStringLiteral("--alias"), demo->Db().AliasName(), QStringLiteral("--open"),
                window, QStringLiteral("--screenshot"), picture};
    }
    bool BlockLeft() const { return QFile::exists(runtime.filePath(QStringLiteral("kelVirual"))); }

    QTemporaryDir runtime;
    QTemporaryDir home;
    std::unique_ptr<DemoDatabase> demo;
};

TEST_F(ProgramRunTest, TheDemoOperatorOpensEachWindowAndTheFrameIsSaved) {
    // The README's commands: the scope window with its rows listed.
    const struct {
        QString window;
        QStringList more;
    } commands[] = {{QStringLiteral("templates"), {}}, {QStringLiteral("scope"), {QStringLiteral("--refresh")}}};
    for (const auto& [window, more] : commands) {
        const QString picture = home.filePath(window + QStringLiteral(".png"));
        const ProgramRun run =
            Start(Demo(window, picture) + more, DemoDatabase::OperatorPassword(QStringLiteral("0001")));
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QImage image(picture);
        EXPECT_GE(image.width(), 800) << window.toStdString();
        EXPECT_GE(image.height(), 600);
        EXPECT_FALSE(BlockLeft()) << "the block goes with the program";
    }
}

TEST_F(ProgramRunTest, BadSignInsEndWithTheirMessageAndNoBlock) {
    struct Case {
        const char* name;
        QStringList arguments;
        QString password;
        QString message;
    };
    demo->Db().AddAlias(QStringLiteral("DOWN"), {{QStringLiteral("driver"), QStringLiteral("postgresql")},
                                                 {QStringLiteral("host"), home.filePath(QStringLiteral("no-server"))},
                                                 {QStringLiteral("port"), QStringLiteral("54329")},
                                                 {QStringLiteral("database"), QStringLiteral("suite")},
                                                 {QStringLiteral("user"), QStringLiteral("nivoral")}});
    demo->Db().Exec(QStringLiteral("update tXtOperator set IsForbid='1' where OperCode='0003'"));
    demo->Db().Exec(QStringLiteral("update tXtOperator set MustChangePass='1' where OperCode='0002'"));
    const QString picture = home.filePath(QStringLiteral("never.png"));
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
         {QStringLiteral("--demo"), QStringLiteral("--alias"), QStringLiteral("NOWHERE"), QStringLiteral("--screenshot"),
          picture},
         QStringLiteral("Nivoral-0001"), QStringLiteral("数据库别名“NOWHERE”不存在：")},
        {"server down",
         {QStringLiteral("--demo"), QStringLiteral("--alias"), QStringLiteral("DOWN"), QStringLiteral("--screenshot"),
          picture},
         QStringLiteral("Nivoral-0001"), QStringLiteral("无法连接数据库“DOWN”：")},
        {"wrong option", {QStringLiteral("--open"), QStringLiteral("reports")}, QString(),
         QStringLiteral("--open 只能是 templates 或 scope")},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Start(c.arguments, c.password);
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_TRUE(run.errors.contains(c.message)) << c.name << ": " << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral("Nivoral-0001"))) << c.name << ": the password is not echoed";
        EXPECT_FALSE(BlockLeft()) << c.name;
        EXPECT_FALSE(QFile::exists(picture)) << c.name;
    }
}

// A terminal without a display: the help and the version are there all the same.
TEST_F(ProgramRunTest, HelpAndVersionNeedNoDisplay) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(NV_HOST_PATH), {option});
        ASSERT_TRUE(program.waitForFinished(60000)) << option.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << option.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << option.toStdString() << ": " << program.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(out.contains(option == QLatin1String("--help") ? QStringLiteral("--screenshot")
                                                                    : QStringLiteral("nivoral-contract ")))
            << out.toStdString();
    }
}

TEST_F(ProgramRunTest, AMissingModuleIsReportedAndTheFrameStillComesUp) {
    const QString picture = home.filePath(QStringLiteral("frame.png"));
    const QString module = home.filePath(QStringLiteral("Varnook.dll"));
    const ProgramRun run = Start(Demo(QStringLiteral("scope"), picture) << QStringLiteral("--module") << module,
                          DemoDatabase::OperatorPassword(QStringLiteral("0001")));
    EXPECT_EQ(run.exitCode, 1) << "a stop box fails a scripted run";
    EXPECT_TRUE(run.errors.contains(QStringLiteral("无法加载合同模块“%1”：").arg(module))) << run.errors.toStdString();
    EXPECT_FALSE(QImage(picture).isNull()) << "the frame is there without the module";
    EXPECT_FALSE(BlockLeft());
}

}  // namespace
