#pragma once
// The frame's menus "文件" and "操作": the commands of the module window that is active in the
// MDI area, by their categories ("File", "Operate"), in the window's action order. The items
// are the window's own actions, so they show its captions, shortcuts, enabled and visible
// state as its tool bar does, and choosing one runs the command. The conversions open from
// "数据格式转化" as in the window's pop-up menu; commands this module leaves empty are not
// offered. Without an active module window both menus are empty and disabled.
#include <QObject>
#include <QPointer>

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

private:
    void follow();
    void fill();

    QMenu& file_;
    QMenu& operate_;
    QMdiArea& area_;
    QPointer<TForm> window_;
    QPointer<QMenu> convert_;
};
