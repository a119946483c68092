#pragma once
// What an export changes in the application state, and SetOldApplication undoes: the
// export makes the caller's application object the current one so that the library's
// dialogs and boxes belong to it; Restore puts back the object that was current before.
class TApplication;

namespace ApplicationSwitch {
void Enter(TApplication* app);  // nullptr leaves the current one
void Restore();                 // nothing to do when no export changed anything
}  // namespace ApplicationSwitch
