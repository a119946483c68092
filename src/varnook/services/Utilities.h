#pragma once
// Small text and system helpers of the logs and the grid services.
#include <QChar>
#include <QDateTime>
#include <QString>

// "YYYY-MM-DD"
QString FormatDateStr(const QDateTime& When);
// "HH:MM:SS" on the 24-hour clock.
QString FormatTimeStr(const QDateTime& When);
// Side 'L' (or 'l'): the text before the first Sep, or S when Sep does not occur.
// Side 'R' (or 'r'): the text after the first Sep, or S when Sep does not occur.
// Any other side: S unchanged.
QString SplitByChar(const QString& S, QChar Sep, QChar Side);
// The machine's network name (at most 15 characters), empty when it cannot be read.
QString GetComputerNameStr();
// The current directory, without a trailing "/" unless it is the root.
QString GetCurDir();
