#pragma once
// TComboBox: a drop-down list (csDropDownList) or an editable box with a list
// (csDropDown). OnChange runs when the user picks an item or types, not when the program
// sets the selection.
#include "vcl/VclTypes.h"

#include <QComboBox>
#include <QStringList>

enum class TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TComboBox(QWidget* parent, const QString& name = {},
                       TComboBoxStyle style = TComboBoxStyle::csDropDownList);

    QStringList Items() const;
    void SetItems(const QStringList& items);
    // -1: no item selected.
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }
    // Selects the item with that text (none when no item has it); an editable box takes
    // the text as typed.
    void SetText(const QString& text);
    bool TabStop() const { return focusPolicy() & Qt::TabFocus; }
    void SetTabStop(bool tabStop);
    bool CanFocus() const { return isVisible() && isEnabled(); }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TNotifyEvent OnChange;

private:
    int tag_ = 0;
};
