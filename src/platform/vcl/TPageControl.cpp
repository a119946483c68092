#include "vcl/TPageControl.h"

#include "vcl/HandlerGuard.h"
#include "vcl/TTabSheet.h"

#include <QShortcut>

TPageControl::TPageControl(QWidget* parent, const QString& name) : QTabWidget(parent) {
    setObjectName(name);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!settingPage_ && OnChange)
            HandlerGuard::Run([this] { OnChange(this); });
    });
    const struct {
        QKeyCombination key;
        bool forward;
    } keys[] = {
        {Qt::CTRL | Qt::Key_Tab, true},
        {Qt::CTRL | Qt::Key_PageDown, true},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, false},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, false},
        {Qt::CTRL | Qt::Key_PageUp, false},
    };
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(QKeySequence(k.key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, forward = k.forward] { SelectNextPage(forward); });
    }
}

void TPageControl::SelectNextPage(bool forward) {
    if (count() < 2)
        return;
    setCurrentIndex((currentIndex() + (forward ? 1 : count() - 1)) % count());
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
