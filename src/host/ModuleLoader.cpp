#include "ModuleLoader.h"

#include "MainFrame.h"

#include "text/Exception.h"
#include "vcl/TForm.h"
#include "win/Application.h"

#include <QAction>
#include <QCoreApplication>
#include <QStatusBar>

namespace {

// The close procedures take no argument: they find the loader here.
QPointer<ModuleLoader>& instance() {
    static QPointer<ModuleLoader> loader;
    return loader;
}

}  // namespace

ModuleLoader::ModuleLoader(TApplication& app, MainFrame& frame) : QObject(&frame), app_(app), frame_(&frame) {
    instance() = this;
    connect(frame.TemplateAction(), &QAction::triggered, this, &ModuleLoader::OpenTemplates);
    connect(frame.ScopeAction(), &QAction::triggered, this, &ModuleLoader::OpenScope);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ModuleLoader::Unload);
}

ModuleLoader::~ModuleLoader() {
    // The frame is going too: unload without touching it.
    instance() = nullptr;
    frame_ = nullptr;
    Unload();
}

bool ModuleLoader::Load() {
    if (module_)
        return true;
    module_ = LoadLibrary(moduleFile_);
    if (!module_) {
        ShowError(QStringLiteral("无法加载合同模块“%1”：%2").arg(moduleFile_, LastLibraryError()));
        return false;
    }
    SetEntriesEnabled(true);
    return true;
}

void ModuleLoader::Unload() {
    if (!module_)
        return;
    SetEntriesEnabled(false);
    for (const QPointer<TForm>& window : windows_)
        if (window)
            window->Free();
    windows_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FreeLibrary(module_);
    module_ = nullptr;
}

void ModuleLoader::OpenTemplates() { Call("callForm", &ModuleLoader::TemplatesClosed, true); }

void ModuleLoader::OpenScope() { Call("SetHtManaItem", &ModuleLoader::ScopeClosed, false); }

void ModuleLoader::Call(const char* exportName, void (*closeProc)(), bool show) {
    auto proc = reinterpret_cast<ExportProc>(GetProcAddress(module_, exportName));
    if (!proc) {
        ShowError(LastLibraryError());
        return;
    }
    try {
        TForm* window = proc(&app_, closeProc, 0);
        windows_.removeAll(nullptr);
        windows_.append(window);
        if (show)
            window->Show();
    } catch (const Exception& e) {
        ShowError(e.Message);
    }
}

void ModuleLoader::SetEntriesEnabled(bool enabled) {
    if (!frame_)
        return;
    frame_->TemplateAction()->setEnabled(enabled);
    frame_->ScopeAction()->setEnabled(enabled);
}

void ModuleLoader::ShowError(const QString& text) { app_.MessageBox(text, app_.Title, mb::OK | mb::ICONSTOP); }

void ModuleLoader::Tell(const QString& text) {
    if (frame_)
        frame_->statusBar()->showMessage(text);
}

void ModuleLoader::TemplatesClosed() {
    if (instance())
        instance()->Tell(QStringLiteral("“合同范本设置”窗口已关闭。"));
}

void ModuleLoader::ScopeClosed() {
    if (instance())
        instance()->Tell(QStringLiteral("“合同经营范围”窗口已关闭。"));
}
