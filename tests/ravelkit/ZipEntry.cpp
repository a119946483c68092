/*
 * Finds one member of a zip archive and returns its bytes, inflating them with zlib unless they
 * are stored. The whole file is read into memory; the end record leads to the central directory,
 * the entry with the exact name leads to its local header, and the data follows that header. An
 * empty result stands for a failure as well as for a member without content.
 */
#include "ZipEntry.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {
quint32 U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
}  // namespace

QByteArray ZipEntry(const QString& archivePath, const QString& memberName)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = file.readAll();
    // The central directory knows the sizes even when the local header defers them.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    qsizetype at = U32(zip, end + 16);
    const int entries = U16(zip, end + 10);
    for (int i = 0; i < entries && at + 46 <= zip.size(); ++i) {
        const quint16 method = U16(zip, at + 10);
        const quint32 compressed = U32(zip, at + 20), size = U32(zip, at + 24);
        const quint16 nameLength = U16(zip, at + 28), extra = U16(zip, at + 30), comment = U16(zip, at + 32);
        const quint32 local = U32(zip, at + 42);
        const QByteArray name = zip.mid(at + 46, nameLength);
        // Moving on before the name test lets the continue below land on the next entry.
        at += 46 + nameLength + extra + comment;
        if (QString::fromUtf8(name) != memberName)
            continue;
        // The local header has name and extra lengths of its own, which may differ from the
        // directory's. With local at 100, a 5-byte name and no extra field, the data starts at 100
        // + 30 + 5 = 135.
        const qsizetype data = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
        const QByteArray raw = zip.mid(data, compressed);
        if (method == 0)
            return raw;
        QByteArray out(qsizetype(size), '\0');
        z_stream stream {};
        // Negative window bits select raw deflate, because zip data carries no zlib header or
        // trailer.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return {};
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
        stream.avail_in = uInt(raw.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        const int result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        return result == Z_STREAM_END ? out : QByteArray();
    }
    return {};
}
