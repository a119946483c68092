/*
 * Shows the password dialog and decides at sign-in whether it is needed. The dialog itself knows
 * no database: TryAccept hands the three texts to the changer, and an exception from it is a
 * refusal while a plain return closes the dialog. ChangeAtSignIn asks PasswordChange::Required
 * first, then supplies PasswordChange::Change as the changer and turns the dialog's result into
 * the answer whether the start goes on.
 */
#include "PasswordDialog.h"

#include "PasswordChange.h"

#include "PasswordHash.h"

#include "text/Exception.h"
#include "win/Application.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

// The boxes are created in the order they are typed in, which is also Qt's default tab order. The
// forced flag adds only the note; it changes neither the checks nor what cancelling does.
PasswordDialog::PasswordDialog(Changer changer, bool forced, QWidget* parent)
    : QDialog(parent),
      changer_(std::move(changer)),
      edtOldPassword_(PasswordEdit(this, "edtOldPassword")),
      edtNewPassword_(PasswordEdit(this, "edtNewPassword")),
      edtConfirmPassword_(PasswordEdit(this, "edtConfirmPassword")),
      lblMessage_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("修改密码 - Nivoral商业信息管理系统"));
    setModal(true);
    edtNewPassword_->setPlaceholderText(QStringLiteral("至少 %1 个字符").arg(PasswordHash::MinimumLength));
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setWordWrap(true);
    lblMessage_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* layout = new QVBoxLayout(this);
    if (forced) {
        auto* note = new QLabel(QStringLiteral("管理员要求您在本次登录时修改密码。"), this);
        note->setObjectName(QStringLiteral("lblNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    // Kept as a member because KnowOldPassword later hides a row of this layout.
    form_ = new QFormLayout;
    QFormLayout* form = form_;
    form->addRow(QStringLiteral("原密码："), edtOldPassword_);
    form->addRow(QStringLiteral("新密码："), edtNewPassword_);
    form->addRow(QStringLiteral("确认新密码："), edtConfirmPassword_);
    layout->addLayout(form);
    layout->addWidget(lblMessage_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbtnOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bbtnCancel"));
    // OK leads to TryAccept and not to accept(), so the dialog closes as Accepted only after the
    // changer has returned.
    connect(ok, &QPushButton::clicked, this, &PasswordDialog::TryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    edtOldPassword_->setFocus();
}

void PasswordDialog::KnowOldPassword(const QString& password) {
    // The hidden box still holds the text, and TryAccept reads it like a typed one.
    edtOldPassword_->setText(password);
    form_->setRowVisible(edtOldPassword_, false);
    edtNewPassword_->setFocus();
}

// EOldPasswordRefused derives from Exception, so it must be caught first; in the other order a
// wrong old password would empty the new boxes instead. Two new passwords that differ reach the
// general handler, which empties both and leaves the old one.
void PasswordDialog::TryAccept() {
    try {
        changer_(edtOldPassword_->text(), edtNewPassword_->text(), edtConfirmPassword_->text());
    } catch (const PasswordChange::EOldPasswordRefused& e) {
        // Only the box that was wrong is typed again.
        lblMessage_->setText(e.Message);
        edtOldPassword_->clear();
        edtOldPassword_->setFocus();
        return;
    } catch (const Exception& e) {
        lblMessage_->setText(e.Message);
        for (QLineEdit* edit : {edtNewPassword_, edtConfirmPassword_})
            edit->clear();
        edtNewPassword_->setFocus();
        return;
    }
    // Emptied before closing, so the boxes hold no passwords once exec() returns.
    for (QLineEdit* edit : {edtOldPassword_, edtNewPassword_, edtConfirmPassword_})
        edit->clear();
    accept();
}

bool PasswordDialog::ChangeAtSignIn(TApplication& app, const HostLogin& login, bool canAsk,
                                    const QString& signInPassword) {
    bool required = false;
    try {
        required = PasswordChange::Required(login);
    } catch (const Exception& e) {
        app.MessageBox(e.Message, app.Title, mb::OK | mb::ICONSTOP);
        return false;
    }
    if (!required)
        return true;
    if (!canAsk) {
        app.MessageBox(QStringLiteral("操作员“%1”须先修改密码：请不带 --screenshot 登录，在对话框中修改。")
                           .arg(login.operatorCode),
                       app.Title, mb::OK | mb::ICONSTOP);
        return false;
    }
    // The reference to login holds because the dialog is local and exec() returns before this
    // function does.
    PasswordDialog dialog(
        [&login](const QString& oldPassword, const QString& newPassword, const QString& confirmation) {
            PasswordChange::Change(login, oldPassword, newPassword, confirmation);
        },
        true);
    // The password was typed a moment ago: it is not asked for again.
    if (!signInPassword.isEmpty())
        dialog.KnowOldPassword(signInPassword);
    return dialog.exec() == QDialog::Accepted;
}
