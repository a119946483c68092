#pragma once
// The frame's menus "文件" and "操作": the commands of the module window the user is in, by
// their categories ("File", "Operate"), in the window's action order. The window the menus
// follow is the module window that has the keyboard focus, or else the one activated last by
// any route: a click, the 窗口 menu, the window manager (Alt+Tab), the next-window key, a
// closing window or box that hands the activation back. The frame's own activation gives the
// menus to its active child; a frame without one keeps the window the user came from. When
// the window goes, the one activated before it takes the menus.
//
// The items are the window's own actions, so they show its captions, shortcuts, enabled and
// visible state as its tool bar does, and choosing one runs the command. The conversions open
// from "数据格式转化" as in the window's pop-up menu; commands this module leaves empty are not
// offered. Without a module window both menus are empty and disabled.
#include <QList>
#include <QObject>
#include <QPointer>

class QEvent;
class QMdiArea;
class QMenu;
class QWidget;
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

    QMenu& file_;
    QMenu& operate_;
    QMdiArea& area_;
    QPointer<TForm> window_;
    // Module windows in the order of their last activation, the latest first.
    QList<QPointer<TForm>> activated_;
    QPointer<QMenu> convert_;
};
