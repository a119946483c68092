#include "db/Utf8Key.h"

#include <cstdint>
#include <cstring>

namespace {

enum class Form { Malformed, Ascii, Bmp, Supplementary };

// Takes the bytes as the result decodes them: well-formed UTF-8 without a byte order mark
// decodes to exactly its code points, anything else goes its own way and counts as malformed.
Form Classify(std::string_view utf8) {
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = in + utf8.size();
    for (std::uint64_t word; end - in >= 8 && (std::memcpy(&word, in, 8), (word & 0x8080808080808080u) == 0);)
        in += 8;
    Form form = Form::Ascii;
    const auto tail = [&](std::ptrdiff_t at) { return (in[at] & 0xC0) == 0x80; };
    while (in < end) {
        const unsigned lead = *in;
        if (lead < 0x80) {
            ++in;
        } else if (lead >= 0xC2 && lead < 0xE0 && end - in >= 2 && tail(1)) {
            in += 2;
            form = form == Form::Ascii ? Form::Bmp : form;
        } else if (lead >= 0xE0 && lead < 0xF0 && end - in >= 3 && tail(1) && tail(2) && !(lead == 0xE0 && in[1] < 0xA0)
                   && !(lead == 0xED && in[1] >= 0xA0) && !(lead == 0xEF && in[1] == 0xBB && in[2] == 0xBF)) {
            in += 3;
            form = form == Form::Ascii ? Form::Bmp : form;
        } else if (lead >= 0xF0 && lead < 0xF5 && end - in >= 4 && tail(1) && tail(2) && tail(3)
                   && !(lead == 0xF0 && in[1] < 0x90) && !(lead == 0xF4 && in[1] >= 0x90)) {
            in += 4;
            form = Form::Supplementary;
        } else {
            return Form::Malformed;
        }
    }
    return form;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

}  // namespace

Utf8Key::Utf8Key(const QString& value) : bytes_(value.toUtf8()) {
    const Form form = Classify(Bytes());
    usable_ = form != Form::Malformed && QString::fromUtf8(bytes_) == value;
    ascii_ = form == Form::Ascii;
    bmp_ = form == Form::Ascii || form == Form::Bmp;
    replacementFree_ = !value.contains(QChar(QChar::ReplacementCharacter));
}

std::optional<bool> Utf8Key::Equals(std::string_view cell) const {
    if (!usable_)
        return std::nullopt;
    if (cell == Bytes())
        return true;
    // Malformed bytes decode to text with U+FFFD and a byte order mark may be dropped only in
    // front: other cells that differ in bytes differ as text without looking further.
    if (replacementFree_ && !cell.starts_with("\xef\xbb\xbf"))
        return false;
    if (Classify(cell) == Form::Malformed)
        return std::nullopt;
    return false;
}

std::optional<bool> Utf8Key::StartsWith(std::string_view cell) const {
    // An empty prefix is left to text: there a null and an empty value answer differently.
    if (!usable_ || bytes_.isEmpty() || Classify(cell) == Form::Malformed)
        return std::nullopt;
    return cell.starts_with(Bytes());
}

std::optional<int> Utf8Key::Compare(std::string_view cell) const {
    // UTF-8 sorts by code point, QString by UTF-16 unit: the two agree within the BMP.
    if (!usable_ || !bmp_)
        return std::nullopt;
    const Form form = Classify(cell);
    if (form == Form::Malformed || form == Form::Supplementary)
        return std::nullopt;
    const int order = cell.compare(Bytes());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::optional<bool> Utf8Key::EqualsIgnoringCase(std::string_view cell) const {
    // Some letters beyond ASCII fold onto ASCII ones (the Kelvin sign onto k): those cells go to text.
    if (!usable_ || !ascii_ || Classify(cell) != Form::Ascii)
        return std::nullopt;
    return SameIgnoringAsciiCase(cell, Bytes());
}

std::optional<bool> Utf8Key::StartsWithIgnoringCase(std::string_view cell) const {
    if (!usable_ || !ascii_ || bytes_.isEmpty() || Classify(cell) != Form::Ascii)
        return std::nullopt;
    return cell.size() >= std::size_t(bytes_.size())
           && SameIgnoringAsciiCase(cell.substr(0, std::size_t(bytes_.size())), Bytes());
}
