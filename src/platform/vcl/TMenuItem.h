#pragma once
// TMenuItem: an item of a TPopupMenu, or of another item's sub-menu, usually bound to an
// action. It shows the action's enabled and visible state at all times and runs the
// action when chosen. A caption or shortcut set on the item overrides the action's there
// only; the item's own shortcut works while the control carrying the menu has the focus
// (see TPopupMenu), the action's own shortcut anywhere in its window.
#include "vcl/TAction.h"

#include <QAction>
#include <QList>
#include <QPointer>

#include <QMenu>

class TPopupMenu;

class TMenuItem : public QAction {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    // Appended to the menu's items.
    TMenuItem(TPopupMenu* menu, const QString& name = {});
    // Appended to the parent item's sub-menu.
    TMenuItem(TMenuItem* parentItem, const QString& name = {});

    TPopupMenu* PopupMenu() const;
    TMenuItem* ParentItem() const { return parentItem_; }

    TAction* Action() const { return action_; }
    void SetAction(TAction* action);
    void SetSeparator();
    // The caption shown: the item's own, else the action's.
    QString Caption() const;
    void SetCaption(const QString& caption);
    // The shortcut shown: the item's own, else the action's.
    QKeySequence ShortCut() const;
    QKeySequence OwnShortCut() const { return ownShortCut_; }
    void SetShortCut(const QKeySequence& shortCut);
    // The item's own visibility; it shows only while its action is visible as well.
    bool Visible() const { return ownVisible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }

    // Sub-items, in order; their menu is created with the first.
    QList<TMenuItem*> Items() const;
    QMenu* SubMenu() const { return subMenu_; }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Runs when an item without an action is chosen.
    TNotifyEvent OnClick;

    // Runs the item as choosing it would, when it is enabled and visible.
    void Click();

private:
    void addSubItem(TMenuItem* item);
    void sync();

    QPointer<TPopupMenu> menu_;
    TMenuItem* parentItem_ = nullptr;
    QPointer<TAction> action_;
    QMetaObject::Connection actionConnection_;
    QString ownCaption_;
    QKeySequence ownShortCut_;
    bool ownVisible_ = true;
    QList<QPointer<TMenuItem>> items_;
    QMenu* subMenu_ = nullptr;
    int tag_ = 0;
};
