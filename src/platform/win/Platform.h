#pragma once
// The Windows platform id that decides how a named section is created. This platform
// counts as the NT line; tests may pretend to be another one.

constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr int VER_PLATFORM_WIN32_NT = 2;

// The platform id in force: the override when one is set, else VER_PLATFORM_WIN32_NT.
int Win32Platform();
// Tests only: report id from now on (0 or any unknown id stands for "another platform").
void OverrideWin32Platform(int id);
void ClearWin32PlatformOverride();
