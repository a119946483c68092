#include "MainFrame.h"

#include "ModuleLoader.h"

#include "win/Application.h"

#include <QAction>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Nivoral商业信息管理系统"));
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);

    QMenu* contracts = menuBar()->addMenu(QStringLiteral("合同"));
    contracts->setObjectName(QStringLiteral("mnuContract"));
    actTemplates_ = contracts->addAction(QStringLiteral("合同范本设置"));
    actTemplates_->setObjectName(QStringLiteral("actTemplates"));
    actTemplates_->setEnabled(false);
    actScope_ = contracts->addAction(QStringLiteral("合同经营范围"));
    actScope_->setObjectName(QStringLiteral("actScope"));
    actScope_->setEnabled(false);

    statusBar()->setObjectName(QStringLiteral("sbrMain"));
    resize(1024, 720);

    // The module loads once the event loop runs, when this frame is the main window.
    if (TApplication* app = Application()) {
        auto* module = new ModuleLoader(*app, *this);
        QTimer::singleShot(0, module, &ModuleLoader::Load);
    }
}
