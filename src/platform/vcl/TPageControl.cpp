/*
 * Tells page switches made by the user apart from those made in code. SetActivePageIndex and
 * AddPage raise settingPage_ around the Qt call; currentChanged fires inside that call, so the
 * handler sees the flag and leaves OnChange alone.
 */
#include "vcl/TPageControl.h"

#include "vcl/HandlerGuard.h"
#include "vcl/TTabSheet.h"

TPageControl::TPageControl(QWidget* parent, const QString& name) : QTabWidget(parent) {
    setObjectName(name);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!settingPage_ && OnChange)
            HandlerGuard::Run([this] { OnChange(this); });
    });
}

TTabSheet* TPageControl::Pages(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }

// indexOf gives -1 for a page of another control, and QTabWidget ignores such an index, so the
// current page stays.
void TPageControl::SetActivePage(TTabSheet* page) { SetActivePageIndex(indexOf(page)); }

void TPageControl::SetActivePageIndex(int index) {
    settingPage_ = true;
    setCurrentIndex(index);
    settingPage_ = false;
}

void TPageControl::AddPage(TTabSheet* page, const QString& caption) {
    // The first page becomes current inside addTab; that is not a switch by the user.
    settingPage_ = true;
    addTab(page, caption);
    settingPage_ = false;
}
