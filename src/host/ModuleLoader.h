#pragma once
// The contract module as the host uses it: loaded through the platform loader once the
// event loop runs, its three exports behind the frame's menu entries, unloaded when the
// program quits. The module's windows are freed before it goes, since their code goes with it.
//
// A menu entry whose window is open brings that window to the front rather than stacking a
// copy on it; each export call itself still makes a new window. The template window, a
// top-level window, is shown owned by the frame, so it stays above it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "vcl/TForm.h"
#include "win/Library.h"

class MainFrame;
class TApplication;

class ModuleLoader final : public QObject {
    Q_OBJECT
public:
    // A child of the frame; wires the three menu entries and unloads at aboutToQuit.
    ModuleLoader(TApplication& app, MainFrame& frame);
    ~ModuleLoader() override;

    // Loads "Varnook.dll" and enables the entries. A refused load is shown in an error box
    // with the module's reason, and the entries stay disabled.
    bool Load();
    // Frees the module's windows that are still there, unloads it and disables the entries.
    void Unload();
    bool Loaded() const { return module_ != nullptr; }
    // The library file Load uses; "Varnook.dll" unless set before the load.
    void SetModuleFile(const QString& fileName) { moduleFile_ = fileName; }

    void OpenTemplates();
    void OpenScope();
    void OpenManaQuery();

    // The module's windows that are open, in the order they were made.
    QList<TForm*> Windows() const;
    // Closes every open window as its own 关闭 does, the newest first.
    void CloseAll();
    // Restores a minimised window to the state it opened in, raises it and makes it the active one.
    void BringToFront(TForm* window);

private:
    using ExportProc = TForm* (*)(TApplication*, void (*)(), intptr_t);
    struct OpenWindow {
        const char* exportName;
        QPointer<TForm> window;
    };
    void Open(const char* exportName, void (*closeProc)(), bool show);
    void Call(const char* exportName, void (*closeProc)(), bool show);
    void SetEntriesEnabled(bool enabled);
    void ShowError(const QString& text);
    // The host's close procedures: a note in the status bar.
    static void TemplatesClosed();
    static void ScopeClosed();
    static void ManaQueryClosed();
    void Tell(const QString& text);

    TApplication& app_;
    QPointer<MainFrame> frame_;
    QString moduleFile_ = QStringLiteral("Varnook.dll");
    HMODULE module_ = nullptr;
    QList<OpenWindow> windows_;
};
