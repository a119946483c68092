#pragma once
// One load of a companion library for the length of one operation: loaded by its Windows
// file name on construction, released when the object goes (unless kept).
#include "win/Library.h"

#include <QString>
#include <cstdint>

class CompanionLibrary final {
public:
    explicit CompanionLibrary(const QString& fileName) : handle_(LoadLibrary(fileName)) {}
    ~CompanionLibrary() { Release(); }
    CompanionLibrary(const CompanionLibrary&) = delete;
    CompanionLibrary& operator=(const CompanionLibrary&) = delete;

    HMODULE Handle() const { return handle_; }
    // The handle taken as an unsigned number, as the grid-dialog bridge judges a load.
    std::uintptr_t HandleValue() const { return reinterpret_cast<std::uintptr_t>(handle_); }

    template <class Proc>
    Proc Export(const char* name) const {
        return handle_ ? reinterpret_cast<Proc>(GetProcAddress(handle_, name)) : nullptr;
    }
    // Calls the library's "SetOldApplication" when it has one.
    void RestoreApplication() const;

    void Release();
    // The library stays loaded for the rest of the process.
    void Keep() { handle_ = nullptr; }

private:
    HMODULE handle_;
};
