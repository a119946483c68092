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
#include <QRegularExpression>

#include <map>

namespace {

// Standard commands that no window of the contract module gives any work.
const QStringList kNotOffered{QStringLiteral("actConvertToOther"), QStringLiteral("actPrnDesign"),
                              QStringLiteral("ActOther"), QStringLiteral("ActAssistant"),
                              QStringLiteral("ActRefresh1")};
const QString kConvert = QStringLiteral("actConvert");

// An entry keeps the caption and shortcut of its command; its text is the caption with the
// letter this menu gives it.
const char* const kCaption = "commandCaption";
const char* const kShortcut = "commandShortcut";

// The letter a caption marks with "&", upper case; none when it has none.
QChar LetterOf(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? QChar() : QChar(char16_t(mnemonic[0].key())).toUpper();
}

// The letters the frame gives commands whose caption has none, or whose letter another entry
// of the menu has already (过滤 after 首条, 选择列 after 取消).
QChar PreferredLetter(const QString& actionName) {
    static const std::map<QString, char> letters{
        {QStringLiteral("actClose"), 'X'}, {QStringLiteral("ActRefresh"), 'R'}, {QStringLiteral("actConvert"), 'Z'},
        {QStringLiteral("actFilt"), 'I'},  {QStringLiteral("actColumn"), 'M'},
    };
    const auto found = letters.find(actionName);
    return found == letters.end() ? QChar() : QLatin1Char(found->second);
}

// The caption with letter as its mark: its own "(&X)" changed, or "(&Y)" put after the words
// (before trailing blanks and dots). A null letter leaves the caption without one.
QString WithLetter(QString caption, QChar letter) {
    static const QRegularExpression own(QStringLiteral("\\(&.\\)"));
    if (letter.isNull())
        return caption;
    const QString mark = QStringLiteral("(&%1)").arg(letter);
    if (caption.contains(own))
        return caption.replace(own, mark);
    caption.remove(u'&');
    qsizetype end = caption.size();
    while (end > 0 && (caption[end - 1].isSpace() || caption[end - 1] == u'.' || caption[end - 1] == u'…'))
        --end;
    return caption.insert(end, mark);
}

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
                    offer(*convert_, convert_->addAction(QString()), action);
                continue;
            }
            const Group group = GroupOf(action);
            if (auto last = lastGroup.find(menu); last != lastGroup.end() && last->second != group)
                menu->addSeparator();
            lastGroup[menu] = group;
            if (action->objectName() == kConvert) {
                // The sub-menu's entry follows the action as the pop-up menu's entry does.
                convert_ = menu->addMenu(QString());
                convert_->setObjectName(QStringLiteral("mnuConvert"));
                offer(*menu, convert_->menuAction(), action);
                continue;
            }
            offer(*menu, menu->addAction(QString()), action);
        }
    }
    for (QMenu* menu : {&file_, &operate_, convert_.data()})
        if (menu)
            Relabel(*menu);
    file_.menuAction()->setEnabled(!file_.isEmpty());
    operate_.menuAction()->setEnabled(!operate_.isEmpty());
}

void CommandMenus::offer(QMenu& menu, QAction* entry, TAction* action) {
    entry->setObjectName(action->objectName());
    entry->setProperty(kCaption, action->text());
    const auto mirror = [&menu, entry, action] {
        const QString caption = action->text();
        const bool relabel =
            entry->property(kCaption).toString() != caption || entry->isVisible() != action->isVisible();
        entry->setProperty(kCaption, caption);
        entry->setProperty(kShortcut, action->shortcut().toString(QKeySequence::NativeText));
        entry->setEnabled(action->isEnabled());
        entry->setVisible(action->isVisible());
        if (relabel)
            Relabel(menu);
    };
    mirror();
    connect(action, &QAction::changed, entry, mirror);
    if (!entry->menu())
        connect(entry, &QAction::triggered, action, [action] { action->trigger(); });
}

void CommandMenus::Relabel(QMenu& menu) {
    QList<QChar> taken;
    for (QAction* entry : menu.actions()) {
        if (entry->isSeparator() || !entry->property(kCaption).isValid())
            continue;
        const QString caption = entry->property(kCaption).toString();
        QChar letter;
        if (entry->isVisible()) {
            QList<QChar> wanted{LetterOf(caption), PreferredLetter(entry->objectName())};
            for (char c = 'A'; c <= 'Z'; ++c)
                wanted << QLatin1Char(c);
            for (const QChar c : wanted)
                if (!c.isNull() && !taken.contains(c)) {
                    letter = c;
                    break;
                }
            taken << letter;
        }
        const QString shortcut = entry->property(kShortcut).toString();
        entry->setText(WithLetter(caption, letter) + (shortcut.isEmpty() ? QString() : u'\t' + shortcut));
    }
}
