#pragma once
// A signed-in run of the contract program: the login block written for the module, the
// frame as the application's main window with the session in its status bar, and the
// module loading as soon as the event loop runs.
#include "HostLogin.h"
#include "HostOptions.h"

#include <QString>

#include <functional>
#include <memory>

class MainFrame;
class TApplication;

class HostSession final {
public:
    // Writes the block (raises Exception when it cannot) and builds and shows the frame.
    // moduleFile empty means "Varnook.dll".
    HostSession(TApplication& app, const HostLogin& login, const QString& moduleFile = {});
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    MainFrame& Frame() { return *frame_; }

    // Opens a module window through its menu entry, once the module has loaded; false
    // when the entry is not available (the load failure has been shown already).
    bool Open(HostOptions::Window window);
    // Runs the Refresh command (action ActRefresh) of the active window in the frame, when
    // it has one that is enabled.
    bool RefreshActiveWindow();
    // Types the code into the active window's code box, as for the coverage lookup.
    void SetActiveWindowCode(const QString& code);
    // Queues what the options ask for at start behind the module's load, which the frame
    // queued when it was built: open the window, list its rows, then, when they name a
    // picture, save the frame into it and call done with the failure's text (empty when
    // the picture is written).
    void QueueStart(const HostOptions& options, std::function<void(const QString& failure)> done);

    // "SQLite demo.db" or "PostgreSQL nivoral@host:5432/suite", for the status bar.
    static QString BackendText(const QString& alias);

    // 修改密码 for the signed-in operator, modal over the frame; tells the success in a box.
    void ChangePassword();

private:
    TApplication& app_;
    HostLogin login_;
    std::unique_ptr<HostLoginBlock> block_;
    std::unique_ptr<MainFrame> frame_;
};
