#include "win/NamedSection.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/ScopedPlatformId.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

constexpr uid_t kNobody = 65534;

// Only the superuser can hand a file to another user.
bool CanChown() { return geteuid() == 0; }

struct Planted {
    const char* name;
    // Puts something under the section's name in runtime, with target as a place outside it.
    void (*plant)(LoginBlockFixture& runtime, const QString& target);
};

void WriteTarget(const QString& target) {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(396, 'T'));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

const Planted kPlanted[] = {
    {"a link to a file of ours",
     [](LoginBlockFixture& runtime, const QString& target) {
         WriteTarget(target);
         ASSERT_TRUE(QFile::link(target, runtime.FilePath()));
     }},
    {"a dangling link",
     [](LoginBlockFixture& runtime, const QString& target) { ASSERT_TRUE(QFile::link(target, runtime.FilePath())); }},
    {"a file others may read",
     [](LoginBlockFixture& runtime, const QString&) {
         runtime.WriteFile(QByteArray(396, 'T'));
         ASSERT_EQ(chmod(QFile::encodeName(runtime.FilePath()).constData(), 0644), 0);
     }},
    {"a file the group may write",
     [](LoginBlockFixture& runtime, const QString&) {
         runtime.WriteFile(QByteArray(396, 'T'));
         ASSERT_EQ(chmod(QFile::encodeName(runtime.FilePath()).constData(), 0620), 0);
     }},
    {"a file of another user",
     [](LoginBlockFixture& runtime, const QString&) {
         runtime.WriteFile(QByteArray(396, 'T'));
         ASSERT_EQ(chown(QFile::encodeName(runtime.FilePath()).constData(), kNobody, kNobody), 0);
     }},
};

}  // namespace

TEST(NamedSection, ANameThatIsNotTheUsersPrivateFileIsNeitherOpenedNorFollowed) {
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.name);
        if (QByteArray(p.name) == "a file of another user" && !CanChown())
            continue;
        LoginBlockFixture runtime;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        p.plant(runtime, target);
        const bool targetBefore = QFile::exists(target);
        {
            NamedSection section(kName, 396);
            EXPECT_FALSE(section.IsOpen() && section.Map());
            EXPECT_EQ(section.LastFault(), NamedSection::Fault::NotPrivate) << section.ErrorString().toStdString();
            EXPECT_FALSE(section.Created());
        }
        QFile targetFile(target);
        if (!targetBefore) {
            EXPECT_FALSE(targetFile.exists()) << "a dangling link does not create its target";
        } else {
            ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly));
            EXPECT_EQ(targetFile.readAll(), QByteArray(396, 'T'));
        }
    }
}

TEST(NamedSection, ARuntimeDirectoryOthersMayReachIsNotUsed) {
    struct Case {
        const char* name;
        mode_t mode;
        bool foreign;
    } cases[] = {
        {"readable by all", 0755, false},
        {"writable by the group", 0770, false},
        {"another user's", 0700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.foreign && !CanChown())
            continue;
        LoginBlockFixture runtime;
        const QByteArray dir = QFile::encodeName(runtime.Directory());
        ASSERT_EQ(chmod(dir.constData(), c.mode), 0);
        if (c.foreign) {
            ASSERT_EQ(chown(dir.constData(), kNobody, kNobody), 0);
        }
        EXPECT_TRUE(NamedSection::Directory().isEmpty());
        EXPECT_EQ(NamedSection::DirectoryCandidate(), runtime.Directory());
        {
            NamedSection section(kName, 396);
            EXPECT_FALSE(section.IsOpen());
            EXPECT_EQ(section.LastFault(), NamedSection::Fault::Directory);
        }
        EXPECT_FALSE(QFile::exists(runtime.FilePath()));
        ASSERT_EQ(chown(dir.constData(), getuid(), getgid()), 0);
        ASSERT_EQ(chmod(dir.constData(), 0700), 0);
    }
}

TEST(NamedSection, ARuntimeDirectoryReachedThroughALinkIsNotUsed) {
    LoginBlockFixture runtime;
    QTemporaryDir parent;
    const QString link = parent.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QFile::link(runtime.Directory(), link));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(link));
    EXPECT_TRUE(NamedSection::Directory().isEmpty());
    NamedSection section(kName, 396);
    EXPECT_FALSE(section.IsOpen());
    EXPECT_FALSE(QFile::exists(runtime.FilePath()));
}

// Holds belong to each object's descriptor, so two objects in one process stand for two programs.
TEST(NamedSection, ASectionIsHeldByOneAloneOrByManyTogether) {
    LoginBlockFixture runtime;
    auto first = std::make_unique<NamedSection>(kName, 396);
    NamedSection second(kName, 396);
    ASSERT_TRUE(first->IsOpen() && second.IsOpen());
    EXPECT_TRUE(first->TryHoldAlone());
    EXPECT_FALSE(second.TryHoldAlone());
    EXPECT_FALSE(second.HoldShared(0)) << "not while the first holds it alone";
    EXPECT_TRUE(first->HoldShared(0)) << "a sole hold turns into a shared one";
    EXPECT_TRUE(second.HoldShared(0));
    EXPECT_FALSE(second.TryHoldAlone()) << "the first still shares it";
    EXPECT_FALSE(first->TryHoldAlone());
    first.reset();
    EXPECT_TRUE(second.TryHoldAlone()) << "a hold goes with its object";
}

TEST(NamedSection, ResetWipesAndRemoveTakesTheName) {
    LoginBlockFixture runtime;
    runtime.WriteFile(QByteArray(500, 'x'));
    NamedSection section(kName, 396);
    ASSERT_TRUE(section.IsOpen());
    ASSERT_TRUE(section.Reset());
    EXPECT_EQ(runtime.Contents(), QByteArray(396, '\0'));
    EXPECT_TRUE(section.StillNamed());
    section.Remove();
    EXPECT_FALSE(QFile::exists(runtime.FilePath()));
    EXPECT_FALSE(section.StillNamed());
    runtime.WriteFile(QByteArray(396, 'y'));
    EXPECT_FALSE(section.StillNamed()) << "another file under the name is not this one";
}
