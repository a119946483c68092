/*
 * Compares the computer name and the current directory that SystemInfo reports with what
 * gethostname and Qt say.
 */
#include "win/SystemInfo.h"

#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(SystemInfo, ComputerNameIsTheHostNameCutTo15) {
    // Zeroed and one byte longer than the size passed on, so the name ends in a NUL even when it
    // fills the buffer.
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(SystemInfo::ComputerName(), QString::fromLocal8Bit(host).left(15));
    EXPECT_LE(SystemInfo::ComputerName().size(), 15);
}

TEST(SystemInfo, CurrentDirectoryHasNoTrailingSlashUnlessRoot) {
    const QString saved = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The temporary folder may be reached through a symbolic link, hence the canonical path.
    EXPECT_EQ(SystemInfo::CurrentDirectory(), QDir(dir.path()).canonicalPath());
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    EXPECT_EQ(SystemInfo::CurrentDirectory(), QStringLiteral("/"));
    // The current directory belongs to the whole process, so later tests need it back.
    QDir::setCurrent(saved);
}
