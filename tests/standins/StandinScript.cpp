#include "StandinScript.h"

#include <QHash>

namespace {

struct Script {
    QHash<QString, QString> answers;
    QHash<QString, StandinScript::Failure> failures;
    QHash<QString, QString> failureMessages;
    QHash<QString, bool> refusals;
    QList<StandinCall> calls;
};

Script& script() {
    static Script s;
    return s;
}

}  // namespace

// Replaces the whole struct, so answers, failures, refusals and calls go together.
void StandinScript::Reset() { script() = Script(); }

void StandinScript::SetAnswer(const QString& exportName, const QString& answer) {
    script().answers.insert(exportName, answer);
}

QString StandinScript::Answer(const QString& exportName) { return script().answers.value(exportName); }

// Stays in force for every later call of the export until it is set again or Reset runs.
void StandinScript::SetFailure(const QString& exportName, Failure failure, const QString& message) {
    script().failures.insert(exportName, failure);
    script().failureMessages.insert(exportName, message);
}

StandinScript::Failure StandinScript::FailureOf(const QString& exportName) {
    return script().failures.value(exportName, Failure::None);
}

QString StandinScript::FailureMessage(const QString& exportName) { return script().failureMessages.value(exportName); }

void StandinScript::SetRefuseLoad(const QString& library, bool refuse) { script().refusals.insert(library, refuse); }

bool StandinScript::RefusesLoad(const QString& library) { return script().refusals.value(library, false); }

void StandinScript::Record(const QString& library, const QString& name, const QStringList& args) {
    script().calls.append({library, name, args});
}

QList<StandinCall> StandinScript::Calls() { return script().calls; }

QStringList StandinScript::CallNames() {
    QStringList names;
    for (const StandinCall& c : script().calls)
        names.append(c.library + u':' + c.name);
    return names;
}

// Two calls give the single entry "<2 calls>", none gives "<0 calls>".
QStringList StandinScript::ArgsOfOnly(const QString& exportName) {
    QList<QStringList> found;
    for (const StandinCall& c : script().calls)
        if (c.name == exportName)
            found.append(c.args);
    return found.size() == 1 ? found.first() : QStringList{QStringLiteral("<%1 calls>").arg(found.size())};
}

// Attach, detach, attach gives 1; "refused" entries and ordinary exports do not count. A Reset
// while the library is held forgets its attach, so the later detach gives -1.
int StandinScript::LoadDepth(const QString& library) {
    int depth = 0;
    for (const StandinCall& c : script().calls) {
        if (c.library != library)
            continue;
        if (c.name == QLatin1String("attach"))
            ++depth;
        else if (c.name == QLatin1String("detach"))
            --depth;
    }
    return depth;
}

QString StandinScript::Pointer(const void* p) {
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

QString StandinScript::Text(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QStringLiteral("<null>"); }
