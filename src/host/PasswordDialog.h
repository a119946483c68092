#pragma once
// 修改密码: the old password and the new one twice. OK runs the change; a refusal is shown
// in the dialog, which stays open, and only the refused boxes are emptied. At sign-in
// ("forced") it says why it is asked, does not ask again for the password just typed, and
// cancelling it ends the start.
#include "HostLogin.h"

#include <QDialog>

#include <functional>

class QFormLayout;
class QLabel;
class QLineEdit;
class TApplication;

class PasswordDialog final : public QDialog {
    Q_OBJECT
public:
    // Raises Exception with the text to show when the change is refused.
    using Changer =
        std::function<void(const QString& oldPassword, const QString& newPassword, const QString& confirmation)>;

    PasswordDialog(Changer changer, bool forced, QWidget* parent = nullptr);

    // The last step of a sign-in: asks an operator who must change the password for a new
    // one. False when the start may not go on: the dialog was cancelled, the request could
    // not be read, or canAsk is false (a scripted start); the reason goes to a box.
    // signInPassword, the one the operator signed in with, stands for the old password.
    static bool ChangeAtSignIn(TApplication& app, const HostLogin& login, bool canAsk,
                               const QString& signInPassword = QString());

    // Takes the old password as known and hides its box.
    void KnowOldPassword(const QString& password);

private:
    void TryAccept();

    Changer changer_;
    QLineEdit* edtOldPassword_;
    QLineEdit* edtNewPassword_;
    QLineEdit* edtConfirmPassword_;
    QLabel* lblMessage_;
    QFormLayout* form_ = nullptr;
};
