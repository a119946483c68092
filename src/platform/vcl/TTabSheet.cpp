/*
 * A page adds itself to its page control during construction and stores no caption: the text lives
 * in the control's tab, looked up by the page's current index.
 */
#include "vcl/TTabSheet.h"

#include "vcl/TPageControl.h"

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& name, const QString& caption)
    : QWidget(pageControl), pageControl_(pageControl) {
    setObjectName(name);
    pageControl_->AddPage(this, caption);
}

QString TTabSheet::Caption() const { return pageControl_->tabText(PageIndex()); }

void TTabSheet::SetCaption(const QString& caption) { pageControl_->setTabText(PageIndex(), caption); }

int TTabSheet::PageIndex() const { return pageControl_->indexOf(const_cast<TTabSheet*>(this)); }
