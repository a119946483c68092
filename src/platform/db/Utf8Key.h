#pragma once
// A text value prepared for comparing with stored UTF-8 cells byte by byte. Every answer is
// the one QString gives on the decoded cell; where the bytes cannot tell (a malformed cell, a
// byte order mark, characters outside the BMP in an ordering, case folding beyond ASCII, an
// empty prefix) the answer is empty and the caller decodes and compares as text.
#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

class Utf8Key final {
public:
    explicit Utf8Key(const QString& value);

    // cell == value
    std::optional<bool> Equals(std::string_view cell) const;
    // cell.startsWith(value)
    std::optional<bool> StartsWith(std::string_view cell) const;
    // The sign of cell.compare(value).
    std::optional<int> Compare(std::string_view cell) const;
    // cell.compare(value, Qt::CaseInsensitive) == 0
    std::optional<bool> EqualsIgnoringCase(std::string_view cell) const;
    // cell.startsWith(value, Qt::CaseInsensitive)
    std::optional<bool> StartsWithIgnoringCase(std::string_view cell) const;

private:
    std::string_view Bytes() const { return {bytes_.constData(), std::size_t(bytes_.size())}; }

    QByteArray bytes_;
    bool usable_ = false;  // the value is what its bytes decode to, with no byte order mark
    bool ascii_ = false;
    bool bmp_ = false;              // no character outside the BMP
    bool replacementFree_ = false;  // no U+FFFD, which is what malformed bytes decode to
};
