#pragma once
// TApplication: the program's application object. The host owns one; the module
// makes the host's object current in each export and restores its own at detach.
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QMdiArea;

// Shows one message box and answers the button code (IDOK 1, IDCANCEL 2, ... IDNO 7),
// or 0 when nothing could be shown. Tests replace it with a recorder.
using MessagePresenter = std::function<int(const QString& text, const QString& caption, int flags)>;
// Sounds the refusal of an input (a text that does not fit, a key without effect).
using Beeper = std::function<void()>;

class TApplication : public QObject {
    Q_OBJECT
public:
    // Starts with the QMessageBox presenter.
    explicit TApplication(QObject* parent = nullptr);
    ~TApplication() override;

    // The main window (not owned; null once it is gone); an MDI frame when it holds a
    // QMdiArea as central widget.
    QMainWindow* MainForm() const { return mainForm_; }
    void SetMainForm(QMainWindow* form) { mainForm_ = form; }
    // The frame's MDI area, or nullptr when the main window is not an MDI frame.
    QMdiArea* MdiArea() const;

    QString Title;

    // Windows-style message box through the presenter; flags as MB_ constants.
    // 0 when there is no presenter.
    int MessageBox(const QString& text, const QString& caption, int flags);
    void SetMessagePresenter(MessagePresenter presenter);
    MessagePresenter messagePresenter() const { return presenter_; }

    // The window whose command is running (the innermost one), or null. A box or dialog
    // that a command raises belongs to its window, whichever window the system has made
    // active meanwhile. Commands mark themselves through OperationScope.
    QWidget* OperationWindow() const;
    void BeginOperation(QWidget* window) { operationWindows_.append(window); }
    void EndOperation() { operationWindows_.removeLast(); }
    // The window a box or dialog shown now belongs to: the modal window that is up, else
    // the window whose command is running, else the active window, else the main window.
    QWidget* DialogOwner() const;
    // The system's beep unless a beeper was set (tests count them).
    void Beep();
    void SetBeeper(Beeper beeper) { beeper_ = std::move(beeper); }
    Beeper beeper() const { return beeper_; }

private:
    QPointer<QMainWindow> mainForm_;
    MessagePresenter presenter_;
    QList<QPointer<QWidget>> operationWindows_;
    Beeper beeper_;
};

// The current application object (the VCL's global Application). Never owned here.
TApplication* Application();
void SetApplication(TApplication* app);

// The plain message box: the text, an OK button, the current application's title as
// caption. Nothing happens without a current application.
void ShowMessage(const QString& text);

// The application's report of an error that no handler caught: a stop box with the
// error's own text under the application's title. Handlers that Qt calls report through
// it at their edge, so that no exception unwinds through Qt's event dispatch.
void ShowException(const QString& text);

// Message-box flags and results used by the suite.
namespace mb {
constexpr int OK = 0x00;
constexpr int OKCANCEL = 0x01;
constexpr int ABORTRETRYIGNORE = 0x02;
constexpr int YESNOCANCEL = 0x03;
constexpr int YESNO = 0x04;
constexpr int RETRYCANCEL = 0x05;
constexpr int TYPEMASK = 0x0F;
constexpr int ICONMASK = 0xF0;
constexpr int ICONSTOP = 0x10;
constexpr int ICONQUESTION = 0x20;
constexpr int ICONEXCLAMATION = 0x30;
constexpr int ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
}  // namespace mb
