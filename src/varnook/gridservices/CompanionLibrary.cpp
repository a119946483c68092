/*
 * Makes the optional restore call and frees the handle once; a repeated Release finds null and
 * does nothing.
 */
#include "gridservices/CompanionLibrary.h"

#include "companion/CompanionAbi.h"

void CompanionLibrary::RestoreApplication() const {
    if (auto restore = Export<companion::SetOldApplicationProc>("SetOldApplication"))
        restore();
}

void CompanionLibrary::Release() {
    if (handle_)
        FreeLibrary(handle_);
    handle_ = nullptr;
}
