/*
 * Lets the user edit condition lines for a query definition and turns them into an answer text.
 * The constructor lays the fields and their choices out by index and refills the lines kept by
 * QueryMemory. accept builds the condition and its hint, saves the lines and sets the answer, in
 * that order. Until that succeeds the answer stays "0".
 */
#include "dialogs/QueryDialog.h"

#include "core/ConditionBuilder.h"
#include "core/LibraryMessage.h"
#include "core/QueryMemory.h"
#include "dialogs/ConditionLinesWidget.h"
#include "dialogs/DialogButtons.h"
#include "text/Exception.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The definition is kept by reference and read again in accept, so it must outlive the dialog.
QueryDialog::QueryDialog(TApplication* app, const QueryDefinition& definition, QWidget* parent)
    : QDialog(parent), app_(app), definition_(definition) {
    setObjectName(QStringLiteral("QueryDialog"));
    setWindowTitle(QStringLiteral("查询条件"));
    QStringList captions;
    QList<QStringList> values;
    for (const QueryField& field : definition.Fields()) {
        captions.append(field.Caption);
        QStringList offered;
        for (const QueryChoice& choice : field.Choices)
            offered.append(choice.Caption);
        // A field without choices still adds its empty list, so values stays in step with
        // captions.
        values.append(offered);
    }
    lines_ = new ConditionLinesWidget(captions, QueryOperators(), values, this);
    QList<ConditionLine> remembered = QueryMemory::Load(definition.Key(), definition.Fields());
    // Lines kept before coded columns were offered by caption hold codes.
    for (ConditionLine& line : remembered)
        line.Value = definition.Fields().at(line.Field).CaptionOf(line.Value);
    if (remembered.isEmpty())
        lines_->AddLine();
    else
        lines_->SetLines(remembered);

    auto* edit = new QHBoxLayout;
    edit->addWidget(MakeButton(this, "btnAdd", QStringLiteral("增加条件"), [this] { lines_->AddLine(); }));
    edit->addWidget(MakeButton(this, "btnRemove", QStringLiteral("删除条件"), [this] { lines_->RemoveLastLine(); }));
    edit->addWidget(MakeButton(this, "btnClear", QStringLiteral("清除条件"), [this] { lines_->Clear(); }));
    edit->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines_, 1);
    layout->addLayout(edit);
    layout->addLayout(OkCancelRow(this));
    QList<QWidget*> followers;
    // Buttons are found by object name, so this runs after OkCancelRow, and a renamed button would
    // come back as null.
    for (const char* name : {"btnAdd", "btnRemove", "btnClear", "btnOk", "btnCancel"})
        followers.append(findChild<QPushButton*>(QString::fromLatin1(name)));
    lines_->SetTabFollowers(followers);
    resize(560, 300);
}

void QueryDialog::accept() {
    const QList<ConditionLine> lines = lines_->Lines();
    const ConditionBuilder builder(definition_.Fields());
    QString condition, hint;
    try {
        // Both texts are built before anything is stored. A line the builder refuses shows its
        // message and leaves the dialog open with the remembered lines untouched.
        condition = builder.Sql(lines);
        hint = lines.isEmpty() ? QStringLiteral("全部记录") : builder.Hint(lines);
    } catch (const Exception& e) {
        ShowLibraryMessage(app_, e.Message, 48);
        return;
    }
    QueryMemory::Save(definition_.Key(), definition_.Fields(), lines);
    // With no lines and an empty condition the answer reads "1||全部记录".
    answer_ = QStringLiteral("1|") + condition + QLatin1Char('|') + hint;
    QDialog::accept();
}
