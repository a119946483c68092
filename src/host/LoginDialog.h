#pragma once
// The sign-in dialog: the database alias (from the alias file), the operator code and
// password, and the database password when the alias needs one. OK runs the check; a
// failure is shown in the dialog, and the third failure in a row closes it. Enter in the
// database or operator box moves to the next box; Enter in a password box or on 确定 signs in.
#include "HostLogin.h"
#include "SignIn.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LoginDialog final : public QDialog {
    Q_OBJECT
public:
    using Checker = std::function<HostLogin(const LoginRequest&)>;
    static constexpr int MaxFailures = 3;

    explicit LoginDialog(Checker checker, QWidget* parent = nullptr);

    // Fills the fields from the command line; the password fields stay empty.
    void Preset(const QString& alias, const QString& operatorCode, const QString& inputMethodName);

    // The signed-in login after Accepted.
    const HostLogin& Login() const { return login_; }
    // True when the dialog closed itself after MaxFailures failures.
    bool GaveUp() const { return failures_ >= MaxFailures; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TryAccept();
    void AliasChanged();

    Checker checker_;
    QComboBox* cboAlias_;
    QLineEdit* edtOperator_;
    QLineEdit* edtPassword_;
    QLineEdit* edtDbPassword_;
    QLabel* lblMessage_;
    QPushButton* bbtnOk_;
    QString inputMethodName_;
    HostLogin login_;
    int failures_ = 0;
};
