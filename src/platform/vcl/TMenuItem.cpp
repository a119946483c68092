#include "vcl/TMenuItem.h"

#include "vcl/HandlerGuard.h"
#include "vcl/TAction.h"
#include "vcl/TPopupMenu.h"

#include <QMenu>

TMenuItem::TMenuItem(TPopupMenu* menu, const QString& name) : QAction(menu), menu_(menu) {
    setObjectName(name);
    // The shortcut shown in the menu works only while the menu itself has the focus.
    setShortcutContext(Qt::WidgetShortcut);
    connect(this, &QAction::triggered, this, &TMenuItem::Click);
    if (menu_)
        menu_->addItem(this);
    sync();
}

TMenuItem::TMenuItem(TMenuItem* parentItem, const QString& name)
    : QAction(parentItem), menu_(parentItem->menu_), parentItem_(parentItem) {
    setObjectName(name);
    setShortcutContext(Qt::WidgetShortcut);
    connect(this, &QAction::triggered, this, &TMenuItem::Click);
    parentItem->addSubItem(this);
    sync();
}

TPopupMenu* TMenuItem::PopupMenu() const { return menu_.data(); }

QList<TMenuItem*> TMenuItem::Items() const {
    QList<TMenuItem*> items;
    for (const QPointer<TMenuItem>& item : items_)
        if (item)
            items.append(item);
    return items;
}

void TMenuItem::addSubItem(TMenuItem* item) {
    if (!subMenu_) {
        subMenu_ = new QMenu(menu_.data());
        setMenu(subMenu_);
    }
    items_.append(item);
    subMenu_->addAction(item);
    if (menu_)
        menu_->itemsChanged();
}

void TMenuItem::SetAction(TAction* action) {
    disconnect(actionConnection_);
    action_ = action;
    if (action)
        actionConnection_ = connect(action, &QAction::changed, this, &TMenuItem::sync);
    sync();
}

void TMenuItem::SetSeparator() { setSeparator(true); }

QString TMenuItem::Caption() const {
    if (!ownCaption_.isNull() || !action_)
        return ownCaption_;
    return action_->text();
}

void TMenuItem::SetCaption(const QString& caption) {
    ownCaption_ = caption.isNull() ? QString(QLatin1String("")) : caption;
    sync();
}

QKeySequence TMenuItem::ShortCut() const {
    if (!ownShortCut_.isEmpty() || !action_)
        return ownShortCut_;
    return action_->shortcut();
}

void TMenuItem::SetShortCut(const QKeySequence& shortCut) {
    ownShortCut_ = shortCut;
    sync();
}

void TMenuItem::SetVisible(bool visible) {
    ownVisible_ = visible;
    sync();
}

void TMenuItem::sync() {
    setText(Caption());
    setShortcut(ShortCut());
    if (action_) {
        setEnabled(action_->isEnabled());
        setIcon(action_->icon());
    }
    setVisible(ownVisible_ && (!action_ || action_->isVisible()));
    if (menu_)
        menu_->itemsChanged();
}

void TMenuItem::Click() {
    if (!isEnabled() || !isVisible() || isSeparator() || subMenu_)
        return;
    if (action_)
        action_->trigger();
    else if (OnClick)
        HandlerGuard::Run([this] { OnClick(this); });
}
