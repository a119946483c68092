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
        {"ravelkit.dll", "libravelkit.so"}, {"Varnook.dll", "libvarnook.so"},
        {"QUILLET.DLL", "libquillet.so"},   {"/opt/nivoral/Ravelkit.dll", "/opt/nivoral/libravelkit.so"},
        {"libother.so", "libother.so"},     {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharedObjectName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(LibraryLoading, MissingLibraryGivesNullAndAReason) {
    EXPECT_EQ(LoadLibrary(QStringLiteral("nvnosuchlibrary.dll")), nullptr);
    EXPECT_TRUE(LastLibraryError().contains(QLatin1String("libnvnosuchlibrary.so")))
        << LastLibraryError().toStdString();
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

TEST(LibraryLoading, AttachOnceDetachAtTheLastReleaseAndAttachAgainAtTheNextLoad) {
    const QString path = libDir() + QStringLiteral("/libnvtestattach.so");
    HMODULE first = LoadLibrary(QStringLiteral("nvtestattach.dll"));
    ASSERT_NE(first, nullptr) << LastLibraryError().toStdString();
    HMODULE second = LoadLibrary(QStringLiteral("nvtestattach.dll"));
    ASSERT_EQ(second, first);
    auto attaches = symbol<int (*)()>(first, "NvTestAttachCount");
    auto detaches = symbol<int (*)()>(first, "NvTestDetachCount");
    auto onDetach = symbol<void (**)()>(first, "NvTestOnDetach");
    ASSERT_TRUE(attaches && detaches && onDetach);
    // The library keeps its counts across loads in this process.
    const int attached = attaches();
    const int detached = detaches();
    EXPECT_GE(attached, 1);
    EXPECT_EQ(detached, attached - 1);

    ASSERT_TRUE(FreeLibrary(second));
    EXPECT_EQ(detaches(), detached);

    static bool residentAtDetach = false;
    static QString watched;
    watched = path;
    *onDetach = [] { residentAtDetach = resident(watched); };
    ASSERT_TRUE(FreeLibrary(first));
    *onDetach = nullptr;
    EXPECT_TRUE(residentAtDetach);
    EXPECT_EQ(detaches(), detached + 1);
    EXPECT_FALSE(FreeLibrary(first)) << "no reference is left";

    HMODULE again = LoadLibrary(QStringLiteral("nvtestattach.dll"));
    ASSERT_NE(again, nullptr) << LastLibraryError().toStdString();
    EXPECT_EQ(attaches(), attached + 1);
    ASSERT_TRUE(FreeLibrary(again));
    EXPECT_EQ(detaches(), detached + 2);
}

// Whatever a library handed out (its texts, its code) is still there after its last release.
TEST(LibraryLoading, WhatAReleasedLibraryHandedOutStaysValid) {
    HMODULE lib = LoadLibrary(QStringLiteral("nvtestattach.dll"));
    ASSERT_NE(lib, nullptr) << LastLibraryError().toStdString();
    auto text = symbol<const char* (*)()>(lib, "NvTestText");
    auto attaches = symbol<int (*)()>(lib, "NvTestAttachCount");
    ASSERT_TRUE(text && attaches);
    const char* handedOut = text();
    const int attached = attaches();
    ASSERT_TRUE(FreeLibrary(lib));

    EXPECT_STREQ(handedOut, "text of the library");
    EXPECT_STREQ(text(), "text of the library");
    EXPECT_EQ(attaches(), attached);
}

TEST(LibraryLoading, ARefusedAttachHoldsNoReferenceAndRunsAgainAtTheNextTry) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(LoadLibrary(QStringLiteral("nvtestrefuse.dll")), nullptr) << attempt;
        EXPECT_EQ(LastLibraryError(), QStringLiteral("Error creating or open memory mapped file")) << attempt;
    }
    void* probe = dlopen(QFile::encodeName(libDir() + QStringLiteral("/libnvtestrefuse.so")).constData(),
                         RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(probe, nullptr) << "the image stays mapped";
    dlclose(probe);
    EXPECT_FALSE(FreeLibrary(probe)) << "the refused loads handed out nothing";
}

TEST(LibraryLoading, ADirectoryInTheNameIsUsedAsGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.path() + QStringLiteral("/libnvtestattach.so");
    ASSERT_TRUE(QFile::copy(libDir() + QStringLiteral("/libnvtestattach.so"), copy));
    ASSERT_FALSE(resident(copy));
    HMODULE lib = LoadLibrary(dir.path() + QStringLiteral("/NvTestAttach.dll"));
    ASSERT_NE(lib, nullptr) << LastLibraryError().toStdString();
    EXPECT_TRUE(resident(copy));
    auto attaches = symbol<int (*)()>(lib, "NvTestAttachCount");
    ASSERT_NE(attaches, nullptr);
    // A copy of its own: attached once, whatever the library beside the program did.
    EXPECT_EQ(attaches(), 1);
    EXPECT_TRUE(FreeLibrary(lib));
}
