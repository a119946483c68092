#include "testkit/LoginBlockFixture.h"
#include "testkit/ScopedPlatformId.h"
#include "win/NamedSection.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {
const QString kName = QStringLiteral("kelVirual");
}

TEST(NamedSection, CreatesAZeroFilledPrivateFileAndSharesIt) {
    LoginBlockFixture runtime;
    {
        NamedSection created(kName, 396);
        ASSERT_TRUE(created.IsOpen()) << created.ErrorString().toStdString();
        EXPECT_TRUE(created.Created());
        ASSERT_TRUE(created.Map()) << created.ErrorString().toStdString();
        EXPECT_EQ(created.FilePath(), runtime.FilePath());
        EXPECT_EQ(QByteArray(created.Data(), 396), QByteArray(396, '\0'));
        EXPECT_EQ(QFileInfo(runtime.FilePath()).size(), 396);
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(runtime.FilePath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        NamedSection opened(kName, 396);
        ASSERT_TRUE(opened.IsOpen());
        EXPECT_FALSE(opened.Created());
        ASSERT_TRUE(opened.Map());
        created.Data()[100] = 'x';
        EXPECT_EQ(opened.Data()[100], 'x');
    }
    // The file outlives the objects, as the section outlives a module that opened it.
    EXPECT_EQ(runtime.Contents().at(100), 'x');
}

TEST(NamedSection, AShortFileIsRefusedNotMapped) {
    LoginBlockFixture runtime;
    runtime.WriteFile(QByteArray(100, 'a'));
    NamedSection section(kName, 396);
    ASSERT_TRUE(section.IsOpen());
    EXPECT_FALSE(section.Map());
    EXPECT_FALSE(section.IsMapped());
    EXPECT_FALSE(section.ErrorString().isEmpty());
}

TEST(NamedSection, OtherPlatformsCreateNothing) {
    LoginBlockFixture runtime;
    ScopedPlatformId other(0);
    NamedSection section(kName, 396);
    EXPECT_FALSE(section.IsOpen());
    EXPECT_FALSE(QFile::exists(runtime.FilePath()));
}

TEST(NamedSection, Windows95LineCreatesToo) {
    LoginBlockFixture runtime;
    ScopedPlatformId win95(VER_PLATFORM_WIN32_WINDOWS);
    NamedSection section(kName, 396);
    EXPECT_TRUE(section.IsOpen());
    EXPECT_TRUE(section.Created());
}

TEST(NamedSection, FallbackDirectoryIsPrivate) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString dir = NamedSection::Directory();
    qputenv("XDG_RUNTIME_DIR", saved);
    ASSERT_EQ(dir, QStringLiteral("/tmp/nivoral-%1").arg(getuid()));
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
