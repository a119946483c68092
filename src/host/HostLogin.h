#pragma once
// The sign-in data the host writes into the login block, and the writing itself.
#include <QString>
#include <QStringList>

#include <memory>

class NamedSection;

struct HostLogin {
    QString dbAlias;
    QString dbPassword;
    QString operatorCode;
    QString operatorName;
    QString rightsUserCode;
    QString inputMethodName;

    // From the options --alias, --operator, --operator-name, --rights-user and
    // --input-method; the password only from the environment (NIVORAL_DB_PASSWORD),
    // so it never shows in the process list.
    static HostLogin FromCommandLine(const QStringList& arguments);
};

// Keeps the login block mapped while the host runs. A section the host created is
// removed again when the host ends, so the password does not outlive the session.
class HostLoginBlock final {
public:
    // Raises Exception when the block cannot be opened or a value does not fit its field.
    explicit HostLoginBlock(const HostLogin& login);
    ~HostLoginBlock();
    HostLoginBlock(const HostLoginBlock&) = delete;
    HostLoginBlock& operator=(const HostLoginBlock&) = delete;

private:
    std::unique_ptr<NamedSection> section_;
};
