#pragma once
// The footer rows of a TDBGridEh, between its data and its horizontal scroll bar: cells in
// the footer colour that follow the columns' widths, order and scrolling. The grid places
// it; no column shows a value in it.
#include <QColor>
#include <QFont>
#include <QWidget>

class QTableView;

class GridFooter final : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(QTableView& grid);

    int Rows() const { return rows_; }
    void SetRows(int rows);
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    QFont RowFont() const { return font_; }
    void SetRowFont(const QFont& font);
    // The height the rows take.
    int RowsHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView& grid_;
    int rows_ = 0;
    QColor color_ = Qt::white;
    QFont font_;
};
