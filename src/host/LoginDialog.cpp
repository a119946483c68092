#include "LoginDialog.h"

#include "AliasNames.h"

#include "db/DbDriver.h"
#include "text/Exception.h"
#include "win/LoginBlockLayout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LoginDialog::LoginDialog(Checker checker, QWidget* parent)
    : QDialog(parent),
      checker_(std::move(checker)),
      cboAlias_(new QComboBox(this)),
      edtOperator_(new QLineEdit(this)),
      edtPassword_(new QLineEdit(this)),
      edtDbPassword_(new QLineEdit(this)),
      lblMessage_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录 - Nivoral商业信息管理系统"));
    setModal(true);

    cboAlias_->setObjectName(QStringLiteral("cboAlias"));
    cboAlias_->setEditable(true);
    cboAlias_->addItems(AliasNames::Read());
    edtOperator_->setObjectName(QStringLiteral("edtOperator"));
    edtOperator_->setMaxLength(LoginBlockLayout::OperatorCode.width);
    edtPassword_->setObjectName(QStringLiteral("edtPassword"));
    edtPassword_->setEchoMode(QLineEdit::Password);
    edtDbPassword_->setObjectName(QStringLiteral("edtDbPassword"));
    edtDbPassword_->setEchoMode(QLineEdit::Password);
    edtDbPassword_->setMaxLength(LoginBlockLayout::DbPassword.width);
    // Where an empty password is taken from is told by --help and the README.
    edtDbPassword_->setPlaceholderText(QStringLiteral("可留空"));
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setWordWrap(true);
    lblMessage_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("数据库："), cboAlias_);
    form->addRow(QStringLiteral("操作员："), edtOperator_);
    form->addRow(QStringLiteral("密码："), edtPassword_);
    form->addRow(QStringLiteral("数据库密码："), edtDbPassword_);

    auto* buttons = new QDialogButtonBox(this);
    bbtnOk_ = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    bbtnOk_->setObjectName(QStringLiteral("bbtnOk"));
    bbtnOk_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bbtnCancel"));
    connect(bbtnOk_, &QPushButton::clicked, this, &LoginDialog::TryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboAlias_, &QComboBox::currentTextChanged, this, &LoginDialog::AliasChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblMessage_);
    layout->addWidget(buttons);
    setMinimumWidth(380);
    AliasChanged();
    // Enter in the database and operator boxes moves on: a sign-in with an empty password
    // would spend one of the tries. Enter in a password box (or on 确定) signs in.
    for (QWidget* box : {static_cast<QWidget*>(cboAlias_), static_cast<QWidget*>(cboAlias_->lineEdit()),
                         static_cast<QWidget*>(edtOperator_)})
        box->installEventFilter(this);
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::Preset(const QString& alias, const QString& operatorCode, const QString& inputMethodName) {
    // An empty alias leaves the box as the list filled it. The box is editable, so an alias that
    // is not in the list is taken as well.
    if (!alias.isEmpty())
        cboAlias_->setCurrentText(alias);
    edtOperator_->setText(operatorCode);
    inputMethodName_ = inputMethodName;
    (operatorCode.isEmpty() ? edtOperator_ : edtPassword_)->setFocus();
}

void LoginDialog::AliasChanged() {
    // A database file has no password; a server may need one. An alias that names no known
    // driver keeps the field: the sign-in reports the alias itself.
    const auto driver = DbDriver::Create(AliasNames::Driver(cboAlias_->currentText().trimmed()));
    // Disabling keeps whatever was typed; TryAccept checks isEnabled and sends an empty password
    // instead.
    edtDbPassword_->setEnabled(!driver || driver->UsesPassword());
}

void LoginDialog::TryAccept() {
    const LoginRequest request{cboAlias_->currentText(), edtOperator_->text(), edtPassword_->text(),
                               edtDbPassword_->isEnabled() ? edtDbPassword_->text() : QString(), inputMethodName_};
    try {
        login_ = checker_(request);
    } catch (const Exception& e) {
        // Counted before GaveUp is asked: with MaxFailures at 3, the first two failures give 1 and
        // 2 and the dialog stays, the third gives 3 and rejects without showing its message.
        ++failures_;
        edtPassword_->clear();
        if (GaveUp()) {
            reject();
            return;
        }
        lblMessage_->setText(e.Message);
        // A long reason takes lines of its own instead of squeezing the boxes above it.
        adjustSize();
        edtPassword_->setFocus();
        return;
    }
    // Two failures followed by a success end at 0, so GaveUp is false after Accepted.
    failures_ = 0;
    edtPassword_->clear();
    edtDbPassword_->clear();
    accept();
}
