/*
 * Converts between text and fixed-width GBK fields in a caller's raw block, and reads or writes
 * one little-endian integer there. The block must reach past the end of the field or status word
 * used.
 */
#include "win/LoginBlockLayout.h"

#include "text/Gbk.h"

#include <QtEndian>

#include <cstring>

namespace LoginBlockLayout {

namespace {
bool blank(QChar c) { return c.unicode() <= 32; }
}  // namespace

QString ReadField(const char* block, Field field) {
    const QString text = Gbk::decode(QByteArray(block + field.offset, field.width));
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    // Stopping at begin makes an all-blank field come out empty.
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QByteArray FieldBytes(Field field, const QString& value, char pad) {
    QByteArray bytes = Gbk::encode(value);
    if (bytes.size() > field.width)
        return {};
    bytes.append(field.width - bytes.size(), pad);
    return bytes;
}

bool WriteField(char* block, Field field, const QString& value, char pad) {
    QByteArray bytes = FieldBytes(field, value, pad);
    // Null means only "too wide": padding fills even an empty value to the width, so 4 bytes for
    // DbPassword gain 6 pad bytes and the copy below has its full 10.
    const bool whole = !bytes.isNull();
    if (!whole)
        bytes = FieldBytes(field, Gbk::truncateToBytes(value, field.width), pad);
    std::memcpy(block + field.offset, bytes.constData(), static_cast<size_t>(field.width));
    return whole;
}

qint32 ReadStatusWord(const char* block) { return qFromLittleEndian<qint32>(block + StatusWordOffset); }

void WriteStatusWord(char* block, qint32 value) { qToLittleEndian(value, block + StatusWordOffset); }

}  // namespace LoginBlockLayout
