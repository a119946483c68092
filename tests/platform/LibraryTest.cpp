#include "win/Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

QString libDir() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib")); }

// Whether the dynamic loader still holds the library (without loading it).
bool resident(const QString& path) {
    void* h = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

template <typename T>
T symbol(HMODULE module, const char* name) {
    return reinterpret_cast<T>(GetProcAddress(module, name));
}

}  // namespace

TEST(LibraryNames, DllNamesMapToSharedObjects) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ravelkit.dll", "libravelkit.so"},
        {"Varnook.dll", "libvarnook.so"},
        {"QUILLET.DLL", "libquillet.so"},
        {"/opt/nivoral/Ravelkit.dll", "/opt/nivoral/libravelkit.so"},
        {"libother.so", "libother.so"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharedObjectName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(LibraryLoading, MissingLibraryGivesNullAndAReason) {
    EXPECT_EQ(LoadLibrary(QStringLiteral("nvnosuchlibrary.dll")), nullptr);
    EXPECT_TRUE(LastLibraryError().contains(QLatin1String("libnvnosuchlibrary.so"))) << LastLibraryError().toStdString();
}

TEST(LibraryLoading, FoundBesideTheProgramAndExportsOnlyItsOwnSymbols) {
    HMODULE lib = LoadLibrary(QStringLiteral("NvTestAttach.dll"));
    ASSERT_NE(lib, nullptr) << LastLibraryError().toStdString();
    EXPECT_NE(GetProcAddress(lib, "NvTestAttachCount"), nullptr);
    EXPECT_EQ(GetProcAddress(lib, "NvNoSuchExport"), nullptr);
    // libc is a dependency of the library, not part of it.
    EXPECT_EQ(GetProcAddress(lib, "malloc"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "NvTestAttachCount"), nullptr);
    EXPECT_TRUE(FreeLibrary(lib));
}

TEST(LibraryLoading, AttachOnceDetachAtTheLastReleaseBeforeUnload) {
    const QString path = libDir() + QStringLiteral("/libnvtestattach.so");
    ASSERT_FALSE(resident(path));

    HMODULE first = LoadLibrary(QStringLiteral("nvtestattach.dll"));
    ASSERT_NE(first, nullptr) << LastLibraryError().toStdString();
    HMODULE second = LoadLibrary(QStringLiteral("nvtestattach.dll"));
    ASSERT_EQ(second, first);
    auto attaches = symbol<int (*)()>(first, "NvTestAttachCount");
    auto detaches = symbol<int (*)()>(first, "NvTestDetachCount");
    auto onDetach = symbol<void (**)()>(first, "NvTestOnDetach");
    ASSERT_TRUE(attaches && detaches && onDetach);
    EXPECT_EQ(attaches(), 1);

    ASSERT_TRUE(FreeLibrary(second));
    EXPECT_EQ(detaches(), 0);
    EXPECT_TRUE(resident(path));

    static bool residentAtDetach = false;
    static QString watched;
    watched = path;
    *onDetach = [] { residentAtDetach = resident(watched); };
    ASSERT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(residentAtDetach);
    EXPECT_FALSE(resident(path));
    EXPECT_FALSE(FreeLibrary(first));
}

TEST(LibraryLoading, RefusedAttachLeavesNothingLoaded) {
    EXPECT_EQ(LoadLibrary(QStringLiteral("nvtestrefuse.dll")), nullptr);
    EXPECT_EQ(LastLibraryError(), QStringLiteral("Error creating or open memory mapped file"));
    EXPECT_FALSE(resident(libDir() + QStringLiteral("/libnvtestrefuse.so")));
}

TEST(LibraryLoading, ADirectoryInTheNameIsUsedAsGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.path() + QStringLiteral("/libnvtestattach.so");
    ASSERT_TRUE(QFile::copy(libDir() + QStringLiteral("/libnvtestattach.so"), copy));
    HMODULE lib = LoadLibrary(dir.path() + QStringLiteral("/NvTestAttach.dll"));
    ASSERT_NE(lib, nullptr) << LastLibraryError().toStdString();
    EXPECT_TRUE(resident(copy));
    EXPECT_TRUE(FreeLibrary(lib));
    EXPECT_FALSE(resident(copy));
}
