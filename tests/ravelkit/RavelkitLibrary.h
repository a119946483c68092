#pragma once
// The real libravelkit.so, loaded as the module loads it, and its exports by name.
#include "win/Library.h"

#include <gtest/gtest.h>

class RavelkitLibrary final {
public:
    RavelkitLibrary() : module_(LoadLibrary(QStringLiteral("ravelkit.dll"))) {
        EXPECT_NE(module_, nullptr) << LastLibraryError().toStdString();
    }
    ~RavelkitLibrary() {
        if (module_)
            FreeLibrary(module_);
    }
    RavelkitLibrary(const RavelkitLibrary&) = delete;
    RavelkitLibrary& operator=(const RavelkitLibrary&) = delete;

    template <class Function>
    Function* Get(const char* name) const {
        auto* function = reinterpret_cast<Function*>(module_ ? GetProcAddress(module_, name) : nullptr);
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

private:
    HMODULE module_;
};

// Calls an answering export and copies its answer, as the module does.
template <class Function, class... Args>
QString Answer(Function* function, Args... args) {
    const char* const* answer = function(args...);
    return answer && *answer ? QString::fromUtf8(*answer) : QString();
}
