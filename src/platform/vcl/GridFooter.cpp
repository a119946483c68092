/*
 * Paints empty footer cells under a table, reading column positions from the grid's header at each
 * paint instead of storing them. Resizing, moving or scrolling columns therefore only has to
 * trigger a repaint.
 */
#include "vcl/GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

GridFooter::GridFooter(QTableView& grid) : QWidget(&grid), grid_(grid), font_(grid.font()) {
    QHeaderView* titles = grid.horizontalHeader();
    connect(titles, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(titles, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void GridFooter::SetRows(int rows) {
    rows_ = std::max(0, rows);
    update();
}

void GridFooter::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void GridFooter::SetRowFont(const QFont& font) {
    font_ = font;
    update();
}

// Six pixels are added to each row's font height. The widget does not resize itself when this
// changes.
int GridFooter::RowsHeight() const { return rows_ * (QFontMetrics(font_).height() + 6); }

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    painter.setPen(color_.darker(125));
    const QHeaderView* titles = grid_.horizontalHeader();
    // Cells line up with the data's columns, which start where the viewport starts.
    const int origin = grid_.viewport()->geometry().left() - geometry().left();
    // The rows share the actual height, rounded down: 45 pixels and 2 rows give 22, with lines at
    // 21 and 43.
    const int rowHeight = rows_ > 0 ? height() / rows_ : height();
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int logical = titles->logicalIndex(visual);
        if (titles->isSectionHidden(logical))
            continue;
        // The last pixel inside the section: origin 12, position 0 and size 64 give 75. The
        // position already includes scrolling.
        const int right = origin + titles->sectionViewportPosition(logical) + titles->sectionSize(logical) - 1;
        painter.drawLine(right, 0, right, height() - 1);
    }
    for (int row = 1; row <= rows_; ++row)
        painter.drawLine(0, row * rowHeight - 1, width() - 1, row * rowHeight - 1);
    // Closes the strip left of the first column, which exists when the viewport starts further
    // right than the footer.
    if (origin > 0)
        painter.drawLine(origin - 1, 0, origin - 1, height() - 1);
}
