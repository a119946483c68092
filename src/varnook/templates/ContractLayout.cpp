/*
 * Lays a filled contract document out on A4 pages and paints them with a QPainter. The constructor
 * walks the document once and sends tables to AddTable and text blocks to AddParagraph; these
 * measure the content and cut it into pieces, each a range of lines or rows on one page. They
 * share y_, the height used so far on the last page, and Reserve starts a new page when the next
 * item does not fit. PaintPage later draws the stored pieces without breaking lines again, so
 * pages can be painted in any order. Lengths are in pixels at ContractLayout::Resolution.
 */
#include "templates/ContractLayout.h"

#include "forms/WindowLook.h"
#include "templates/ContractDocument.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {

constexpr double FooterPoints = 9;
// The sheet: A4, and the margins of the contract's pages, in millimetres.
constexpr double PaperWidthMm = 210, PaperHeightMm = 297;
constexpr double LeftMm = 20, TopMm = 20, RightMm = 20, BottomMm = 15;
// The document's own lengths (padding, borders, margins) are pixels of a 96 dpi screen.
constexpr double DocumentPixel = ContractLayout::Resolution / 96;

double FromMm(double mm) { return mm * ContractLayout::Resolution / 25.4; }

// The document's fonts are sized in points; here they are sized in the sheet's pixels, so
// that every device scales the same glyphs.
QFont SheetFont(QFont font) {
    // A font already sized in pixels reports a point size of -1 and keeps its size. A 12 point
    // font becomes a sixth of Resolution, rounded because pixel sizes are whole numbers.
    if (font.pointSizeF() > 0)
        font.setPixelSize(int(std::lround(font.pointSizeF() * ContractLayout::Resolution / 72)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Only the font is replaced: the background that marks an unfilled placeholder stays in the format
// and is painted with the text.
QTextCharFormat SheetFormat(QTextCharFormat format) {
    format.setFont(SheetFont(format.font()), QTextCharFormat::FontPropertiesAll);
    return format;
}

// The text of a table cell, which holds one block.
QString CellText(const QTextTableCell& cell) {
    const QTextFrame::iterator first = cell.begin();
    return first.atEnd() ? QString() : first.currentBlock().text();
}

// The text's format sits on its fragment. An empty cell has no fragment, so the block's character
// format stands in, and the cell's own format when there is no block either.
QTextCharFormat CellFormat(const QTextTableCell& cell) {
    const QTextFrame::iterator first = cell.begin();
    if (first.atEnd())
        return cell.format();
    const QTextBlock block = first.currentBlock();
    const QTextBlock::iterator fragment = block.begin();
    return fragment.atEnd() ? block.charFormat() : fragment.fragment().charFormat();
}

}  // namespace

// A QTextLayout can be neither copied nor moved, so paragraphs are held by pointer and the pieces
// refer to them by index.
struct ContractLayout::Paragraph {
    QTextLayout Layout;
};

struct ContractLayout::Table {
    struct Column {
        // Counted from the left edge of the body, not of the sheet; PaintTable adds body_.left().
        double Left = 0;
        double Width = 0;
        bool Wraps = true;
    };
    // Wrapped stays null while the text fits on one line; Text is then drawn directly, which saves
    // a layout object for that cell.
    struct Cell {
        QString Text;
        std::unique_ptr<QTextLayout> Wrapped;  // the lines of a text wider than its column
    };
    struct Row {
        std::vector<Cell> Cells;
        double Height = 0;
    };

    std::vector<Column> Columns;
    double Width = 0;
    double Padding = 0;
    double Border = 0;
    double TopMargin = 0;
    double BottomMargin = 0;
    QFont HeaderFont;
    QFont BodyFont;
    QColor HeaderBackground;
    Row Header;
    std::vector<Row> Rows;
};

ContractLayout::ContractLayout(const QTextDocument& Document) {
    paper_ = QRectF(0, 0, FromMm(PaperWidthMm), FromMm(PaperHeightMm));
    footerFont_ = SongTi();
    footerFont_.setPointSizeF(FooterPoints);
    footerFont_ = SheetFont(footerFont_);
    // The footer's strip, two and a half text heights, is taken off the bottom of the body, so
    // content never counts on that room.
    const double footerHeight = QFontMetricsF(footerFont_).height() * 2.5;
    body_ = QRectF(FromMm(LeftMm), FromMm(TopMm), paper_.width() - FromMm(LeftMm) - FromMm(RightMm),
                   paper_.height() - FromMm(TopMm) - FromMm(BottomMm) - footerHeight);
    footer_ = QRectF(body_.left(), body_.bottom(), body_.width(), footerHeight);
    // AddParagraph and AddTable write to pages_.back(), so a page must exist before the walk. An
    // empty document therefore still has one page, with its footer.
    pages_.emplace_back();
    for (QTextFrame::iterator it = Document.rootFrame()->begin(); !it.atEnd(); ++it) {
        // At each step the iterator stands on either a child frame or a block. A frame that is not
        // a table has no valid current block and is passed over.
        if (const QTextTable* table = qobject_cast<const QTextTable*>(it.currentFrame()))
            AddTable(*table);
        else if (it.currentBlock().isValid())
            AddParagraph(it.currentBlock());
    }
}

// Defined here because the pointers to Paragraph and Table can be destroyed only where those types
// are complete.
ContractLayout::~ContractLayout() = default;

// Only makes room; the caller advances y_. In a body 1000 high with y_ at 990, a line of 20 gives
// 1010 and moves to a new page. An item higher than a whole page is placed at the top and runs
// over, since the test on y_ keeps it from leaving an empty page behind.
void ContractLayout::Reserve(double Height) {
    if (y_ > 0 && y_ + Height > body_.height()) {
        pages_.emplace_back();
        y_ = 0;
    }
}

void ContractLayout::AddParagraph(const QTextBlock& block) {
    auto paragraph = std::make_unique<Paragraph>();
    QTextLayout& layout = paragraph->Layout;
    layout.setText(block.text());
    layout.setFont(SheetFont(block.charFormat().font()));
    QList<QTextLayout::FormatRange> formats;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragment positions count from the start of the document, format ranges from the start of
        // the layout's text.
        formats.append({fragment.position() - block.position(), fragment.length(), SheetFormat(fragment.charFormat())});
    }
    layout.setFormats(formats);
    QTextOption option(block.blockFormat().alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    // The lines are first stacked as one endless column; the loop further down cuts it into pages.
    // An empty block still gets one line, which keeps blank lines their height.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(body_.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    const int index = int(paragraphs_.size());
    y_ += block.blockFormat().topMargin() * DocumentPixel;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        Reserve(line.height());
        std::vector<Piece>& page = pages_.back();
        // First and Last are a half-open range. The piece's top is set so that its first line
        // lands at y_: when the fourth line, 60 down in the paragraph, opens a new page, the top
        // is -60 and the line is drawn at 0.
        if (!page.empty() && !page.back().IsTable && page.back().Index == index)
            page.back().Last = i + 1;
        else
            page.push_back({false, index, i, i + 1, y_ - line.y()});
        y_ += line.height();
    }
    y_ += block.blockFormat().bottomMargin() * DocumentPixel;
    paragraphs_.push_back(std::move(paragraph));
}

void ContractLayout::AddTable(const QTextTable& source) {
    auto table = std::make_unique<Table>();
    Table& t = *table;
    const QTextTableFormat format = source.format();
    t.Padding = format.cellPadding() * DocumentPixel;
    t.Border = format.border() * DocumentPixel;
    t.TopMargin = format.topMargin() * DocumentPixel;
    t.BottomMargin = format.bottomMargin() * DocumentPixel;
    const QTextLength width = format.width();
    // A width that is not a percentage is taken as the full width of the body.
    t.Width = width.type() == QTextLength::PercentageLength ? body_.width() * width.rawValue() / 100 : body_.width();

    const int columns = source.columns();
    const int rows = source.rows();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    // Without the property the index is -1, which matches no column, so every column may wrap.
    const int noWrap =
        format.property(ContractCodeColumnProperty).isValid() ? format.intProperty(ContractCodeColumnProperty) : -1;
    for (int c = 0; c < columns; ++c) {
        // A column without a percentage gets an equal share: 25 in a table of four.
        const double percent = c < constraints.size() && constraints[c].type() == QTextLength::PercentageLength
                                   ? constraints[c].rawValue()
                                   : 100.0 / columns;
        t.Columns.push_back({0, t.Width * percent / 100, c != noWrap});
    }
    // One cell speaks for the titles and one for the body, so the whole body is drawn in the font
    // of its first cell.
    t.HeaderFont = SheetFont(CellFormat(source.cellAt(0, 0)).font());
    t.BodyFont = rows > 1 ? SheetFont(CellFormat(source.cellAt(1, 0)).font()) : t.HeaderFont;
    t.HeaderBackground = source.cellAt(0, 0).format().background().color();

    t.Header.Cells.resize(std::size_t(columns));
    for (int c = 0; c < columns; ++c)
        t.Header.Cells[std::size_t(c)].Text = CellText(source.cellAt(0, c));
    t.Rows.resize(std::size_t(std::max(0, rows - 1)));
    for (int r = 1; r < rows; ++r) {
        Table::Row& row = t.Rows[std::size_t(r - 1)];
        row.Cells.resize(std::size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.Cells[std::size_t(c)].Text = CellText(source.cellAt(r, c));
    }

    // The code column is as wide as its longest code; the widest column that wraps gives
    // up the room.
    const QFontMetricsF body(t.BodyFont);
    if (noWrap >= 0 && noWrap < columns) {
        double widest = QFontMetricsF(t.HeaderFont).horizontalAdvance(t.Header.Cells[std::size_t(noWrap)].Text);
        for (const Table::Row& row : t.Rows)
            widest = std::max(widest, body.horizontalAdvance(row.Cells[std::size_t(noWrap)].Text));
        const double needed = std::ceil(widest) + 2 * t.Padding + t.Border;
        Table::Column& code = t.Columns[std::size_t(noWrap)];
        if (needed > code.Width) {
            auto giver = std::max_element(t.Columns.begin(), t.Columns.end(), [](const auto& a, const auto& b) {
                return (a.Wraps ? a.Width : 0) < (b.Wraps ? b.Width : 0);
            });
            // The table's width stays the same and the giver keeps at least half of its own. A
            // code column of 200 that needs 260 takes 60 from a column of 400, leaving 340; if it
            // needed 500 it would get 200. When no column wraps, nothing moves.
            const double moved = std::min(needed - code.Width, giver->Wraps ? giver->Width / 2 : 0.0);
            giver->Width -= moved;
            code.Width += moved;
        }
    }
    // Centres a table narrower than the body; at full width this is 0.
    double left = (body_.width() - t.Width) / 2;
    for (Table::Column& column : t.Columns) {
        column.Left = left;
        left += column.Width;
    }

    // A row is as high as its cell of most lines; a text that fits its column is one line.
    const auto measure = [&t](Table::Row& row, const QFont& font) {
        const QFontMetricsF metrics(font);
        int lines = 1;
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            Table::Cell& cell = row.Cells[c];
            const Table::Column& column = t.Columns[c];
            // Padding on both sides and half a border at each edge are not available to the text.
            const double room = column.Width - 2 * t.Padding - t.Border;
            // The product is a cheap upper bound that takes no character to be wider than the line
            // is high: 6 characters at 30 need at most 180, so with room for 200 the costlier
            // measuring is skipped. A column that does not wrap always counts as one line.
            if (!column.Wraps || cell.Text.size() * metrics.height() <= room
                || metrics.horizontalAdvance(cell.Text) <= room)
                continue;
            cell.Wrapped = std::make_unique<QTextLayout>(cell.Text, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            cell.Wrapped->setTextOption(option);
            cell.Wrapped->beginLayout();
            double y = 0;
            for (QTextLine line = cell.Wrapped->createLine(); line.isValid(); line = cell.Wrapped->createLine()) {
                line.setLineWidth(room);
                line.setPosition(QPointF(0, y));
                // Lines advance by the font's height, not the line's own, so that they add up to
                // the row height computed below.
                y += metrics.height();
            }
            cell.Wrapped->endLayout();
            lines = std::max(lines, cell.Wrapped->lineCount());
        }
        // Three lines of 30 with a padding of 6 and a border of 1 make 90 + 12 + 1 = 103.
        row.Height = lines * metrics.height() + 2 * t.Padding + t.Border;
    };
    // Measuring has to wait until the widths are final, since the room in a column decides how
    // many lines a text takes.
    measure(t.Header, t.HeaderFont);
    for (Table::Row& row : t.Rows)
        measure(row, t.BodyFont);

    const int index = int(tables_.size());
    // At the top of a page the margin is dropped.
    if (y_ > 0)
        y_ += t.TopMargin;
    // Room is reserved for the titles together with the row that follows, so the titles never
    // stand alone at the foot of a page. The piece takes y_ after Reserve, which may have reset it
    // to 0.
    const auto startPiece = [&](int row, double height) {
        Reserve(t.Header.Height + height);
        pages_.back().push_back({true, index, row, row, y_});
        y_ += t.Header.Height;
    };
    if (t.Rows.empty())
        startPiece(0, 0);
    for (int r = 0; r < int(t.Rows.size()); ++r) {
        const double height = t.Rows[std::size_t(r)].Height;
        std::vector<Piece>& page = pages_.back();
        // False for the first row, when the page's last piece is not yet this table's. With a body
        // of 1000, titles of 40 and rows of 100, a table starting at 0 places nine rows up to 940;
        // the tenth opens a new page with the titles repeated.
        const bool continues = !page.empty() && page.back().IsTable && page.back().Index == index;
        if (!continues || y_ + height > body_.height())
            startPiece(r, height);
        // The last page is looked up again because startPiece may have added one.
        pages_.back().back().Last = r + 1;
        y_ += height;
    }
    y_ += t.BottomMargin;
    tables_.push_back(std::move(table));
}

// Page counts from 0, the printed number from 1. A page out of range paints nothing, and save and
// restore give the painter back unchanged.
void ContractLayout::PaintPage(QPainter& painter, int Page) const {
    if (Page < 0 || Page >= PageCount())
        return;
    painter.save();
    painter.setPen(Qt::black);
    for (const Piece& piece : pages_[std::size_t(Page)]) {
        if (piece.IsTable)
            PaintTable(painter, piece);
        else
            PaintParagraph(painter, piece);
    }
    painter.setFont(footerFont_);
    painter.drawText(footer_, Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("第 %1 页，共 %2 页").arg(Page + 1).arg(PageCount()));
    painter.restore();
}

void ContractLayout::PaintParagraph(QPainter& painter, const Piece& piece) const {
    const QTextLayout& layout = paragraphs_[std::size_t(piece.Index)]->Layout;
    // One origin serves all lines of the piece, since each line carries its own position within
    // the paragraph.
    const QPointF origin(body_.left(), body_.top() + piece.Top);
    for (int i = piece.First; i < piece.Last; ++i)
        layout.lineAt(i).draw(&painter, origin);
}

void ContractLayout::PaintTable(QPainter& painter, const Piece& piece) const {
    const Table& t = *tables_[std::size_t(piece.Index)];
    const double left = body_.left() + t.Columns.front().Left;
    const double right = left + t.Width;
    double y = body_.top() + piece.Top;
    const double top = y;

    // Draws at y and then moves y down by the row's height, so rows must be painted in order. A
    // wrapped text starts at the left of its column even in the title row, as only single lines
    // are centred.
    const auto paintRow = [&](const Table::Row& row, const QFont& font, bool centred) {
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            const Table::Cell& cell = row.Cells[c];
            const double x = body_.left() + t.Columns[c].Left + t.Padding + t.Border / 2;
            const double cellTop = y + t.Padding + t.Border / 2;
            if (cell.Wrapped) {
                cell.Wrapped->draw(&painter, QPointF(x, cellTop));
                continue;
            }
            double shift = 0;
            if (centred)
                shift = (t.Columns[c].Width - 2 * t.Padding - t.Border - metrics.horizontalAdvance(cell.Text)) / 2;
            // A point given to drawText is the baseline, hence the ascent below the cell's top.
            painter.drawText(QPointF(x + shift, cellTop + metrics.ascent()), cell.Text);
        }
        y += row.Height;
    };

    // Filled before the titles are drawn, or it would cover them.
    if (t.HeaderBackground.isValid() && t.HeaderBackground.alpha() > 0)
        painter.fillRect(QRectF(left, y, t.Width, t.Header.Height), t.HeaderBackground);
    paintRow(t.Header, t.HeaderFont, true);
    for (int r = piece.First; r < piece.Last; ++r)
        paintRow(t.Rows[std::size_t(r)], t.BodyFont, false);

    // The rules: one line under each row and one down each column edge.
    QPen pen(Qt::black);
    // At least one pixel wide, so that a table with a thinner border or none still shows its
    // rules.
    pen.setWidthF(std::max(t.Border, 1.0));
    painter.setPen(pen);
    double rule = top;
    painter.drawLine(QPointF(left, rule), QPointF(right, rule));
    rule += t.Header.Height;
    painter.drawLine(QPointF(left, rule), QPointF(right, rule));
    for (int r = piece.First; r < piece.Last; ++r) {
        rule += t.Rows[std::size_t(r)].Height;
        painter.drawLine(QPointF(left, rule), QPointF(right, rule));
    }
    // By now rule has reached the bottom of the last row, which gives the vertical lines their
    // length. Columns know only their left edges, so the right edge is drawn separately.
    for (const Table::Column& column : t.Columns)
        painter.drawLine(QPointF(body_.left() + column.Left, top), QPointF(body_.left() + column.Left, rule));
    painter.drawLine(QPointF(right, top), QPointF(right, rule));
    painter.setPen(Qt::black);
}
