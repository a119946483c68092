#pragma once
// GBK (code page 936) conversion: the login block and the error log are GBK bytes,
// column widths count GBK bytes. Everything inside the program is QString.
#include <QByteArray>
#include <QString>

namespace Gbk {
// Invalid bytes decode as U+FFFD; never throws.
QString decode(const QByteArray& bytes);
// Characters GBK cannot hold become '?'.
QByteArray encode(const QString& text);
// Length of text in GBK bytes: two for a Chinese character, one for ASCII.
int byteLength(const QString& text);
// The longest prefix of text that fits in maxBytes GBK bytes, never splitting a character.
QString truncateToBytes(const QString& text, int maxBytes);
}  // namespace Gbk
