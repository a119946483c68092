#include "forms/TFrmWaiting.h"

#include "forms/WindowLook.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TAnimate.h"
#include "vcl/TLabel.h"
#include "vcl/TPanel.h"

#include <QApplication>
#include <QBackingStore>
#include <QPalette>
#include <QRegion>

#include <utility>

QPointer<TFrmWaiting> FrmWaiting;

namespace {
// Paints a shown window into its backing store and hands the pixels to the window system
// before returning, without an event loop: a loop here would also run the program's
// timers, queued calls and deferred deletes inside the caller's operation. A window that
// was only just shown is not exposed yet (its expose event is still queued), and
// repaint() skips it; the window system repaints it the usual way once events run again.
void paintNow(TFrmWaiting* window) {
    if (!window->isVisible())
        return;
    QBackingStore* store = window->backingStore();
    const QRect area = window->rect();
    if (store->size() != area.size())
        store->resize(area.size());
    store->beginPaint(area);
    window->render(store->paintDevice(), QPoint(), QRegion(area));
    store->endPaint();
    store->flush(area, window->windowHandle());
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

// Nothing else takes the activation back: without this no window is active afterwards.
void TFrmWaiting::hideEvent(QHideEvent* event) {
    TForm::hideEvent(event);
    const QPointer<QWidget> back = std::exchange(FActiveBefore, nullptr);
    if (back && back->isVisible())
        back->activateWindow();
}

void ShowWaiting(const QString& Text) {
    if (!FrmWaiting)
        FrmWaiting = TForm::Create<TFrmWaiting>(nullptr);
    FrmWaiting->LblWait->SetCaption(Text);
    paintNow(FrmWaiting);
}

void DisplayWaiting() {
    if (!FrmWaiting)
        return;
    if (QWidget* active = QApplication::activeWindow(); active != FrmWaiting)
        FrmWaiting->FActiveBefore = active;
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
