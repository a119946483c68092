#pragma once
// Bytes gathered in a temporary file, in large writes, to be copied on later (a part of a
// workbook that is only assembled when its last row is in). Failures raise EInOutError
// with the reason.
#include <QByteArray>
#include <QTemporaryFile>

class ZipWriter;

class SpoolFile final {
public:
    SpoolFile();

    void Append(const QByteArray& bytes);
    // Everything appended so far.
    qint64 Size() const { return written_ + buffer_.size(); }
    // Writes everything appended into the open entry of zip.
    void CopyTo(ZipWriter& zip);

private:
    void Flush();
    [[noreturn]] void Fail() const;

    QTemporaryFile file_;
    QByteArray buffer_;
    qint64 written_ = 0;
};
