#include "CommandMenus.h"

#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TDataSetAction.h"
#include "vcl/TForm.h"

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

}  // namespace

CommandMenus::CommandMenus(QMenu& file, QMenu& operate, QMdiArea& area, QObject* parent)
    : QObject(parent), file_(file), operate_(operate), area_(area) {
    connect(&area_, &QMdiArea::subWindowActivated, this, &CommandMenus::follow);
    fill();
}

void CommandMenus::follow() {
    // The last active child stays current while another top-level window has the focus.
    QMdiSubWindow* child = area_.currentSubWindow();
    auto* window = child ? qobject_cast<TForm*>(child->widget()) : nullptr;
    if (window == window_)
        return;
    if (window_)
        disconnect(window_, nullptr, this, nullptr);
    window_ = window;
    if (window)
        connect(window, &QObject::destroyed, this, [this] {
            window_ = nullptr;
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
