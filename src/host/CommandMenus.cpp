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

}  // namespace

CommandMenus::CommandMenus(QMenu& file, QMenu& operate, QMdiArea& area, QObject* parent)
    : QObject(parent), file_(file), operate_(operate), area_(area) {
    connect(&area_, &QMdiArea::subWindowActivated, this, &CommandMenus::follow);
    qApp->installEventFilter(this);
    fill();
}

bool CommandMenus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // A module window of its own takes the menus when it becomes active.
        auto* window = qobject_cast<TForm*>(watched);
        if (window && window->isWindow() && !window->MdiSubWindow() && HasCommands(window))
            take(window);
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
    // The last active child stays current while another top-level window has the focus.
    QMdiSubWindow* child = area_.currentSubWindow();
    take(child ? qobject_cast<TForm*>(child->widget()) : nullptr);
}

void CommandMenus::take(TForm* window) {
    if (window == window_)
        return;
    if (window_)
        disconnect(window_, nullptr, this, nullptr);
    window_ = window;
    if (window)
        connect(window, &QObject::destroyed, this, [this, ownWindow = !window->MdiSubWindow()] {
            window_ = nullptr;
            // When a window of its own goes, the frame's active child takes the menus again.
            if (ownWindow)
                follow();
            else
                fill();
        });
    fill();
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
