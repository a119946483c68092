/*
 * Converts text between QString and GBK bytes through iconv, and measures or cuts text by its GBK
 * width without converting it. Decoding goes from GBK to UTF-8, encoding from UTF-32LE to GBK,
 * both through one loop that replaces what it cannot convert and carries on. Each call opens its
 * own descriptor, so calls share no state.
 */
#include "text/Gbk.h"

#include <iconv.h>

#include <QList>

#include <algorithm>
#include <cerrno>

namespace {

// One iconv conversion; the descriptor is closed when the converter goes.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; an invalid or unconvertible unit is replaced.
    QByteArray run(const QByteArray& in, int unitSize, const QByteArray& replacement) {
        QByteArray out;
        if (!valid())
            return out;
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        char buffer[4096];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            // E2BIG only means the buffer is full: src has already advanced, so the loop goes
            // round again for the rest.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                // EILSEQ or EINVAL: skip one unit and mark it.
                out.append(replacement);
                size_t skip = std::min(srcLeft, static_cast<size_t>(unitSize));
                src += skip;
                srcLeft -= skip;
                // Returns the descriptor to its initial state before the next unit is read.
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

namespace Gbk {

QString decode(const QByteArray& bytes) {
    Converter c("UTF-8", "GBK");
    return QString::fromUtf8(c.run(bytes, 1, QByteArray("\xEF\xBF\xBD")));
}

QByteArray encode(const QString& text) {
    Converter c("GBK", "UTF-32LE");
    QByteArray utf32;
    const auto ucs4 = text.toUcs4();
    utf32.resize(ucs4.size() * 4);
    for (qsizetype i = 0; i < ucs4.size(); ++i) {
        const char32_t u = ucs4[i];
        // Low byte first, as UTF-32LE asks on any host: U+4E2D becomes 2D 4E 00 00.
        utf32[i * 4] = static_cast<char>(u & 0xFF);
        utf32[i * 4 + 1] = static_cast<char>((u >> 8) & 0xFF);
        utf32[i * 4 + 2] = static_cast<char>((u >> 16) & 0xFF);
        utf32[i * 4 + 3] = static_cast<char>((u >> 24) & 0xFF);
    }
    return c.run(utf32, 4, QByteArray("?"));
}

int byteLength(const QString& text) {
    int n = 0;
    for (const QChar ch : text) {
        // A surrogate pair is counted once, as two bytes, at its high half.
        if (ch.isLowSurrogate())
            continue;
        n += ch.unicode() < 0x80 ? 1 : 2;
    }
    return n;
}

// Uses the same widths as byteLength. For "a中b" and maxBytes 2, "a" brings n to 1 and the next
// character would make 3, so "a" is returned; a limit of 3 gives "a中". Zero or less gives an empty
// string.
QString truncateToBytes(const QString& text, int maxBytes) {
    int n = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const int w = text[i].unicode() < 0x80 ? 1 : 2;
        if (n + w > maxBytes)
            break;
        n += w;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

}  // namespace Gbk
