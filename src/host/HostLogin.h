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

// Keeps the login block mapped and held while the host runs. The block carries one
// sign-in: the first host writes it (wiping what a host that is gone left in it), a second
// host of the same operator and alias shares it, one of another operator is refused. The
// last host to end removes it, so the password does not outlive the session.
class HostLoginBlock final {
public:
    // Raises Exception with the text the user reads when the block cannot be opened, is not
    // the user's private file, carries another sign-in, or a value cannot be handed over.
    explicit HostLoginBlock(const HostLogin& login);
    // Raises Exception naming the first value the module could not read back as it is
    // (outside GBK, blank at an end, longer than its field). The operator's name and the
    // input method are cut after their last whole character instead.
    static void Check(const HostLogin& login);
    ~HostLoginBlock();
    HostLoginBlock(const HostLoginBlock&) = delete;
    HostLoginBlock& operator=(const HostLoginBlock&) = delete;

private:
    std::unique_ptr<NamedSection> section_;
};
