#pragma once
// The frame's menus "文件" and "操作": the commands of the module window the user is in, by
// their categories ("File", "Operate"), in the window's action order. The window the menus
// follow is the module window that has the keyboard focus, or else the one activated last by
// any route: a click, the 窗口 menu, the window manager (Alt+Tab), the next-window key, a
// closing window or box that hands the activation back. The frame's own activation gives the
// menus to its active child; a frame without one keeps the window the user came from. When
// the window goes, the one activated before it takes the menus.
//
// Each entry follows one of the window's actions (caption, shortcut, enabled and visible state)
// and choosing it runs the command. Every shown entry of a menu has a letter of its own: the
// caption's, unless an entry above has it already or the caption has none; then the frame
// chooses one (关闭(&X), 刷新(&R), 数据格式转化(&Z), 过滤(&I), 选择列(&M), else the first free
// letter). The action's own caption, on its tool button and pop-up menu, stays as it is; its
// shortcut shows beside the entry and stays the window's. The conversions open from
// "数据格式转化" as in the window's pop-up menu; commands this module leaves empty are not
// offered. Without a module window both menus are empty and disabled.
#include <QList>
#include <QObject>
#include <QPointer>

class QEvent;
class QMdiArea;
class QAction;
class QMenu;
class QWidget;
class TAction;
class TForm;

class CommandMenus final : public QObject {
    Q_OBJECT
public:
    // Both menus belong to the frame and outlive this object.
    CommandMenus(QMenu& file, QMenu& operate, QMdiArea& area, QObject* parent = nullptr);

    // The window whose commands the menus offer, or null.
    TForm* Window() const { return window_; }

signals:
    // The menus now offer another window's commands (null: none).
    void WindowChanged(TForm* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void focusMoved(QWidget* now);
    void take(TForm* window);
    // The window activated before the one that went, if it is still open.
    void fallBack();
    void fill();
    // An entry of menu for the window's action: it follows the action and runs it.
    void offer(QMenu& menu, QAction* entry, TAction* action);
    // Gives every shown entry of menu a letter of its own (see the file comment).
    static void Relabel(QMenu& menu);

    QMenu& file_;
    QMenu& operate_;
    QMdiArea& area_;
    QPointer<TForm> window_;
    // Module windows in the order of their last activation, the latest first.
    QList<QPointer<TForm>> activated_;
    QPointer<QMenu> convert_;
};
