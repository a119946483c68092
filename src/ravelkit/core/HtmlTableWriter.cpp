#include "core/HtmlTableWriter.h"

#include "text/Exception.h"
#include "text/SystemError.h"

#include <cerrno>

namespace {

// The cells keep their white space (pre-wrap), so a value goes in as it is, only escaped. A
// carriage return is a character reference: parsers read a raw CR LF back as LF alone.
QString Escaped(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return escaped;
}

}  // namespace

void HtmlTableWriter::Check() {
    if (out_->status() != QTextStream::Ok)
        Fail();
}

void HtmlTableWriter::Fail() {
    // Called right after the failing step, while errno still tells why.
    throw EInOutError(errno ? SystemError::Reason(errno) : file_.errorString());
}

void HtmlTableWriter::Begin(const QString& path, const QString& title, const QStringList& columnTitles,
                            const QList<int>& columnWidths) {
    file_.setFileName(path);
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail();
    out_ = std::make_unique<QTextStream>(&file_);
    out_->setEncoding(QStringConverter::Utf8);
    *out_ << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>" << Escaped(title)
          << "</title>\n<style>table{border-collapse:collapse}th,td{border:1px solid #888;padding:2px "
             "4px;white-space:pre-wrap}"
             "th{background:#f2f9fd}</style>\n</head>\n<body>\n<h1>"
          << Escaped(title) << "</h1>\n<table>\n<thead>\n<tr>";
    for (int i = 0; i < columnTitles.size(); ++i) {
        *out_ << "<th";
        // Widths may be fewer than the titles, and zero or less means unset: widths 80 and 0 with
        // three titles style only the first, as 80px.
        if (i < columnWidths.size() && columnWidths[i] > 0)
            *out_ << " style=\"width:" << columnWidths[i] << "px\"";
        *out_ << '>' << Escaped(columnTitles[i]) << "</th>";
    }
    *out_ << "</tr>\n</thead>\n<tbody>\n";
    Check();
}

void HtmlTableWriter::Row(const QStringList& values) {
    *out_ << "<tr>";
    for (const QString& value : values)
        *out_ << "<td>" << Escaped(value) << "</td>";
    *out_ << "</tr>\n";
    Check();
}

void HtmlTableWriter::Finish() {
    *out_ << "</tbody>\n</table>\n</body>\n</html>\n";
    // Two buffers are emptied in turn: the stream's into file_ here, then file_'s own below, each
    // with its own check.
    out_->flush();
    Check();
    out_.reset();
    if (!file_.flush())
        Fail();
    file_.close();
}
