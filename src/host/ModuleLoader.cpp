/*
 * Loads the contract module, opens its windows through named exports and takes both down in a
 * fixed order. A menu action goes through Open, which brings an open window forward or lets Call
 * run the export and record the new window in windows_. That list holds QPointers, so a window
 * destroyed elsewhere turns null instead of dangling. Unload frees the windows before the library,
 * because their code lives in it.
 */
#include "ModuleLoader.h"

#include "MainFrame.h"

#include "text/Exception.h"
#include "vcl/TForm.h"
#include "win/Application.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace {

// The close procedures take no argument: they find the loader here.
QPointer<ModuleLoader>& instance() {
    // A QPointer, so it also reads null once the loader is destroyed.
    static QPointer<ModuleLoader> loader;
    return loader;
}

// Open until closed: a minimised MDI child is open too, though its widget is not visible.
bool IsOpen(const TForm* window) {
    if (!window)
        return false;
    // For an MDI child the subwindow around the form tells whether it is open; a top-level form
    // answers for itself.
    const QWidget* frame = window->MdiSubWindow() ? static_cast<const QWidget*>(window->MdiSubWindow()) : window;
    return !frame->isHidden();
}

}  // namespace

ModuleLoader::ModuleLoader(TApplication& app, MainFrame& frame) : QObject(&frame), app_(app), frame_(&frame) {
    instance() = this;
    connect(frame.TemplateAction(), &QAction::triggered, this, &ModuleLoader::OpenTemplates);
    connect(frame.ScopeAction(), &QAction::triggered, this, &ModuleLoader::OpenScope);
    connect(frame.ManaQueryAction(), &QAction::triggered, this, &ModuleLoader::OpenManaQuery);
    // Once this has unloaded the module, the destructor's own Unload finds module_ null and
    // returns.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ModuleLoader::Unload);
}

ModuleLoader::~ModuleLoader() {
    // The frame is going too: unload without touching it.
    instance() = nullptr;
    // With this null, SetEntriesEnabled returns at once and Unload skips its pass over the MDI
    // area.
    frame_ = nullptr;
    Unload();
}

bool ModuleLoader::Load() {
    if (module_)
        return true;
    module_ = LoadLibrary(moduleFile_);
    // module_ stays null after a refused load, so a later call tries again.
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
    for (const OpenWindow& open : windows_)
        if (open.window)
            open.window->Free();
    windows_.clear();
    // A window the module opened from one of its own (the scope list from the lookup) goes too.
    if (frame_)
        for (QMdiSubWindow* child : frame_->MdiArea()->subWindowList())
            if (auto* window = qobject_cast<TForm*>(child->widget()))
                window->Free();
    // Runs the deletions still pending while the module's code is loaded; after FreeLibrary their
    // destructors would be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FreeLibrary(module_);
    module_ = nullptr;
}

// Only this window is shown by Call itself; for the other two exports Call just records what they
// return.
void ModuleLoader::OpenTemplates() { Open("callForm", &ModuleLoader::TemplatesClosed, true); }

void ModuleLoader::OpenScope() { Open("SetHtManaItem", &ModuleLoader::ScopeClosed, false); }

void ModuleLoader::OpenManaQuery() { Open("SetHtManaQuery", &ModuleLoader::ManaQueryClosed, false); }

QList<TForm*> ModuleLoader::Windows() const {
    QList<TForm*> open;
    for (const OpenWindow& entry : windows_)
        if (IsOpen(entry.window))
            open.append(entry.window);
    return open;
}

void ModuleLoader::CloseAll() {
    // Closing one window may destroy another, so the copy holds QPointers and each is tested
    // before use. Prepending turns the order A, B, C into C, B, A.
    QList<QPointer<TForm>> open;
    for (TForm* window : Windows())
        open.prepend(window);
    for (const QPointer<TForm>& window : open)
        if (window)
            window->Close();
}

void ModuleLoader::BringToFront(TForm* window) {
    QMdiSubWindow* child = window->MdiSubWindow();
    // A minimised window comes back as it was made: the business-scope window maximised.
    QWidget* frame = child ? static_cast<QWidget*>(child) : window;
    if (frame->isMinimized()) {
        if (window->WindowState() == TWindowState::wsMaximized)
            frame->showMaximized();
        else
            frame->showNormal();
    }
    // An MDI child needs both steps: it becomes active within the area, and the frame comes
    // forward in case a top-level window had the focus.
    if (child && frame_) {
        frame_->MdiArea()->setActiveSubWindow(child);
        frame_->activateWindow();
    } else {
        window->raise();
        window->activateWindow();
    }
    // The keys go on where the user left the window, or into it: chosen again while it was
    // already the active child, it gets no activation of its own.
    QWidget* control = window->focusWidget();
    (control && control->isVisible() ? control : static_cast<QWidget*>(window))->setFocus(Qt::ActiveWindowFocusReason);
}

void ModuleLoader::Open(const char* exportName, void (*closeProc)(), bool show) {
    // Searches from the newest entry and compares the export names as text, not as pointers.
    // Closed windows still in the list are skipped, so their entry opens a new one.
    for (auto it = windows_.crbegin(); it != windows_.crend(); ++it)
        if (IsOpen(it->window) && qstrcmp(it->exportName, exportName) == 0) {
            BringToFront(it->window);
            return;
        }
    Call(exportName, closeProc, show);
}

void ModuleLoader::Call(const char* exportName, void (*closeProc)(), bool show) {
    // The cast is unchecked: the export must have exactly the signature of ExportProc.
    auto proc = reinterpret_cast<ExportProc>(GetProcAddress(module_, exportName));
    if (!proc) {
        ShowError(LastLibraryError());
        return;
    }
    try {
        TForm* window = proc(&app_, closeProc, 0);
        // Drops entries whose window has been destroyed, so the list does not grow with each
        // opening. An exception from the export skips this and the append, leaving the list as it
        // was.
        windows_.removeIf([](const OpenWindow& open) { return !open.window; });
        windows_.append({exportName, window});
        if (show) {
            if (frame_ && window->isWindow()) {
                // Passing the flags along keeps the form a top-level window although it now has a
                // parent. setParent hides the widget, so Show has to come after it.
                window->setParent(frame_, window->windowFlags());
                frame_->ShareMenus(window);
            }
            window->Show();
            window->activateWindow();
        }
    } catch (const Exception& e) {
        ShowError(e.Message);
    }
}

void ModuleLoader::SetEntriesEnabled(bool enabled) {
    if (!frame_)
        return;
    frame_->TemplateAction()->setEnabled(enabled);
    frame_->ScopeAction()->setEnabled(enabled);
    frame_->ManaQueryAction()->setEnabled(enabled);
}

void ModuleLoader::ShowError(const QString& text) { app_.MessageBox(text, app_.Title, mb::OK | mb::ICONSTOP); }

void ModuleLoader::Tell(const QString& text) {
    // No timeout is given, so the note stays until another message replaces or clears it.
    if (frame_)
        frame_->statusBar()->showMessage(text);
}

// Handed to the export as a plain function pointer; it does nothing once the loader's destructor
// has cleared instance().
void ModuleLoader::TemplatesClosed() {
    if (instance())
        instance()->Tell(QStringLiteral("“合同范本设置”窗口已关闭。"));
}

void ModuleLoader::ScopeClosed() {
    if (instance())
        instance()->Tell(QStringLiteral("“合同经营范围”窗口已关闭。"));
}

void ModuleLoader::ManaQueryClosed() {
    if (instance())
        instance()->Tell(QStringLiteral("“经营范围查询”窗口已关闭。"));
}
