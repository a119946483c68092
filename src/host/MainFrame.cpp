/*
 * Builds the contract program's main window around an MDI area and keeps its title, window menu
 * and status bar in step with the module's windows. The constructor makes the menus first, then
 * the ModuleLoader that hooks into their actions and loads the module once the event loop runs.
 * Title updates meet in ShowTitle, reached from CommandMenus, the MDI area and changeEvent.
 * ListWindows, NextWindow and CloseAll get the module's windows from the loader, which is null
 * without an application, so they test it first.
 */
#include "MainFrame.h"

#include "CommandMenus.h"
#include "ModuleLoader.h"

#include "vcl/TForm.h"
#include "win/Application.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace {

const QString kSuiteName = QStringLiteral("Nivoral商业信息管理系统");

QLabel* StatusLabel(QStatusBar* bar, const char* name) {
    auto* label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    // A permanent widget sits at the right of the bar and is not covered by the temporary messages
    // ModuleLoader::Tell shows there.
    bar->addPermanentWidget(label);
    return label;
}

}  // namespace

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMain"));
    // This already raises a title change while commands_ is still null, which is why changeEvent
    // tests that pointer.
    setWindowTitle(kSuiteName);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);

    QMenu* contracts = menuBar()->addMenu(QStringLiteral("合同(&C)"));
    contracts->setObjectName(QStringLiteral("mnuContract"));
    actTemplates_ = contracts->addAction(QStringLiteral("合同范本设置(&T)"));
    actTemplates_->setObjectName(QStringLiteral("actTemplates"));
    // The three module entries start disabled; ModuleLoader enables them after a successful load
    // and disables them again on unload.
    actTemplates_->setEnabled(false);
    actScope_ = contracts->addAction(QStringLiteral("合同经营范围(&S)"));
    actScope_->setObjectName(QStringLiteral("actScope"));
    actScope_->setEnabled(false);
    actManaQuery_ = contracts->addAction(QStringLiteral("经营范围查询(&Q)"));
    actManaQuery_->setObjectName(QStringLiteral("actManaQuery"));
    actManaQuery_->setEnabled(false);
    contracts->addSeparator();
    QAction* exit = contracts->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("actExit"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QMenu* operate = menuBar()->addMenu(QStringLiteral("操作(&O)"));
    operate->setObjectName(QStringLiteral("mnuOperate"));
    commands_ = new CommandMenus(*file, *operate, *mdiArea_, this);
    connect(commands_, &CommandMenus::WindowChanged, this, &MainFrame::ShowTitle);
    // The child is null when no subwindow is active any more; the title is still refreshed then. A
    // child is hooked up each time it is activated, and UniqueConnection keeps repeated
    // activations from adding further calls of ShowTitle.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        if (child)
            connect(child, &QMdiSubWindow::windowStateChanged, this, &MainFrame::ShowTitle, Qt::UniqueConnection);
        ShowTitle();
    });

    windows_ = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    windows_->setObjectName(QStringLiteral("mnuWindow"));
    QAction* cascade = windows_->addAction(QStringLiteral("层叠(&C)"), mdiArea_, &QMdiArea::cascadeSubWindows);
    cascade->setObjectName(QStringLiteral("actCascade"));
    QAction* tile = windows_->addAction(QStringLiteral("平铺(&T)"), mdiArea_, &QMdiArea::tileSubWindows);
    tile->setObjectName(QStringLiteral("actTile"));
    QAction* closeAll = windows_->addAction(QStringLiteral("全部关闭(&A)"), this, &MainFrame::CloseAll);
    closeAll->setObjectName(QStringLiteral("actCloseAll"));
    QAction* next = windows_->addAction(QStringLiteral("下一个窗口(&N)"), this, &MainFrame::NextWindow);
    next->setObjectName(QStringLiteral("actNextWindow"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    // Marks the end of the fixed entries: ListWindows deletes what follows it, so a new fixed
    // entry has to be added above this line.
    windowsSeparator_ = windows_->addSeparator();
    // The list is rebuilt as the menu opens, so captions and the check mark are current without
    // tracking the windows in between.
    connect(windows_, &QMenu::aboutToShow, this, &MainFrame::ListWindows);

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* about = help->addAction(QStringLiteral("关于(&A)..."), this, &MainFrame::About);
    about->setObjectName(QStringLiteral("actAbout"));
    help->addAction(QStringLiteral("修改密码(&P)..."), this, &MainFrame::PasswordChangeRequested)
        ->setObjectName(QStringLiteral("actChangePassword"));

    statusBar()->setObjectName(QStringLiteral("sbrMain"));
    lblOperator_ = StatusLabel(statusBar(), "lblOperator");
    lblAlias_ = StatusLabel(statusBar(), "lblAlias");
    lblBackend_ = StatusLabel(statusBar(), "lblBackend");
    resize(1024, 720);

    // The module loads once the event loop runs, when this frame is the main window.
    if (TApplication* app = Application()) {
        // The loader's constructor connects to the three module actions, so they must exist by
        // now. As the timer's context object it also cancels the pending load if it is destroyed
        // first.
        module_ = new ModuleLoader(*app, *this);
        QTimer::singleShot(0, module_, &ModuleLoader::Load);
    }
}

void MainFrame::ShowSession(const QString& operatorCode, const QString& operatorName, const QString& alias,
                            const QString& backend) {
    // Both values go into one arg call, so a "%2" inside the operator code is not taken for a
    // placeholder.
    lblOperator_->setText(QStringLiteral("操作员：%1 %2").arg(operatorCode, operatorName));
    lblAlias_->setText(QStringLiteral("数据库：%1").arg(alias));
    lblBackend_->setText(backend);
}

// Reads the labels back, so the result follows the last ShowSession call; before it the parts are
// empty.
QString MainFrame::SessionText() const {
    return QStringList{lblOperator_->text(), lblAlias_->text(), lblBackend_->text()}.join(QStringLiteral("  "));
}

void MainFrame::ListWindows() {
    // A copy of the action list: deleting an action takes it out of the menu, but the indexes used
    // here stay put.
    const QList<QAction*> entries = windows_->actions();
    for (qsizetype i = entries.indexOf(windowsSeparator_) + 1; i < entries.size(); ++i)
        delete entries[i];
    const QList<TForm*> open = module_ ? module_->Windows() : QList<TForm*>();
    windowsSeparator_->setVisible(!open.isEmpty());
    for (qsizetype i = 0; i < open.size(); ++i) {
        TForm* window = open[i];
        QAction* entry = windows_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->Caption()));
        entry->setObjectName(QStringLiteral("actWindow%1").arg(i + 1));
        entry->setCheckable(true);
        // The check mark goes to the window CommandMenus follows, the same one NextWindow counts
        // from.
        entry->setChecked(window == commands_->Window());
        // The window may be destroyed while its entry still exists, so the entry holds a QPointer
        // and does nothing once that is null. module_ cannot be null here, since without it the
        // list is empty.
        connect(entry, &QAction::triggered, module_, [loader = module_, form = QPointer<TForm>(window)] {
            if (form)
                loader->BringToFront(form);
        });
    }
}

