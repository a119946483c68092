#include "core/TextTableWriter.h"

#include "text/Exception.h"
#include "text/SystemError.h"

#include <cerrno>
#include <cstring>

namespace {

// Called right after the failing step, while errno still tells why.
[[noreturn]] void Fail(const QFile& file) {
    throw EInOutError(errno ? SystemError::Reason(errno) : file.errorString());
}

// The bytes that put a field in quotes; UTF-8 has none of them inside a longer character.
bool NeedsQuotes(std::string_view value) {
    for (const char c : value)
        if (static_cast<unsigned char>(c) <= '"' && (c == '\t' || c == '\r' || c == '\n' || c == '"'))
            return true;
    return false;
}

}  // namespace

void TextTableWriter::Begin(const QString& path, const QString&, const QStringList& columnTitles, const QList<int>&) {
    file_.setFileName(path);
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(file_);
    buffer_ = std::make_unique_for_overwrite<char[]>(BufferSize);
    used_ = 0;
    // Without the mark some spreadsheets take the file for the local code page.
    Put("\xEF\xBB\xBF");
    Row(columnTitles);
}

void TextTableWriter::Put(std::string_view bytes) {
    if (bytes.size() > BufferSize - used_) {
        Flush();
        if (bytes.size() > BufferSize) {
            errno = 0;
            if (file_.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
                Fail(file_);
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void TextTableWriter::Put(char byte) {
    if (used_ == BufferSize)
        Flush();
    buffer_[used_++] = byte;
}

void TextTableWriter::Flush() {
    errno = 0;
    if (used_ > 0 && file_.write(buffer_.get(), qint64(used_)) != qint64(used_))
        Fail(file_);
    used_ = 0;
}

// A field that holds a tab, a line break or a quote is quoted, its quotes doubled; any other
// field is written as it is.
void TextTableWriter::Cell(std::string_view value) {
    if (!NeedsQuotes(value)) {
        Put(value);
        return;
    }
    Put('"');
    for (std::size_t from = 0;;) {
        const std::size_t quote = value.find('"', from);
        if (quote == std::string_view::npos) {
            Put(value.substr(from));
            break;
        }
        Put(value.substr(from, quote + 1 - from));
        Put('"');
        from = quote + 1;
    }
    Put('"');
}

void TextTableWriter::Row(const QStringList& values) {
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            Put('\t');
        const QByteArray bytes = values[i].toUtf8();
        Cell(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    Put("\r\n");
}

void TextTableWriter::RowUtf8(const std::vector<std::string_view>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            Put('\t');
        Cell(cells[i]);
    }
    Put("\r\n");
}

void TextTableWriter::Finish() {
    Flush();
    errno = 0;
    if (!file_.flush())
        Fail(file_);
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        Fail(file_);
}
