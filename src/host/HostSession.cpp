#include "HostSession.h"

#include "FrameScreenshot.h"
#include "MainFrame.h"
#include "ModuleLoader.h"
#include "PasswordChange.h"
#include "PasswordDialog.h"
#include "SignInLog.h"

#include "db/DbAlias.h"
#include "text/Exception.h"
#include "win/Application.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

HostSession::HostSession(TApplication& app, const HostLogin& login, const QString& moduleFile)
    : app_(app), login_(login), block_(std::make_unique<HostLoginBlock>(login)), frame_(std::make_unique<MainFrame>()) {
    // The module's connections, opened once it loads, name the operator in the server's list of
    // sessions (pg_stat_activity; nvadmin sessions adds the name). By code alone: the server
    // keeps ASCII only there.
    qputenv("PGAPPNAME", QStringLiteral("nivoral %1").arg(login.operatorCode).toUtf8());
    if (!moduleFile.isEmpty() && frame_->Module())
        frame_->Module()->SetModuleFile(moduleFile);
    QObject::connect(frame_.get(), &MainFrame::PasswordChangeRequested, frame_.get(), [this] { ChangePassword(); });
    frame_->ShowSession(login.operatorCode, login.operatorName, login.dbAlias, BackendText(login.dbAlias));
    app_.SetMainForm(frame_.get());
    frame_->show();
    SignInLog::SignedIn(login_);
}

HostSession::~HostSession() {
    // The module's windows and the module go with the frame, before the block is released.
    if (app_.MainForm() == frame_.get())
        app_.SetMainForm(nullptr);
    frame_.reset();
    SignInLog::SignedOut(login_);
}

bool HostSession::Open(HostOptions::Window window) {
    ModuleLoader* module = frame_->Module();
    if (window == HostOptions::Window::None || !module || !module->Loaded())
        return false;
    QAction* entry = window == HostOptions::Window::Templates   ? frame_->TemplateAction()
                     : window == HostOptions::Window::ManaQuery ? frame_->ManaQueryAction()
                                                                : frame_->ScopeAction();
    if (!entry->isEnabled())
        return false;
    entry->trigger();
    return true;
}

bool HostSession::RefreshActiveWindow() {
    QMdiSubWindow* child = frame_->MdiArea()->activeSubWindow();
    // A window without this action yields null and is treated like one whose action is disabled.
    QAction* refresh = child ? child->findChild<QAction*>(QStringLiteral("ActRefresh")) : nullptr;
    if (!refresh || !refresh->isEnabled())
        return false;
    refresh->trigger();
    return true;
}

void HostSession::SetActiveWindowCode(const QString& code) {
    QMdiSubWindow* child = frame_->MdiArea()->activeSubWindow();
    if (auto* box = child ? child->findChild<QLineEdit*>(QStringLiteral("edtCode")) : nullptr)
        box->setText(code);
}

void HostSession::QueueStart(const HostOptions& options, std::function<void(const QString& failure)> done) {
    // One handler for every step: the picture is taken once the window is open and its
    // rows are listed, never by a handler of its own that could run first.
    QTimer::singleShot(0, frame_.get(), [this, options, done = std::move(done)] {
        if (Open(options.open)) {
            if (!options.code.isEmpty())
                SetActiveWindowCode(options.code);
            if (options.refresh)
                RefreshActiveWindow();
        }
        if (options.screenshot.isEmpty())
            return;
        // What the steps left pending (layouts, the grid's rows) settles before the picture.
        QCoreApplication::processEvents();
        QString failure;
        try {
            FrameScreenshot::Save(*frame_, options.screenshot);
        } catch (const Exception& e) {
            failure = e.Message;
        }
        done(failure);
    });
}

void HostSession::ChangePassword() {
    // The dialog gets the change as a callback and runs it itself; the success box follows only
    // when it closes as accepted.
    PasswordDialog dialog(
        [this](const QString& oldPassword, const QString& newPassword, const QString& confirmation) {
            PasswordChange::Change(login_, oldPassword, newPassword, confirmation);
        },
        false, frame_.get());
    if (dialog.exec() == QDialog::Accepted)
        app_.MessageBox(QStringLiteral("密码已修改。"), app_.Title, mb::OK | mb::ICONINFORMATION);
}

QString HostSession::BackendText(const QString& alias) {
    try {
        const DbAlias entry = DbAlias::Lookup(alias);
        if (entry.Driver == QLatin1String("sqlite"))
            return QStringLiteral("SQLite %1").arg(QFileInfo(entry.Database).fileName());
        // Fills in what the alias leaves out: no host and port 0 show as "localhost:5432".
        const QString host = entry.Host.isEmpty() ? QStringLiteral("localhost") : entry.Host;
        return QStringLiteral("PostgreSQL %1@%2:%3/%4")
            .arg(entry.User, host, QString::number(entry.Port > 0 ? entry.Port : 5432), entry.Database);
    } catch (const Exception&) {
        // This text is only for display, so a failed alias lookup leaves it empty rather than
        // ending the sign-in.
        return {};
    }
}
