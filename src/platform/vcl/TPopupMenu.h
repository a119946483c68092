#pragma once
// TPopupMenu: the pop-up menu of a control. AttachTo makes it the control's context menu
// and gives the items' own shortcuts to that control: they work while it (or a child of
// it) has the focus, and only while the item is enabled and visible.
#include "vcl/TMenuItem.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

class TPopupMenu : public QMenu {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TPopupMenu(QWidget* owner, const QString& name = {});

    QList<TMenuItem*> Items() const;
    // Every item, sub-items after their parent.
    QList<TMenuItem*> AllItems() const;

    void AttachTo(QWidget* control);
    void DetachFrom(QWidget* control);
    // Shows the menu at a global position.
    void Popup(const QPoint& globalPos) { popup(globalPos); }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    friend class TMenuItem;
    void addItem(TMenuItem* item);
    void itemsChanged();
    void rebuildShortcuts();

    QList<QPointer<TMenuItem>> items_;
    QList<QPointer<QWidget>> controls_;
    QList<QPointer<QShortcut>> shortcuts_;
    int tag_ = 0;
};
