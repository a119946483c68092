#pragma once
// TPageControl: pages behind tabs. OnChange runs after the user has switched pages (by
// mouse or keyboard), not when the program sets the active page. Ctrl+Tab and Ctrl+PgDn go
// to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the previous one (round), wherever the
// focus is inside the control: a grid on a page would otherwise take them for its cells.
#include "vcl/VclTypes.h"

#include <QTabWidget>

class TTabSheet;

class TPageControl : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TPageControl(QWidget* parent, const QString& name = {});

    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TNotifyEvent OnChange;

    // The next (or previous) page, round, as the user's Ctrl+Tab chooses it: OnChange runs.
    void SelectNextPage(bool forward);

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page, const QString& caption);

    bool settingPage_ = false;
    int tag_ = 0;
};
