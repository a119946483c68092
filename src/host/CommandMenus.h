#pragma once
// The frame's menus "文件" and "操作": the commands of the module window the user worked in
// last (a child activated in the MDI area or clicked into, or a module window of its own, such
// as the template window, when it becomes active), by their categories ("File", "Operate"), in the window's action
// order. The items are the window's own actions, so they show its captions, shortcuts, enabled and visible state as its
// tool bar does, and choosing one runs the command. The conversions open from "数据格式转化" as in the window's pop-up
// menu; commands this module leaves empty are not offered. Activating the frame itself changes nothing, so the menus
// still offer the window the user came from. Without such a window both menus are empty and disabled.
#include <QObject>
#include <QPointer>

class QEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TForm;

class CommandMenus final : public QObject {
    Q_OBJECT
public:
    // Both menus belong to the frame and outlive this object.
    CommandMenus(QMenu& file, QMenu& operate, QMdiArea& area, QObject* parent = nullptr);

    // The window whose commands the menus offer, or null.
    TForm* Window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void take(TForm* window);
    void fill();

    QMenu& file_;
    QMenu& operate_;
    QMdiArea& area_;
    QPointer<TForm> window_;
    QPointer<QMenu> convert_;
};