// The new bar shows the frame's own menu actions, not copies, so changes to those menus appear in
// both places. The window must already have a layout, because the bar is attached to it.
void MainFrame::ShareMenus(QWidget* window) {
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("mnuShared"));
    for (QAction* menu : menuBar()->actions())
        bar->addAction(menu);
    window->layout()->setMenuBar(bar);
    // The window's own client area stays as it was made, below the bar.
    window->resize(window->width(), window->height() + bar->sizeHint().height());
}

void MainFrame::NextWindow() {
    if (!module_)
        return;
    const QList<TForm*> open = module_->Windows();
    // Also keeps the modulo below from dividing by zero.
    if (open.isEmpty())
        return;
    // indexOf gives -1 when the followed window is not in the list, and the next index is then 0,
    // the first window. With three windows, index 2 wraps to (2 + 1) % 3 = 0.
    const qsizetype current = open.indexOf(commands_->Window());
    module_->BringToFront(open[(current + 1) % open.size()]);
}

void MainFrame::ShowTitle() {
    // A maximised child puts its name into the title (the MDI area writes "title - [child]" and
    // keeps it there); another name beside it would make the area write both.
    QString shown;
    // Hidden children are passed over, since a closed one may linger in the list. If several are
    // maximised, the last in the list gives the name.
    for (QMdiSubWindow* child : mdiArea_->subWindowList())
        if (!child->isHidden() && child->isMaximized())
            shown = child->windowTitle();
    // With no maximised child, the window CommandMenus follows gives its caption; with neither,
    // the title is the bare suite name.
    if (shown.isEmpty() && commands_->Window())
        shown = commands_->Window()->Caption();
    const QString title = shown.isEmpty() ? kSuiteName : QStringLiteral("%1 - [%2]").arg(kSuiteName, shown);
    // Setting the title raises a change event that leads back here through changeEvent; the second
    // pass finds the title in place and stops.
    if (windowTitle() != title)
        setWindowTitle(title);
}

void MainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The MDI area puts back the title it found when a child leaves its maximised state.
    if (event->type() == QEvent::WindowTitleChange && commands_)
        ShowTitle();
}

void MainFrame::About() {
    QMessageBox::about(this, QStringLiteral("关于 ") + kSuiteName,
                       QStringLiteral("<p><b>%1</b> · 合同</p>"
                                      "<p>合同程序 nivoral-contract，版本 %2</p>"
                                      "<p>合同范本设置：合同范本的代码、名称、备注与正文。<br>"
                                      "合同经营范围：供应商合同所经营的部门、类别、品牌与单品。</p>"
                                      "<p>Qt %3</p>")
                           .arg(kSuiteName, QStringLiteral(NV_VERSION), QString::fromLatin1(qVersion())));
}

void MainFrame::CloseAll() {
    if (module_)
        module_->CloseAll();
    // A closed module window's MDI frame is only hidden until it goes: closing it again would
    // run the window's close step twice.
    for (QMdiSubWindow* child : mdiArea_->subWindowList())
        if (!child->isHidden())
            child->close();
}

// The windows close as their own 关闭 closes them, so each logs its exit and keeps its layout.
void MainFrame::closeEvent(QCloseEvent* event) {
    // The windows go through their close steps before the frame accepts its own close, so
    // listeners to Closed run after them.
    CloseAll();
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit Closed();
}
