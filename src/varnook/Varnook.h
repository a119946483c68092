#pragma once
// libvarnook.so, the contract module, as the host loads it: the platform loader calls
// NvLibraryEntry at attach and detach, and the host calls the three exports. Nothing else
// is exported.
#include <cstdint>

class TApplication;
class TForm;

#define VARNOOK_EXPORT extern "C" __attribute__((visibility("default")))

// DLL_PROCESS_ATTACH: initialisation (login block, SysTable), then the attach step
// (connections, dbMain connected). 0 refuses the load; *errorText then holds the reason
// (UTF-8, static storage of the module). DLL_PROCESS_DETACH: the application object found at
// attach becomes current again, then finalisation.
VARNOOK_EXPORT int NvLibraryEntry(int reason, const char** errorText);

// Opens a new template window "合同范本设置" owned by hostApp and returns it hidden: the
// host shows it. When it is destroyed it calls closeProc (when not null) as it was at its
// last showing. reserved is ignored. Errors of the window's creation pass to the host.
VARNOOK_EXPORT TForm* callForm(TApplication* hostApp, void (*closeProc)(), intptr_t reserved);

// Opens a new business-scope window "合同经营范围" as a maximised MDI child of hostApp's
// main window (which must be an MDI frame) and returns it shown. When it closes it calls
// closeProc (when not null). reserved is ignored. Errors pass to the host.
VARNOOK_EXPORT TForm* SetHtManaItem(TApplication* hostApp, void (*closeProc)(), intptr_t reserved);

// Opens a new coverage lookup "经营范围查询" as a maximised MDI child of hostApp's main window,
// as SetHtManaItem does, and returns it shown. When it closes it calls closeProc (when not
// null). reserved is ignored. Errors pass to the host.
VARNOOK_EXPORT TForm* SetHtManaQuery(TApplication* hostApp, void (*closeProc)(), intptr_t reserved);
