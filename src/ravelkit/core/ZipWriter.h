#pragma once
// A zip archive written entry by entry with minizip, deflated; an entry of 4 GB or more
// gets the zip64 extension. Every step raises EInOutError naming the archive's file.
// An archive that is not closed is released incomplete when the writer goes.
#include <QByteArray>
#include <QString>

class ZipWriter final {
public:
    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // size: what the entry will hold, so that a large one is written in zip64 form.
    void OpenEntry(const QString& name, qint64 size);
    void Write(const QByteArray& bytes);
    void CloseEntry();
    void Close();

private:
    [[noreturn]] void Fail(int error) const;

    void* zip_ = nullptr;
    bool entryOpen_ = false;
};
