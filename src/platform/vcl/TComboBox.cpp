/*
 * Turns QComboBox into a box that starts with nothing selected and reports the user's picks and
 * typing through one handler, OnChange, run inside HandlerGuard.
 */
#include "vcl/TComboBox.h"

#include "vcl/HandlerGuard.h"
#include <QLineEdit>

TComboBox::TComboBox(QWidget* parent, const QString& name, TComboBoxStyle style) : QComboBox(parent) {
    setObjectName(name);
    setEditable(style == TComboBoxStyle::csDropDown);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this] {
        if (OnChange)
            HandlerGuard::Run([this] { OnChange(this); });
    });
    // The line edit exists only in an editable box, and textEdited stays quiet for setEditText, so
    // SetText doesn't run OnChange.
    if (lineEdit())
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            if (OnChange)
                HandlerGuard::Run([this] { OnChange(this); });
        });
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList& items) {
    clear();
    addItems(items);
    // Qt selects the first item put into an empty box; this undoes that.
    setCurrentIndex(-1);
}

void TComboBox::SetText(const QString& text) {
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text, Qt::MatchExactly));
}

void TComboBox::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }
