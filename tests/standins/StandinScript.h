#pragma once
// What the stand-in companion libraries answer and what they were asked. The script and
// the record live in a library of their own that the tests link, so they outlive every
// load and release of the stand-ins. One process, one script: the tests run one at a time
// per process. Library names are "ravelkit" and "quillet".
#include <QList>
#include <QString>
#include <QStringList>

#if defined(NV_STANDIN_SCRIPT_BUILD)
#define NV_STANDIN_SCRIPT_API __attribute__((visibility("default")))
#else
#define NV_STANDIN_SCRIPT_API
#endif

struct StandinCall {
    QString library;
    QString name;  // an export, or "attach" / "detach" for the load entry
    QStringList args;
};

class NV_STANDIN_SCRIPT_API StandinScript final {
public:
    enum class Failure { None, PlatformError, LibraryTextError, ForeignError };

    // Forgets the script and the record.
    static void Reset();

    // The text an answering export returns; unscripted exports answer the empty text
    // (a null pointer).
    static void SetAnswer(const QString& exportName, const QString& answer);
    static QString Answer(const QString& exportName);
    // An export that raises: the platform's Exception with the message; a database error
    // whose text lives in the library itself ("打印机没有准备好"); or something that is no
    // std::exception at all.
    static void SetFailure(const QString& exportName, Failure failure, const QString& message = {});
    static Failure FailureOf(const QString& exportName);
    static QString FailureMessage(const QString& exportName);
    // The library refuses to load (its load entry answers 0).
    static void SetRefuseLoad(const QString& library, bool refuse);
    static bool RefusesLoad(const QString& library);

    static void Record(const QString& library, const QString& name, const QStringList& args);
    static QList<StandinCall> Calls();
    // "library:name" of every call, in order.
    static QStringList CallNames();
    // The arguments of the only call of the export; when there was not exactly one, a list
    // that says how many there were (so that a comparison fails and shows it).
    static QStringList ArgsOfOnly(const QString& exportName);
    // Loads minus releases seen by the load entry: 1 while the platform holds the library.
    static int LoadDepth(const QString& library);

    // How the stand-ins write arguments down.
    static QString Pointer(const void* p);
    static QString Text(const char* utf8);  // "<null>" for a null pointer
};
