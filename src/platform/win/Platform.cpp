/*
 * Keeps one process-wide override of the platform id, which wins over the default until cleared.
 */
#include "win/Platform.h"

#include <optional>

namespace {
std::optional<int> overridden;
}

int Win32Platform() { return overridden.value_or(VER_PLATFORM_WIN32_NT); }

void OverrideWin32Platform(int id) { overridden = id; }

void ClearWin32PlatformOverride() { overridden.reset(); }
