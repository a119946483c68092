#include "forms/TFrmWaiting.h"

#include "forms/WindowLook.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TAnimate.h"
#include "vcl/TLabel.h"
#include "vcl/TPanel.h"

#include <QEventLoop>
#include <QPalette>
#include <QTimer>
#include <QWindow>

QPointer<TFrmWaiting> FrmWaiting;

namespace {
// The window system shows a new window asynchronously, and nothing can be painted before it
// is exposed. Let it expose the window (window-system and timer events only, no user
// input, at most half a second), then paint at once. The timers are the waiter's own: a
// pending QTimer::singleShot would outlive this library when the host unloads it.
class ExposeWaiter final : public QObject {
public:
    explicit ExposeWaiter(QWindow* window) : window_(window) {
        for (QTimer* timer : {&deadline_, &exposed_}) {
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, &loop_, &QEventLoop::quit);
        }
    }

    void Wait() {
        if (!window_ || window_->isExposed())
            return;
        window_->installEventFilter(this);
        deadline_.start(500);
        loop_.exec(QEventLoop::ExcludeUserInputEvents);
        window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose)
            exposed_.start(0);
        return false;
    }

private:
    QWindow* window_;
    QEventLoop loop_;
    QTimer deadline_;
    QTimer exposed_;
};

void paintNow(TFrmWaiting* window) {
    if (window->isVisible())
        ExposeWaiter(window->windowHandle()).Wait();
    window->repaint();
}
}  // namespace

TFrmWaiting::TFrmWaiting(QObject* owner) : TForm(owner) {
    SetName(QStringLiteral("FrmWaiting"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetFormStyle(TFormStyle::fsStayOnTop);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(309, 68);
    setFont(SongTi(14));

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->SetBevelInner(TBevelCut::bvRaised);
    Panel1->setFont(SongTi());
    Panel1->SetAlign(TAlign::alClient);

    Panel2 = new TPanel(Panel1, QStringLiteral("Panel2"));
    Panel2->SetBevelOuter(TBevelCut::bvNone);
    Panel2->setFixedWidth(8);
    Panel2->SetAlign(TAlign::alLeft);

    anmWait = new TAnimate(Panel1, QStringLiteral("anmWait"));
    anmWait->SetCommonAVI(TCommonAVI::aviFindComputer);
    anmWait->SetStartFrame(0);
    anmWait->SetStopFrame(8);
    anmWait->SetRepetitions(0);
    anmWait->setFixedWidth(48);
    TAlignLayout::SetAlign(anmWait, TAlign::alLeft);

    LblWait = new TLabel(Panel1, QStringLiteral("LblWait"), QStringLiteral("正在进行入帐前准备工作,请稍候..."));
    LblWait->SetTransparent(false);
    LblWait->SetColor(palette().color(QPalette::Button));
    LblWait->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TAlignLayout::SetAlign(LblWait, TAlign::alClient);
}

void TFrmWaiting::FormActivate() { anmWait->SetActive(true); }

void TFrmWaiting::FormDeactivate() { anmWait->SetActive(false); }

void TFrmWaiting::FormClose(TCloseAction& Action) { Action = TCloseAction::caFree; }

void ShowWaiting(const QString& Text) {
    if (!FrmWaiting)
        FrmWaiting = TForm::Create<TFrmWaiting>(nullptr);
    FrmWaiting->LblWait->SetCaption(Text);
    paintNow(FrmWaiting);
}

void DisplayWaiting() {
    if (!FrmWaiting)
        return;
    FrmWaiting->Show();
    paintNow(FrmWaiting);
}

void HideWaiting() {
    if (FrmWaiting)
        FrmWaiting->Hide();
}

void CloseWaiting() {
    if (!FrmWaiting)
        return;
    TFrmWaiting* window = FrmWaiting;
    FrmWaiting = nullptr;
    window->Close();
    window->Free();
}
