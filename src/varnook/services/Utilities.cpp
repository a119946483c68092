/*
 * Formats dates and times, cuts a text at a separator and passes on two values from SystemInfo.
 */
#include "services/Utilities.h"

#include "win/SystemInfo.h"

QString FormatDateStr(const QDateTime& When) { return When.date().toString(QStringLiteral("yyyy-MM-dd")); }

QString FormatTimeStr(const QDateTime& When) { return When.time().toString(QStringLiteral("HH:mm:ss")); }

QString SplitByChar(const QString& S, QChar Sep, QChar Side) {
    const QChar side = Side.toUpper();
    if (side != u'L' && side != u'R')
        return S;
    // Only the first separator counts: "a-b-c" cut at '-' gives "a" for L and "b-c" for R.
    const qsizetype at = S.indexOf(Sep);
    if (at < 0)
        return S;
    return side == u'L' ? S.left(at) : S.mid(at + 1);
}

QString GetComputerNameStr() { return SystemInfo::ComputerName(); }

QString GetCurDir() { return SystemInfo::CurrentDirectory(); }
