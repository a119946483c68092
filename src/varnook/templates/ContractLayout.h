#pragma once
// The pages of a contract document, laid out once for A4 with the contract's margins and
// painted alike in the preview, on a printer and into a PDF file: page for page the same lines
// and rows, the scope table's title row at the top of every page it runs over, "第 n 页，共 m
// 页" under each page. A line or a row is never cut by a page's end: it goes whole onto the
// next page. The table's rows are measured from the font's metrics, and a cell that fits its
// column is one text call; the code column never wraps. Lengths are pixels of a sheet at
// Resolution dots per inch; a device gets them scaled.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextBlock;
class QTextDocument;
class QTextLayout;
class QTextTable;

class ContractLayout final {
public:
    static constexpr double Resolution = 1200;

    // Lays the document out; the layout keeps what it paints, so the document may change or
    // go afterwards.
    explicit ContractLayout(const QTextDocument& Document);
    ~ContractLayout();
    ContractLayout(const ContractLayout&) = delete;
    ContractLayout& operator=(const ContractLayout&) = delete;

    int PageCount() const { return int(pages_.size()); }
    // The sheet, from (0, 0).
    QRectF Paper() const { return paper_; }
    // Paints page Page (from 0) with the painter's origin at the sheet's top left corner and
    // its unit a pixel of the sheet.
    void PaintPage(QPainter& painter, int Page) const;

private:
    struct Paragraph;
    struct Table;
    // A run of one paragraph's lines or of one table's rows on a page.
    struct Piece {
        bool IsTable = false;
        int Index = 0;   // into paragraphs_ or tables_
        int First = 0;   // the first line or row
        int Last = 0;    // one past the last
        double Top = 0;  // from the top of the page's body
    };

    void AddParagraph(const QTextBlock& block);
    void AddTable(const QTextTable& table);
    // Room for Height on the current page, a new page when it is not the first thing there.
    void Reserve(double Height);
    void PaintParagraph(QPainter& painter, const Piece& piece) const;
    void PaintTable(QPainter& painter, const Piece& piece) const;

    QRectF paper_;
    QRectF body_;
    QRectF footer_;
    QFont footerFont_;
    std::vector<std::unique_ptr<Paragraph>> paragraphs_;
    std::vector<std::unique_ptr<Table>> tables_;
    std::vector<std::vector<Piece>> pages_;
    double y_ = 0;  // where the next piece goes on the last page
};
