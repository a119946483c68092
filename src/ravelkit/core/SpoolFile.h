#pragma once
// Bytes gathered in a temporary file, in large writes, to be copied on later (a part of a
// workbook that is only assembled when its last row is in). Failures raise EInOutError
// naming the file the bytes are meant for.
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

class ZipWriter;

class SpoolFile final {
public:
    explicit SpoolFile(QString target);

    void Append(const QByteArray& bytes);
    // Everything appended so far.
    qint64 Size() const { return written_ + buffer_.size(); }
    // Writes everything appended into the open entry of zip.
    void CopyTo(ZipWriter& zip);

private:
    void Flush();
    [[noreturn]] void Fail() const;

    QString target_;
    QTemporaryFile file_;
    QByteArray buffer_;
    qint64 written_ = 0;
};
