#pragma once
// TAlignLayout: places a container's aligned controls the way the windows were designed:
// top and bottom controls take their height across the whole width, in the order they
// were aligned, then left and right ones take their width, and a client control fills
// what is left. Controls that are not aligned keep the geometry their window gives them.
#include "vcl/VclTypes.h"

#include <QLayout>
#include <QList>

class TAlignLayout final : public QLayout {
    Q_OBJECT
public:
    explicit TAlignLayout(QWidget* container);
    ~TAlignLayout() override;

    // Aligns control in its parent widget, giving the parent a TAlignLayout when it has
    // no layout yet. alNone takes it out of the layout again.
    static void SetAlign(QWidget* control, TAlign align);
    static TAlign AlignOf(const QWidget* control);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override { return {0, 0}; }

private:
    QList<QLayoutItem*> items_;
};
