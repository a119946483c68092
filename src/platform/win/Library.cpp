/*
 * Turns Windows-style library names into shared objects and opens, queries and releases them
 * through the dynamic loader. LoadLibrary finds the file with open, runs the library's entry on
 * the first reference and counts references per handle; FreeLibrary counts down and runs the entry
 * again at 0. Counts and error text are static and unlocked, so calls must stay on one thread.
 */
#include "win/Library.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>
#include <link.h>

namespace {

// References handed out per loader handle; the loader counts its own as well.
QHash<void*, int>& references() {
    // dlopen returns the same handle for a library that is already open, so the handle identifies
    // repeated loads.
    static QHash<void*, int> counts;
    return counts;
}

QString& lastError() {
    // Written on failure only: a later success does not clear it, so read it right after a failed
    // call.
    static QString text;
    return text;
}

QString loaderError() {
    // Reading the message also clears it in the loader, hence the single call.
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QString();
}

QString programDirectory() { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath(); }

// dlsym on a handle also searches the library's dependencies; an export counts only
// when it lives in the library itself, as GetProcAddress on Windows.
void* ownSymbol(void* handle, const char* name) {
    dlerror();
    void* sym = dlsym(handle, name);
    if (!sym)
        return nullptr;
    link_map* map = nullptr;
    Dl_info info{};
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !dladdr(sym, &info) || !map)
        return nullptr;
    // One path is the file containing the address, the other the file behind the handle; if they
    // differ, the symbol came from a dependency.
    return QByteArray(info.dli_fname) == QByteArray(map->l_name) ? sym : nullptr;
}

// dlclose never unmaps what is opened here (see Library.h).
void* openFile(const QString& path) {
    // RTLD_NOW makes an unresolved symbol fail here, not at a later call; RTLD_LOCAL keeps the
    // library's names from resolving those of libraries loaded later.
    return dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

void* open(const QString& fileName) {
    const QString so = SharedObjectName(fileName);
    if (so.contains(u'/'))
        return openFile(so);
    const QString dir = programDirectory();
    // For a program in build/bin, "ravelkit.dll" is tried as build/bin/libravelkit.so, then
    // build/lib/libravelkit.so. The first file that exists settles it, even if loading it fails.
    for (const QString& candidate : {dir + u'/' + so, QDir::cleanPath(dir + QStringLiteral("/../lib/") + so)}) {
        if (QFileInfo(candidate).isFile())
            return openFile(candidate);
    }
    return openFile(so);
}

}  // namespace

QString SharedObjectName(const QString& fileName) {
    if (!fileName.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return fileName;
    // Without a slash this is -1, so dir is empty and base starts at 0. "lib/Varnook.dll" gives
    // "lib/" and "varnook", so "lib/libvarnook.so"; only the file name is lowercased.
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const QString dir = fileName.left(slash + 1);
    const QString base = fileName.mid(slash + 1).chopped(4).toLower();
    return dir + QStringLiteral("lib") + base + QStringLiteral(".so");
}

HMODULE LoadLibrary(const QString& fileName) {
    void* handle = open(fileName);
    if (!handle) {
        lastError() = loaderError();
        return nullptr;
    }
    int& refs = references()[handle];
    // Zero means a first load or one after the last release; operator[] has just created the entry
    // in both cases.
    if (refs == 0) {
        if (auto entry = reinterpret_cast<NvLibraryEntryProc>(ownSymbol(handle, "NvLibraryEntry"))) {
            const char* why = nullptr;
            if (entry(DLL_PROCESS_ATTACH, &why) == 0) {
                // The text is the library's, valid until its next call: keep a copy.
                lastError() = why && *why ? QString::fromUtf8(why) : QStringLiteral("库 %1 拒绝装入").arg(fileName);
                // Removes the zero entry, so that FreeLibrary will not know the refused handle;
                // dlclose then balances the dlopen.
                references().remove(handle);
                dlclose(handle);
                return nullptr;
            }
        }
    }
    ++refs;
    return handle;
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name)
        return nullptr;
    void* sym = ownSymbol(module, name);
    if (!sym)
        lastError() = QStringLiteral("库中没有输出函数 %1").arg(QLatin1String(name));
    return sym;
}

bool FreeLibrary(HMODULE module) {
    auto it = references().find(module);
    // Null and foreign handles stop here and never reach dlclose.
    if (it == references().end()) {
        lastError() = QStringLiteral("不是已装入的库");
        return false;
    }
    // After two loads the first release leaves 1 and skips the entry; the second reaches 0 and
    // runs it while the handle is still open.
    if (--it.value() == 0) {
        references().erase(it);
        if (auto entry = reinterpret_cast<NvLibraryEntryProc>(ownSymbol(module, "NvLibraryEntry"))) {
            const char* ignored = nullptr;
            entry(DLL_PROCESS_DETACH, &ignored);
        }
    }
    // Each successful LoadLibrary made one dlopen, so each release makes one dlclose, whatever the
    // count.
    if (dlclose(module) != 0) {
        lastError() = loaderError();
        return false;
    }
    return true;
}

QString LastLibraryError() { return lastError(); }
