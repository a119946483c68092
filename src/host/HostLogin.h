#pragma once
// The sign-in data the host writes into the login block, and the writing itself.
#include <QString>

#include <memory>

class NamedSection;

struct HostLogin {
    QString dbAlias;
    QString dbPassword;
    QString operatorCode;
    QString operatorName;
    QString rightsUserCode;
    QString inputMethodName;
};

// Keeps the login block mapped while the host runs. A section the host created is
// removed again when the host ends, so the password does not outlive the session.
class HostLoginBlock final {
public:
    // Raises Exception when the block cannot be opened or a value does not fit its field.
    explicit HostLoginBlock(const HostLogin& login);
    // Raises Exception naming the first value that does not fit its field.
    static void Check(const HostLogin& login);
    ~HostLoginBlock();
    HostLoginBlock(const HostLoginBlock&) = delete;
    HostLoginBlock& operator=(const HostLoginBlock&) = delete;

private:
    std::unique_ptr<NamedSection> section_;
};
