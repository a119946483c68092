/*
 * A page is both a child widget of its control and one of its tabs, and asks the control for
 * caption and index.
 */
#pragma once
// TTabSheet: one page of a TPageControl, appended to its pages.
#include <QWidget>

class TPageControl;

class TTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    TTabSheet(TPageControl* pageControl, const QString& name = {}, const QString& caption = {});

    TPageControl* PageControl() const { return pageControl_; }
    QString Caption() const;
    void SetCaption(const QString& caption);
    int PageIndex() const;

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    // Set once, at construction, and used there without a null check, so a page needs an existing
    // control.
    TPageControl* pageControl_;
    int tag_ = 0;
};
