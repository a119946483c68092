#pragma once
// Loading the suite's libraries by their Windows file names. "ravelkit.dll" stands for
// libravelkit.so; the program's directory is searched first, then ../lib beside it
// (build/bin and build/tests next to build/lib), then wherever the dynamic loader looks.
//
// A library may export
//     extern "C" int NvLibraryEntry(int reason, const char** errorText);
// It is called with DLL_PROCESS_ATTACH when the library is first loaded (0 refuses the
// load; errorText, when set, says why) and with DLL_PROCESS_DETACH before the last
// reference handed out by LoadLibrary is released. Call from the user-interface thread.
//
// A library's code and data stay mapped for the rest of the process once it has been
// loaded, also after the last release and after a refused attach: what it handed out
// (literal texts kept in Qt's caches, function-static data, objects with its vtables,
// function pointers) never dangles. Loading it again runs its attach entry again; its static
// data is then as the last detach left it, not as a fresh image would have it.
#include <QString>

using HMODULE = void*;

constexpr int DLL_PROCESS_DETACH = 0;
constexpr int DLL_PROCESS_ATTACH = 1;

using NvLibraryEntryProc = int (*)(int reason, const char** errorText);

// The shared-object name of a library file name: "Varnook.dll" -> "libvarnook.so".
// Names without ".dll" stay as they are; a directory part is kept.
QString SharedObjectName(const QString& fileName);

// 0 when the library cannot be found or loaded or refuses the load (see LastLibraryError).
HMODULE LoadLibrary(const QString& fileName);
// The library's own export called name, or nullptr.
void* GetProcAddress(HMODULE module, const char* name);
// Releases one reference handed out by LoadLibrary; false for a handle it does not know.
bool FreeLibrary(HMODULE module);
// Why the last LoadLibrary, GetProcAddress or FreeLibrary failed.
QString LastLibraryError();
