#pragma once
// A per-user named shared memory section: a file in the user's runtime directory,
// mapped shared, so every program of the user that names it sees the same bytes.
// The object owns the descriptor and the mapping and releases both when it goes.
#include <QString>

#include <cstddef>

class NamedSection final {
public:
    // What kept the section from opening.
    enum class Fault {
        None,
        // The runtime directory is missing, not a directory of the user's own, or others may reach it.
        Directory,
        // The name is taken by something that is not a regular file of the user's own with no
        // permission for group or others (a link, a file another user planted, a 0644 file).
        NotPrivate,
        // The system refused a step; ErrorString() has its words.
        System,
        // This platform id creates no sections.
        Platform,
    };

    // Opens the existing section called name, else creates it zero-filled with size
    // bytes (mode 0600), if the platform id allows creating. Links are not followed.
    // Check IsOpen() afterwards.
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
    Fault LastFault() const { return fault_; }

    // Holding: every program that relies on what the section holds keeps a lock on it for
    // as long as it does. The locks belong to this object's descriptor (not to the
    // process), so another object in the same process neither holds nor releases them.
    // Takes the section for this object alone, or turns its shared hold into a sole one,
    // without waiting; false when another object holds it.
    bool TryHoldAlone();
    // Holds the section together with others, waiting at most waitMs for an object that
    // holds it alone; turns a sole hold into a shared one at once. False when still taken.
    bool HoldShared(int waitMs);
    // True while the name still leads to the file this object opened (no one removed or
    // replaced it meanwhile).
    bool StillNamed() const;
    // Sets every byte to zero and the size to size; for a section held alone.
    bool Reset();
    // Removes the name; the bytes stay readable through this object until it goes.
    void Remove();

    // Where the user's sections live: $XDG_RUNTIME_DIR, else a private directory
    // /tmp/nivoral-<uid> (created 0700). Either is used only when it is a directory the
    // user owns that no one else may reach. Empty when it is not usable.
    static QString Directory();
    // The directory Directory() looks at, usable or not: for telling the user which one.
    static QString DirectoryCandidate();

private:
    void open(const QString& name);
    void fail(Fault fault, const QString& error);

    std::size_t size_;
    QString path_;
    QString error_;
    Fault fault_ = Fault::None;
    int fd_ = -1;
    bool created_ = false;
    char* data_ = nullptr;
};
