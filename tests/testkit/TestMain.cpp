// The main of every test executable that links nvtestkit: a QApplication on the
// offscreen platform (unless the environment chose one), a current TApplication, a
// private runtime directory so that no test touches the user's named sections, and a
// private home, so that what tests store (layouts, Qt's dialog choices) is not the user's.
#include "win/Application.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (!runtimeDir.isValid())
        return 2;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QTemporaryDir homeDir;
    if (!homeDir.isValid())
        return 2;
    const QByteArray home = QFile::encodeName(homeDir.path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");

    ::testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);

    TApplication app;
    app.Title = QStringLiteral("Nivoral商业信息管理系统");
    SetApplication(&app);
    const int result = RUN_ALL_TESTS();
    SetApplication(nullptr);
    return result;
}
