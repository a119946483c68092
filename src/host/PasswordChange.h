#pragma once
// The signed-in operator's own password: whether the operator is asked for a new one at
// sign-in, and changing it. Connects to the alias's database for each call only.
#include "HostLogin.h"

#include "text/Exception.h"

#include <QString>

namespace PasswordChange {

// The old password was missing or wrong; the new ones may stand.
class EOldPasswordRefused final : public Exception {
public:
    using Exception::Exception;
};

// True when the operator must change the password before the frame opens (MustChangePass
// "1"; never on a table without that column). Raises Exception with the text a box shows.
bool Required(const HostLogin& login);

// Checks the new password (at least PasswordHash::MinimumLength characters, typed the same
// twice, not the old one) and the old one, then stores the new hash, clears a request to
// change it and logs the change, all in one transaction. Raises Exception with the text
// the dialog shows; nothing is changed then.
void Change(const HostLogin& login, const QString& oldPassword, const QString& newPassword,
            const QString& confirmation);

}  // namespace PasswordChange
