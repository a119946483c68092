#pragma once
// Pretends to run on another Windows platform for the guard's lifetime.
#include "win/Platform.h"

class ScopedPlatformId final {
public:
    explicit ScopedPlatformId(int id) { OverrideWin32Platform(id); }
    ~ScopedPlatformId() { ClearWin32PlatformOverride(); }
    ScopedPlatformId(const ScopedPlatformId&) = delete;
    ScopedPlatformId& operator=(const ScopedPlatformId&) = delete;
};
