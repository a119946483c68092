#include "CommandMenus.h"

#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TDataSetAction.h"
#include "vcl/TForm.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <map>

namespace {

// Standard commands that no window of the contract module gives any work.
const QStringList kNotOffered{QStringLiteral("actConvertToOther"), QStringLiteral("actPrnDesign"),
                              QStringLiteral("ActOther"), QStringLiteral("ActAssistant"),
                              QStringLiteral("ActRefresh1")};
const QString kConvert = QStringLiteral("actConvert");

// Items of one group stand together; a separator parts the groups.
enum class Group { Command, Navigation, Close };

Group GroupOf(const TAction* action) {
    if (qobject_cast<const TDataSetAction*>(action))
        return Group::Navigation;
    return action->objectName() == QLatin1String("actClose") ? Group::Close : Group::Command;
}

// A window of the module with commands of its own: one that keeps an action list.
bool HasCommands(const TForm* window) { return window && !window->ComponentsOf<TActionList>().isEmpty(); }

// The module window a widget belongs to; none for a box, a dialog or an editor over it.
TForm* CommandWindowOf(QWidget* widget) {
    auto* form = qobject_cast<TForm*>(widget);
    if (!form)
        form = TForm::FormOf(widget);
    return HasCommands(form) ? form : nullptr;
}

// Open until closed: a minimised MDI child is open too, though its widget is not visible.
bool IsOpen(const TForm* window) {
    const QWidget* frame = window->MdiSubWindow() ? static_cast<const QWidget*>(window->MdiSubWindow()) : window;
    return !frame->isHidden();
}

}  // namespace

CommandMenus::CommandMenus(QMenu& file, QMenu& operate, QMdiArea& area, QObject* parent)
    : QObject(parent), file_(file), operate_(operate), area_(area) {
    connect(&area_, &QMdiArea::subWindowActivated, this, &CommandMenus::follow);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    qApp->installEventFilter(this);
    fill();
}

bool CommandMenus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        auto* window = qobject_cast<TForm*>(watched);
        if (window && window->isWindow() && !window->MdiSubWindow() && HasCommands(window))
            take(window);
        else if (watched == area_.window())
            follow();
    } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // A click into a child of the frame that is already the active one gives no activation.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == area_.window() && area_.isAncestorOf(widget))
            for (QMdiSubWindow* child : area_.subWindowList())
                if (child->isAncestorOf(widget) || child == widget) {
                    take(qobject_cast<TForm*>(child->widget()));
                    break;
                }
    }
    return QObject::eventFilter(watched, event);
}

void CommandMenus::follow() {
    // Without an active child (all closed or minimised away) the menus keep what they offer.
    if (QMdiSubWindow* child = area_.currentSubWindow())
        if (auto* window = qobject_cast<TForm*>(child->widget()); HasCommands(window))
            take(window);
}

void CommandMenus::focusMoved(QWidget* now) {
    if (TForm* window = CommandWindowOf(now))
        take(window);
}

void CommandMenus::take(TForm* window) {
    if (!window || window == window_)
        return;
    const qsizetype known = activated_.indexOf(window);
    if (known >= 0) {
        activated_.move(known, 0);
    } else {
        activated_.prepend(window);
        connect(window, &QObject::destroyed, this, [this, gone = static_cast<QObject*>(window)] {
            activated_.removeIf([gone](const QPointer<TForm>& w) { return !w || w.data() == gone; });
            if (!window_ || window_.data() == gone) {
                window_ = nullptr;
                fallBack();
            }
        });
    }
    window_ = window;
    fill();
    emit WindowChanged(window_);
}

void CommandMenus::fallBack() {
    for (const QPointer<TForm>& window : activated_)
        if (window && IsOpen(window)) {
            take(window);
            return;
        }
    fill();
    emit WindowChanged(nullptr);
}

void CommandMenus::fill() {
    file_.clear();
    operate_.clear();
    delete convert_;
    const QList<TActionList*> lists = window_ ? window_->ComponentsOf<TActionList>() : QList<TActionList*>();
    std::map<QMenu*, Group> lastGroup;
    for (TActionList* list : lists) {
        for (TAction* action : list->ActionsInOrder()) {
            const QString category = action->Category();
            QMenu* menu = category == QLatin1String("File")      ? &file_
                          : category == QLatin1String("Operate") ? &operate_
                                                                 : nullptr;
            if (!menu || kNotOffered.contains(action->objectName()))
                continue;
            if (action->objectName().startsWith(kConvert + QLatin1String("To"))) {
                if (convert_)
                    convert_->addAction(action);
                continue;
            }
            const Group group = GroupOf(action);
            if (auto last = lastGroup.find(menu); last != lastGroup.end() && last->second != group)
                menu->addSeparator();
            lastGroup[menu] = group;
            if (action->objectName() == kConvert) {
                // The sub-menu's entry follows the action as the pop-up menu's entry does.
                convert_ = menu->addMenu(action->text());
                convert_->setObjectName(QStringLiteral("mnuConvert"));
                const auto mirror = [entry = convert_->menuAction(), action] {
                    entry->setText(action->text());
                    entry->setEnabled(action->isEnabled());
                    entry->setVisible(action->isVisible());
                };
                mirror();
                connect(action, &QAction::changed, convert_, mirror);
                continue;
            }
            menu->addAction(action);
        }
    }
    file_.menuAction()->setEnabled(!file_.isEmpty());
    operate_.menuAction()->setEnabled(!operate_.isEmpty());
}
