#pragma once
// The common body of a stand-in export: write the call down, raise when the script says
// so, and keep the answer in a variable of the library, as the real companions do.
// Texts handed to the script are allocated (no QStringLiteral): the record outlives the library.
#include "StandinScript.h"

#include "text/Exception.h"

#include <QByteArray>

#define NV_STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace standin {

inline void call(const char* library, const char* name, const QStringList& args) {
    StandinScript::Record(QLatin1String(library), QLatin1String(name), args);
    switch (StandinScript::FailureOf(QLatin1String(name))) {
    case StandinScript::Failure::None:
        return;
    case StandinScript::Failure::PlatformError:
        throw Exception(StandinScript::FailureMessage(QLatin1String(name)));
    case StandinScript::Failure::LibraryTextError:
        // A literal: its characters are in this library and go when it is released.
        throw EDatabaseError(QStringLiteral("打印机没有准备好"));
    case StandinScript::Failure::ForeignError:
        throw 42;
    }
}

// The library's answer variable: valid until the next answer or until the library goes.
inline const char* const* answer(const char* library, const char* name, const QStringList& args) {
    static QByteArray text;
    static const char* held = nullptr;
    call(library, name, args);
    const QString scripted = StandinScript::Answer(QLatin1String(name));
    text = scripted.toUtf8();
    held = scripted.isEmpty() ? nullptr : text.constData();
    return &held;
}

// The load entry the platform calls after loading and before releasing the library.
inline int entry(const char* library, int reason, const char** errorText) {
    if (reason == 1 && StandinScript::RefusesLoad(QLatin1String(library))) {
        StandinScript::Record(QLatin1String(library), QString::fromLatin1("refused"), {});
        *errorText = "the stand-in was told to refuse the load";
        return 0;
    }
    StandinScript::Record(QLatin1String(library),
                          reason == 1 ? QString::fromLatin1("attach") : QString::fromLatin1("detach"), {});
    return 1;
}

}  // namespace standin
