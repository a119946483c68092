#pragma once
// The module's life in the host process: initialisation and the attach step when the
// platform loader attaches the library, the detach step and finalisation when it detaches
// it. All on the host's user-interface thread.
class TApplication;

// A procedure of the host that the module's windows call when they go.
using TCloseProc = void (*)();

// Opens the login block and fills SysTable; once only: a repeated call does nothing.
// Raises Exception when the login block cannot be opened.
void InitializeModule();
// Releases SysTable and closes the login block; does nothing unless initialised.
void FinalizeModule();

// The attach step: remembers the current application object, creates the three
// connections owned by it and connects dbMain with the trimmed DbAlias and DbPassword.
// The data layer's EDatabaseError passes.
void AttachModule();
// The detach step: the application object remembered at attach becomes current again.
void DetachModule();
// The application object that was current at attach; nullptr before.
TApplication* SavedApplication();

// The library entry's work for a loader reason: attach runs initialisation and the attach
// step, detach the detach step and finalisation; other reasons do nothing. Answers 0 when
// attaching failed: then whatever was done is undone and *ErrorText (when ErrorText is not
// null) points at the error's text, UTF-8, valid until the next call.
int ModuleEntry(int Reason, const char** ErrorText);
