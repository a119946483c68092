#pragma once
// The title row of a TDBGridEh. With wrapping on, a title that does not fit its column
// goes on in further lines (between words, between Chinese characters, or anywhere in a
// word longer than the column) and the row grows to the tallest title; the columns keep
// their widths.
#include <QHeaderView>

class GridTitleHeader final : public QHeaderView {
    Q_OBJECT
public:
    explicit GridTitleHeader(QWidget* parent);

    bool Wrapping() const { return wrapping_; }
    void SetWrapping(bool on);
    QSize sizeHint() const override;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    // The title of a section as the lines it takes in its column.
    QString wrappedTitle(const QStyleOptionHeader& option, int logicalIndex) const;

    bool wrapping_ = false;
};
