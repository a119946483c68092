#pragma once
// A per-user named shared memory section: a file in the user's runtime directory,
// mapped shared, so every program of the user that names it sees the same bytes.
// The object owns the descriptor and the mapping and releases both when it goes.
#include <QString>

#include <cstddef>

class NamedSection final {
public:
    // Opens the existing section called name, else creates it zero-filled with size
    // bytes (mode 0600), if the platform id allows creating. Check IsOpen() afterwards.
    NamedSection(const QString& name, std::size_t size);
    ~NamedSection();
    NamedSection(const NamedSection&) = delete;
    NamedSection& operator=(const NamedSection&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // True when this object created the section rather than opening an existing one.
    bool Created() const { return created_; }

    // Maps the first size bytes shared, read and write. False (and no mapping) when the
    // section is shorter than size or cannot be mapped.
    bool Map();
    bool IsMapped() const { return data_ != nullptr; }
    char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

    // The file that backs the section.
    QString FilePath() const { return path_; }
    // Why the last step failed, in the system's words.
    QString ErrorString() const { return error_; }

    // Where the user's sections live: $XDG_RUNTIME_DIR, else a private directory
    // /tmp/nivoral-<uid> (created 0700, refused when someone else could reach it).
    // Empty when neither is usable.
    static QString Directory();

private:
    void open(const QString& name);

    std::size_t size_;
    QString path_;
    QString error_;
    int fd_ = -1;
    bool created_ = false;
    char* data_ = nullptr;
};
