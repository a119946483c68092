/*
 * Forwards the module's exports to the routines that do the work, one call each. The window
 * exports leave their third argument unnamed, and exceptions pass through because nothing here
 * catches them.
 */
#include "Varnook.h"

#include "scope/HtManaItem.h"
#include "scope/HtManaQuery.h"
#include "services/ModuleEntry.h"
#include "templates/HtText.h"

int NvLibraryEntry(int reason, const char** errorText) { return ModuleEntry(reason, errorText); }

TForm* callForm(TApplication* hostApp, void (*closeProc)(), intptr_t) { return OpenTemplateWindow(hostApp, closeProc); }

TForm* SetHtManaItem(TApplication* hostApp, void (*closeProc)(), intptr_t) {
    return OpenScopeWindow(hostApp, closeProc);
}

TForm* SetHtManaQuery(TApplication* hostApp, void (*closeProc)(), intptr_t) {
    return OpenManaQueryWindow(hostApp, closeProc);
}
