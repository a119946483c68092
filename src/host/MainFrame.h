#pragma once
// The contract program's main window: an MDI frame titled with the suite's name, with the
// menus "合同(&C)" (the module's two windows, once it is loaded, and 退出), "文件(&F)" and
// "操作(&O)" (the commands of the module window the user is in, see CommandMenus; the title
// names that window), "窗口(&W)" (cascade, tile, close all, the next window, and the module's
// open windows to bring to the front) and
// "帮助(&H)" (about), and a status bar with the operator, the alias and the backend. Every
// entry has its letter, so the whole frame works from the keyboard.
#include <QMainWindow>

class CommandMenus;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class ModuleLoader;

class MainFrame final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return mdiArea_; }
    // "合同范本设置" (object name actTemplates); disabled until the module is loaded.
    QAction* TemplateAction() const { return actTemplates_; }
    // "合同经营范围" (object name actScope); disabled until the module is loaded.
    QAction* ScopeAction() const { return actScope_; }
    // "经营范围查询" (object name actManaQuery); disabled until the module is loaded.
    QAction* ManaQueryAction() const { return actManaQuery_; }
    // The module's loader, a child of the frame; null without a current application.
    ModuleLoader* Module() const { return module_; }
    // The menus that offer the active module window's commands.
    CommandMenus* Commands() const { return commands_; }

    // The signed-in session in the status bar: "操作员：0001 管理员", "数据库：DEMO", "SQLite ...".
    void ShowSession(const QString& operatorCode, const QString& operatorName, const QString& alias,
                     const QString& backend);
    QString SessionText() const;

    // 全部关闭: every module window, the template window too, closes as its own 关闭 does.
    void CloseAll();
    // The about box, modal over the frame.
    void About();
    // Gives a module window of its own (the template window) a menu bar with the frame's menus,
    // so that their letters and shortcuts work there too; its client area keeps its size.
    void ShareMenus(QWidget* window);
    // 窗口 > 下一个窗口 (Ctrl+F6): the module window after the one the menus follow comes to the front.
    void NextWindow();

signals:
    // The user closed the frame; the program ends with it, whatever other windows are up.
    void Closed();
    // 帮助 > 修改密码 (actChangePassword): the session asks for the new password.
    void PasswordChangeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // "Nivoral商业信息管理系统 - [窗口]": the window whose commands 文件 and 操作 offer.
    void ShowTitle();
    // The open module windows below the fixed entries of "窗口", the active one checked.
    void ListWindows();

    QMdiArea* mdiArea_;
    QMenu* windows_;
    QAction* windowsSeparator_;
    CommandMenus* commands_ = nullptr;
    QAction* actTemplates_;
    QAction* actScope_;
    QAction* actManaQuery_;
    ModuleLoader* module_ = nullptr;
    QLabel* lblOperator_;
    QLabel* lblAlias_;
    QLabel* lblBackend_;
};
