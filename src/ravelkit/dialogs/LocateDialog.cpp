/*
 * Asks for a field, a value and two flags and packs them into one "|"-separated answer. accept
 * checks the input first and leaves the dialog open with a message when it cannot be packed;
 * answer_ stays "0" until all checks pass. An empty value is accepted.
 */
#include "dialogs/LocateDialog.h"

#include "core/LibraryMessage.h"
#include "dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

LocateDialog::LocateDialog(TApplication* app, QList<GridField> fields, QWidget* parent)
    : QDialog(parent), app_(app), fields_(std::move(fields)) {
    setObjectName(QStringLiteral("LocateDialog"));
    setWindowTitle(QStringLiteral("定位"));
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("cboField"));
    for (const GridField& f : fields_)
        field_->addItem(f.Title);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("edtValue"));
    // Room for a contract name as typed, not just a code.
    value_->setMinimumWidth(value_->fontMetrics().horizontalAdvance(QStringLiteral("合同名称")) * 5);
    matchCase_ = new QCheckBox(QStringLiteral("区分大小写"), this);
    matchCase_->setObjectName(QStringLiteral("chkCase"));
    partial_ = new QCheckBox(QStringLiteral("部分匹配"), this);
    partial_->setObjectName(QStringLiteral("chkPartial"));
    partial_->setChecked(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("字段："), field_);
    form->addRow(QStringLiteral("值："), value_);
    form->addRow(matchCase_);
    form->addRow(partial_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this));
    // The field box comes first in the form, but typing should start in the value.
    value_->setFocus();
}

void LocateDialog::accept() {
    // The index is -1 when the grid offers no fields, and it is used on fields_ below.
    if (field_->currentIndex() < 0) {
        ShowLibraryMessage(app_, QStringLiteral("表格中没有可以定位的字段。"), 48);
        return;
    }
    // The answer separates its parts with "|".
    if (value_->text().contains(QLatin1Char('|'))) {
        ShowLibraryMessage(app_, QStringLiteral("定位的值不能含有“|”。"), 48);
        return;
    }
    // It would end the answer where it crosses to the module.
    if (value_->text().contains(QChar(u'\0'))) {
        ShowLibraryMessage(app_, QStringLiteral("定位的值不能含有空字符（代码为 0 的字符）。"), 48);
        return;
    }
    // All four parts go into a single arg call, which does not look for placeholders in the
    // inserted text: a value such as "5%3" stays as typed, where chained calls would replace its
    // "%3". Field NAME and value abc with the boxes untouched give "1|NAME|abc|0|1".
    answer_ = QStringLiteral("1|%1|%2|%3|%4")
                  .arg(fields_[field_->currentIndex()].FieldName, value_->text(),
                       matchCase_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                       partial_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::accept();
}
