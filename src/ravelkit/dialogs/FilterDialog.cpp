/*
 * Lets the user compose condition lines over the grid's fields and turns them into the answer
 * string. answer_ starts as "0" and changes only in accept or in the handler of 取消过滤, so closing
 * the dialog any other way reports a cancel.
 */
#include "dialogs/FilterDialog.h"

#include "core/FilterBuilder.h"
#include "core/LibraryMessage.h"
#include "dialogs/ConditionLinesWidget.h"
#include "dialogs/DialogButtons.h"
#include "text/Exception.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FilterDialog::FilterDialog(TApplication* app, QList<GridField> fields, QWidget* parent)
    : QDialog(parent), app_(app), fields_(std::move(fields)) {
    setObjectName(QStringLiteral("FilterDialog"));
    setWindowTitle(QStringLiteral("过滤"));
    QStringList titles;
    for (const GridField& f : fields_)
        titles.append(f.Title);
    lines_ = new ConditionLinesWidget(titles, FilterBuilder::Operators(), {}, this);
    lines_->AddLine();
    auto* edit = new QHBoxLayout;
    edit->addWidget(MakeButton(this, "btnAdd", QStringLiteral("增加条件"), [this] { lines_->AddLine(); }));
    edit->addWidget(MakeButton(this, "btnRemove", QStringLiteral("删除条件"), [this] { lines_->RemoveLastLine(); }));
    edit->addWidget(MakeButton(this, "btnClearFilter", QStringLiteral("取消过滤"), [this] {
        // Goes to the base class, since this dialog's own accept would build a filter from the
        // lines.
        answer_ = QStringLiteral("1|");
        QDialog::accept();
    }));
    edit->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines_, 1);
    layout->addLayout(edit);
    layout->addLayout(OkCancelRow(this));
    QList<QWidget*> followers;
    // Found by object name, so all five buttons must exist by now.
    for (const char* name : {"btnAdd", "btnRemove", "btnClearFilter", "btnOk", "btnCancel"})
        followers.append(findChild<QPushButton*>(QString::fromLatin1(name)));
    lines_->SetTabFollowers(followers);
    resize(520, 260);
}

void FilterDialog::accept() {
    QStringList names;
    for (const GridField& f : fields_)
        names.append(f.FieldName);
    try {
        // The names follow the order of the titles shown in the lines. If the builder throws,
        // answer_ keeps its value and the dialog stays open for correction.
        answer_ = QStringLiteral("1|") + FilterBuilder(names).Filter(lines_->Lines());
    } catch (const Exception& e) {
        ShowLibraryMessage(app_, e.Message, 48);
        return;
    }
    QDialog::accept();
}

void FilterDialog::SetLines(const QList<ConditionLine>& lines) {
    if (lines.isEmpty())
        return;
    lines_->SetLines(lines);
    // Every line may have been left out as not offered here; the user still gets an empty one.
    if (lines_->LineCount() == 0)
        lines_->AddLine();
}

QList<ConditionLine> FilterDialog::Lines() const { return lines_->Lines(); }
