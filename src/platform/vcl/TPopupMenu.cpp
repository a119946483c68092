/*
 * Keeps the menu's items and the controls it serves, and derives a set of QShortcut objects from
 * both. Attaching, detaching and item changes rebuild that set from scratch, one shortcut for each
 * pair of a control and an item with a key of its own. The lists hold QPointers, so an entry whose
 * object was destroyed reads as null and is skipped.
 */
#include "vcl/TPopupMenu.h"

#include "vcl/TMenuItem.h"

#include <QShortcut>

#include <functional>

TPopupMenu::TPopupMenu(QWidget* owner, const QString& name) : QMenu(owner) { setObjectName(name); }

QList<TMenuItem*> TPopupMenu::Items() const {
    QList<TMenuItem*> items;
    for (const QPointer<TMenuItem>& item : items_)
        if (item)
            items.append(item);
    return items;
}

QList<TMenuItem*> TPopupMenu::AllItems() const {
    QList<TMenuItem*> all;
    // A std::function, because the lambda has to call itself by name. Items A (with A1, A2) and B
    // come out as A, A1, A2, B.
    std::function<void(const QList<TMenuItem*>&)> walk = [&](const QList<TMenuItem*>& items) {
        for (TMenuItem* item : items) {
            all.append(item);
            walk(item->Items());
        }
    };
    walk(Items());
    return all;
}

void TPopupMenu::addItem(TMenuItem* item) {
    items_.append(item);
    addAction(item);
    itemsChanged();
}

void TPopupMenu::AttachTo(QWidget* control) {
    // A second attach would connect the signal twice and ask for the menu twice per click.
    if (!control || controls_.contains(control))
        return;
    controls_.append(control);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& pos) { popup(control->mapToGlobal(pos)); });
    rebuildShortcuts();
}

void TPopupMenu::DetachFrom(QWidget* control) {
    if (!controls_.removeAll(control))
        return;
    disconnect(control, &QWidget::customContextMenuRequested, this, nullptr);
    control->setContextMenuPolicy(Qt::DefaultContextMenu);
    rebuildShortcuts();
}

void TPopupMenu::itemsChanged() {
    // With no control attached there is nothing to refresh; AttachTo builds the shortcuts later.
    if (!controls_.isEmpty())
        rebuildShortcuts();
}

void TPopupMenu::rebuildShortcuts() {
    // The old shortcuts may be the ones emitting right now: switch them off, delete later.
    for (const QPointer<QShortcut>& s : shortcuts_)
        if (s) {
            s->setEnabled(false);
            // The object lives on until the event loop deletes it; without a key it cannot compete
            // with its replacement.
            s->setKey(QKeySequence());
            s->deleteLater();
        }
    shortcuts_.clear();
    for (const QPointer<QWidget>& control : controls_) {
        if (!control)
            continue;
        for (TMenuItem* item : AllItems()) {
            if (item->OwnShortCut().isEmpty())
                continue;
            auto* s = new QShortcut(item->OwnShortCut(), control, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
            s->setEnabled(item->isEnabled() && item->isVisible());
            QPointer<TMenuItem> guard(item);
            connect(s, &QShortcut::activated, this, [guard] {
                if (guard)
                    guard->Click();
            });
            // The control is the shortcut's parent and deletes it with itself, which is why the
            // list holds QPointers.
            shortcuts_.append(s);
        }
    }
}
