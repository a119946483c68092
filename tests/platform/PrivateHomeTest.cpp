// What tests store (column layouts, the choices of Qt's own dialogs, demo databases) stays
// out of the home of the user who runs them.
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(PrivateHome, SettingsDataAndCachesGoBelowTheTestsOwnHome) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const QString realHome = QDir(QFile::decodeName(user->pw_dir)).canonicalPath();
    const QString home = QDir(QDir::homePath()).canonicalPath();
    EXPECT_NE(home.toStdString(), realHome.toStdString());
    const QString paths[] = {
        QSettings(QSettings::UserScope, QStringLiteral("Nivoral"), QStringLiteral("ravelkit")).fileName(),
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
    };
    for (const QString& path : paths) {
        const QString absolute = QDir::cleanPath(QDir(home).absoluteFilePath(path));
        EXPECT_FALSE(absolute.startsWith(realHome + QLatin1Char('/'))) << path.toStdString();
    }
}
