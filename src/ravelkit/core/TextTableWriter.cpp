#include "core/TextTableWriter.h"

#include "text/Exception.h"
#include "text/SystemError.h"

#include <cerrno>

#include <algorithm>

namespace {

// Called right after the failing step, while errno still tells why.
[[noreturn]] void Fail(const QFile& file)
{
    throw EInOutError(errno ? SystemError::Reason(errno) : file.errorString());
}

// A field that holds a tab, a line break or a quote is quoted, its quotes doubled; any
// other field is written as it is.
QString Cell(const QString& value)
{
    const bool special = std::any_of(value.begin(), value.end(), [](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('"');
    });
    if (!special)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

void TextTableWriter::Begin(const QString& path, const QString&, const QStringList& columnTitles, const QList<int>&)
{
    file_.setFileName(path);
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(file_);
    out_ = std::make_unique<QTextStream>(&file_);
    out_->setEncoding(QStringConverter::Utf8);
    // Without the mark some spreadsheets take the file for the local code page.
    out_->setGenerateByteOrderMark(true);
    Line(columnTitles);
}

void TextTableWriter::Line(const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            *out_ << '\t';
        *out_ << Cell(values[i]);
    }
    *out_ << "\r\n";
    if (out_->status() != QTextStream::Ok)
        Fail(file_);
}

void TextTableWriter::Row(const QStringList& values)
{
    Line(values);
}

void TextTableWriter::Finish()
{
    out_->flush();
    if (out_->status() != QTextStream::Ok || !file_.flush())
        Fail(file_);
    out_.reset();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        Fail(file_);
}
