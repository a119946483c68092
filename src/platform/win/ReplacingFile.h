#pragma once
// A file that replaces the one at a path only once it is whole: written under a hidden name
// beside it, flushed to the disk and renamed into place by Commit. Until then, and when it is
// dropped uncommitted (a failure, a cancel), the file at the path stays as it was and the
// hidden one is removed. Failures raise EInOutError with the reason the user reads
// ("磁盘空间已满", ...).
#include <QByteArray>
#include <QIODevice>
#include <QString>

class ReplacingFile final : public QIODevice {
public:
    explicit ReplacingFile(const QString& path);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Whether a write has failed: what was written since is lost, Commit raises.
    bool Failed() const { return failure_ != 0; }
    // Writes what is held, makes it durable and renames it into place.
    void Commit();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void WriteHeld();
    [[noreturn]] void Refuse(int cause);
    void Discard();

    QString path_;
    QByteArray partial_;  // the hidden file's name, as the system takes it
    int fd_ = -1;
    int failure_ = 0;  // errno of the first failed write
    QByteArray held_;
};
