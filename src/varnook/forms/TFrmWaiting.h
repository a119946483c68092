#pragma once
// The waiting window: a small borderless stay-on-top window with a looping animation and
// one line of text, shown while a long database operation holds the user-interface thread.
// There is at most one, FrmWaiting, driven by four routines (UI thread only):
//
//     if (!FrmWaiting) ShowWaiting("正在查询,请稍候...");
//     DisplayWaiting();
//     ... the long operation ...
//     HideWaiting(); CloseWaiting();      // also when the operation raised
//
// Show and Display paint the window before they return, so it is on screen with its text
// before the caller blocks; they run no event loop, so nothing else of the program (timers,
// queued calls, deferred deletes) runs inside the caller's operation. The animation runs
// while the window is active; its frames advance on the UI thread's timer, so while that
// thread is blocked in the database the animation stands on its current frame and moves
// again when the thread comes back. Hiding the window gives the activation back to the
// window that was active when it was shown, so keyboard work goes on there.
#include "vcl/TForm.h"

#include <QPointer>

class TAnimate;
class TLabel;
class TPanel;

class TFrmWaiting final : public TForm {
    Q_OBJECT
public:
    explicit TFrmWaiting(QObject* owner = nullptr);

    TPanel* Panel1;
    TPanel* Panel2;
    TAnimate* anmWait;
    TLabel* LblWait;

protected:
    void FormActivate() override;    // starts the animation
    void FormDeactivate() override;  // stops it
    void FormClose(TCloseAction& Action) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend void DisplayWaiting();
    QPointer<QWidget> FActiveBefore;
};

// The one waiting window, or null. Set only by ShowWaiting, cleared only by CloseWaiting.
extern QPointer<TFrmWaiting> FrmWaiting;

// Creates the window when there is none (hidden, no owner), sets its text and repaints it.
void ShowWaiting(const QString& Text);
// Shows the existing window on top and paints it at once; nothing without a window.
void DisplayWaiting();
// Hides the existing window; nothing without one.
void HideWaiting();
// Closes and destroys the existing window at once and clears FrmWaiting; nothing without one.
void CloseWaiting();
