/*
 * Remembers the application object from before the first of several Enter calls, so that one
 * Restore undoes them all.
 */
#include "core/ApplicationSwitch.h"

#include "win/Application.h"

namespace {
// A flag of its own, because the remembered object may itself be null.
bool switched = false;
TApplication* previous = nullptr;
}  // namespace

void ApplicationSwitch::Enter(TApplication* app) {
    if (!app || app == Application())
        return;
    if (!switched) {
        previous = Application();
        switched = true;
    }
    SetApplication(app);
}

void ApplicationSwitch::Restore() {
    if (!switched)
        return;
    SetApplication(previous);
    switched = false;
    previous = nullptr;
}
