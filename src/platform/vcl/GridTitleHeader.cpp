/*
 * A horizontal header that can break long titles over several lines. Painting and measuring both
 * pass the title through wrappedTitle, so the height reserved matches the lines drawn. With
 * wrapping off, the base class's results are used unchanged.
 */
#include "vcl/GridTitleHeader.h"

#include <QStyleOptionHeader>
#include <QTextLayout>

GridTitleHeader::GridTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void GridTitleHeader::SetWrapping(bool on) {
    wrapping_ = on;
    // Wrapped lines fit their column; shortening them as well would cut them again.
    setTextElideMode(on ? Qt::ElideNone : Qt::ElideRight);
    // Makes the header measure its sections again; with no sections the last index would be -1.
    if (count() > 0)
        headerDataChanged(Qt::Horizontal, 0, count() - 1);
    updateGeometry();
}

QString GridTitleHeader::wrappedTitle(const QStyleOptionHeader& option, int logicalIndex) const {
    QStyleOptionHeader section = option;
    // Only the section's width matters to the wrapping; the style then takes off its margins to
    // give the width left for text.
    section.rect = QRect(0, 0, sectionSize(logicalIndex), std::max(1, option.rect.height()));
    const int width = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this).width();
    // No room for text: the title is left as it is.
    if (width <= 0)
        return option.text;
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : option.text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        layout.setTextOption(wrap);
        layout.beginLayout();
        const qsizetype before = lines.size();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Trimming drops the space at which a line was broken.
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        // Each paragraph yields at least one line, so a blank line in the title keeps its place.
        if (lines.size() == before)
            lines.append(QString());
    }
    return lines.join(QLatin1Char('\n'));
}

void GridTitleHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    // The base class must run first, since it fills in the text that is wrapped next.
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (wrapping_)
        option->text = wrappedTitle(*option, logicalIndex);
}

QSize GridTitleHeader::sectionSizeFromContents(int logicalIndex) const {
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!wrapping_ || !model())
        return size;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    option.text = wrappedTitle(option, logicalIndex);
    const QSize wrapped = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    // Only the height comes from the wrapped text. Keeping the base width means that wrapping at
    // the present width does not shrink the column's preferred one.
    return {size.width(), wrapped.height()};
}

QSize GridTitleHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (!wrapping_)
        return size;
    // The height follows the widths, which the cached hint does not know about.
    for (int i = 0; i < count(); ++i) {
        // The tallest visible section sets the height: titles needing 20, 52 and 36 pixels give
        // 52, unless the base hint is higher.
        if (!isSectionHidden(i))
            size.setHeight(std::max(size.height(), sectionSizeFromContents(i).height()));
    }
    return size;
}
