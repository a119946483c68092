// nivoral-contract: signs the operator in, writes the login block, loads the contract
// module and offers its two windows in an MDI frame.
#include "HostOptions.h"
#include "HostSecrets.h"
#include "HostSession.h"
#include "LoginDialog.h"
#include "MainFrame.h"
#include "PasswordDialog.h"
#include "SignIn.h"
#include "SignalExit.h"

#include "text/Exception.h"
#include "win/Application.h"
#include "win/QtMessageBox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const QString kSuiteName = QStringLiteral("Nivoral商业信息管理系统");

void PrintError(const QString& text) { std::fprintf(stderr, "nivoral-contract: %s\n", text.toUtf8().constData()); }

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A scripted start has no one to answer a box: it goes to standard error, and a stop box
// makes the run fail.
MessagePresenter ScriptedPresenter(bool& failed) {
    return [&failed](const QString& text, const QString& caption, int flags) {
        std::fprintf(stderr, "[%s] %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
        if ((flags & mb::ICONMASK) == mb::ICONSTOP)
            failed = true;
        return (flags & mb::TYPEMASK) == mb::YESNO ? mb::IDNO : mb::IDOK;
    };
}

// Without the dialog: the operator's password from a descriptor or the environment.
// Both sign-ins give the operator's password in typed, for a change of password asked for at
// sign-in.
std::optional<HostLogin> SignInWithoutDialog(TApplication& app, const HostOptions& options, bool scripted,
                                             QString& typed) {
    const LoginRequest request{options.alias, options.operatorCode, HostSecrets::TakeOperatorPassword(), QString(),
                               options.inputMethodName};
    try {
        HostLogin login = SignIn::Check(request);
        typed = request.operatorPassword;
        return login;
    } catch (const Exception& e) {
        PrintError(e.Message);
        if (!scripted)
            app.MessageBox(e.Message, kSuiteName, mb::OK | mb::ICONSTOP);
        return std::nullopt;
    }
}

std::optional<HostLogin> SignInWithDialog(TApplication& app, const HostOptions& options, QString& typed) {
    LoginRequest last;
    LoginDialog dialog([&last, &typed](const LoginRequest& request) {
        last = request;
        HostLogin login = SignIn::Check(request);
        typed = request.operatorPassword;
        return login;
    });
    dialog.Preset(options.alias, options.operatorCode, options.inputMethodName);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.Login();
    if (dialog.GaveUp()) {
        SignIn::LogGaveUp(last, LoginDialog::MaxFailures);
        const QString text = QStringLiteral("登录失败已达 %1 次，程序退出。").arg(LoginDialog::MaxFailures);
        PrintError(text);
        app.MessageBox(text, kSuiteName, mb::OK | mb::ICONSTOP);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    HostSecrets::ProtectProcess();
    // Read before the GUI application exists: the help and the version need no display.
    HostOptions options;
    try {
        options = HostOptions::Parse(Arguments(argc, argv));
    } catch (const Exception& e) {
        PrintError(e.Message);
        return 2;
    }
    if (options.info != HostOptions::Info::None) {
        const QString text =
            options.info == HostOptions::Info::Help ? HostOptions::HelpText() : HostOptions::VersionText();
        std::fputs(text.toUtf8().constData(), stdout);
        return 0;
    }

    QApplication qapp(argc, argv);
    // Before anything is written that an end by a signal would leave behind.
    const SignalExit signalExit;
    // Qt's own dialogs (files, print preview) speak the suite's language.
    QTranslator qtChinese;
    if (qtChinese.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qapp.installTranslator(&qtChinese);
    QApplication::setApplicationName(QStringLiteral("nivoral-contract"));
    TApplication app;
    app.Title = kSuiteName;
    app.SetMessagePresenter(&QtMessageBox::Show);
    SetApplication(&app);

    const bool scripted = !options.screenshot.isEmpty();
    bool failed = false;
    if (scripted)
        app.SetMessagePresenter(ScriptedPresenter(failed));

    QString typed;
    const std::optional<HostLogin> login = options.demo || scripted ? SignInWithoutDialog(app, options, scripted, typed)
                                                                    : SignInWithDialog(app, options, typed);
    if (!login)
        return 1;
    // An operator asked for a new password gives it before the frame opens.
    const bool changed = PasswordDialog::ChangeAtSignIn(app, *login, !scripted, typed);
    typed.fill(QChar(0));
    typed.clear();
    if (!changed)
        return 1;

    std::unique_ptr<HostSession> session;
    try {
        session = std::make_unique<HostSession>(app, *login, options.moduleFile);
    } catch (const Exception& e) {
        PrintError(e.Message);
        if (!scripted)
            app.MessageBox(e.Message, kSuiteName, mb::OK | mb::ICONSTOP);
        return 1;
    }

    QObject::connect(&session->Frame(), &MainFrame::Closed, &qapp, &QCoreApplication::quit);
    if (options.open != HostOptions::Window::None || scripted)
        session->QueueStart(options, [&](const QString& failure) {
            if (!failure.isEmpty()) {
                PrintError(failure);
                failed = true;
            }
            QCoreApplication::exit(failed ? 1 : 0);
        });
    const int result = qapp.exec();
    session.reset();
    return result;
}
