/*
 * Builds a QTextDocument from a contract's data and a parsed template. BuildContractDocument reads
 * the data, adds the print date and the operator, parses the template line by line and hands the
 * result to a DocumentFiller, which walks the parts in order and writes them through one cursor.
 * Two flags, lineHasBlock_ and freeBlock_, decide when a new block is begun; text, marked
 * placeholders and tables all depend on them. Progress and cancelling go through Report, whose
 * EAbort unwinds the build and drops the half-filled document.
 */
#include "templates/ContractDocument.h"

#include "forms/WindowLook.h"
#include "templates/ContractData.h"
#include "templates/ContractPlaceholders.h"
#include "text/Exception.h"

#include <QTextCursor>
#include <QTextTable>

namespace {

constexpr double kBodyPoints = 12;
constexpr double kTablePoints = 10.5;
// Rows between two progress reports.
constexpr int kProgressStep = 250;

QFont DocumentFont(double points, bool bold = false) {
    QFont font = SongTi();
    font.setPointSizeF(points);
    font.setBold(bold);
    // Unhinted, the text keeps its proportions when a page is scaled to a printer.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QTextCharFormat TextFormat(double points, bool bold = false) {
    QTextCharFormat format;
    const QFont font = DocumentFont(points, bold);
    format.setFont(font);
    // The OpenDocument writer names the font by this older property alone.
    format.setProperty(QTextFormat::FontFamily, font.families().value(0));
    return format;
}

// Value is a pointer to member, so one loop in InsertTable fills every column. Percent is a share
// of the table's width; each of the two column sets there adds up to 100.
struct ScopeColumn {
    QString Title;
    QString ContractScopeItem::*Value;
    double Percent;
};

// Holds references to the data and the progress function, so both must outlive it. The counters
// and the missing list are never reset: one filler serves one Fill.
class DocumentFiller {
public:
    DocumentFiller(const ContractData& data, QTextDocument& document, const std::function<bool(int, int)>& progress)
        : data_(data), cursor_(&document), progress_(progress) {}

    void Fill(const std::vector<std::vector<TemplatePart>>& lines);
    QStringList Missing() const { return missing_; }

private:
    // Puts the cursor into the current line's block, making it when the line has none yet.
    void LineBlock();
    void InsertText(const QString& text, const QTextCharFormat& format);
    void InsertValue(const TemplatePart& part);
    void InsertMissing(const TemplatePart& part);
    void InsertTable(const std::vector<const ContractScopeItem*>& items, bool withType);
    std::vector<const ContractScopeItem*> ItemsOf(const TemplatePart& part) const;
    void Report();

    const ContractData& data_;
    QTextCursor cursor_;
    const std::function<bool(int, int)>& progress_;
    QStringList missing_;
    int done_ = 0;
    int total_ = 0;
    bool lineHasBlock_ = false;
    // The cursor is in an empty block no line has taken: the document's first, or the one
    // after a table.
    bool freeBlock_ = true;
};

// The scope rows are counted before anything is written, so that progress has its final total from
// the first report, at 0 rows done, where the caller can already cancel.
void DocumentFiller::Fill(const std::vector<std::vector<TemplatePart>>& lines) {
    for (const auto& line : lines)
        for (const TemplatePart& part : line)
            if (part.PartKind == TemplatePart::Kind::ScopeTable && part.Known)
                total_ += int(ItemsOf(part).size());
    Report();
    // A blank line has no text to carry a format, so its height comes from the block's own
    // character format. This sets the first block; later ones take the cursor's format in
    // insertBlock().
    cursor_.setBlockCharFormat(TextFormat(kBodyPoints));
    for (const auto& line : lines) {
        lineHasBlock_ = false;
        for (const TemplatePart& part : line) {
            switch (part.PartKind) {
            case TemplatePart::Kind::Text:
                InsertText(part.Text, TextFormat(kBodyPoints));
                break;
            case TemplatePart::Kind::Value:
                InsertValue(part);
                break;
            case TemplatePart::Kind::ScopeTable:
                // A scope without rows is treated like an unknown one: the placeholder stays in
                // view, marked, where a table would show nothing but its titles.
                if (const auto items = ItemsOf(part); part.Known && !items.empty())
                    InsertTable(items, part.ScopeType.isEmpty());
                else
                    InsertMissing(part);
                break;
            }
        }
        // An empty template line has no parts, so nothing above made its block; without this call
        // blank lines would vanish.
        if (line.empty())
            LineBlock();
    }
}

// For the lines "A", "" and "B" the first takes the block every new document has, and the other
// two insert one each: three blocks, with no empty one in front.
void DocumentFiller::LineBlock() {
    if (lineHasBlock_)
        return;
    if (!freeBlock_)
        cursor_.insertBlock();
    freeBlock_ = false;
    lineHasBlock_ = true;
}

void DocumentFiller::InsertText(const QString& text, const QTextCharFormat& format) {
    LineBlock();
    cursor_.insertText(text, format);
}

// An entry that is present but empty counts as filled: it inserts an empty text and is not listed
// as missing.
void DocumentFiller::InsertValue(const TemplatePart& part) {
    const auto found = data_.Values.constFind(part.Text);
    if (!part.Known || found == data_.Values.constEnd()) {
        InsertMissing(part);
        return;
    }
    InsertText(*found, TextFormat(kBodyPoints));
}

// A placeholder used twice is marked at both places but listed once.
void DocumentFiller::InsertMissing(const TemplatePart& part) {
    QTextCharFormat marked = TextFormat(kBodyPoints);
    marked.setBackground(MissingValueBackground());
    InsertText(part.Source, marked);
    if (!missing_.contains(part.Text))
        missing_ << part.Text;
}

// The pointers lead into data_.Scope, which must not change while they are in use. Fill calls this
// for the count and again for the table, so the rows done end up equal to the total.
std::vector<const ContractScopeItem*> DocumentFiller::ItemsOf(const TemplatePart& part) const {
    std::vector<const ContractScopeItem*> items;
    for (const ContractScopeItem& item : data_.Scope)
        if (part.ScopeType.isEmpty() || item.Type == part.ScopeType)
            items.push_back(&item);
    return items;
}

void DocumentFiller::InsertTable(const std::vector<const ContractScopeItem*>& items, bool withType) {
    std::vector<ScopeColumn> columns;
    if (withType)
        columns.push_back({QStringLiteral("类型"), &ContractScopeItem::Type, 12});
    columns.push_back({QStringLiteral("编码"), &ContractScopeItem::Code, withType ? 20.0 : 24.0});
    columns.push_back({QStringLiteral("名称"), &ContractScopeItem::Name, withType ? 38.0 : 44.0});
    columns.push_back({QStringLiteral("备注"), &ContractScopeItem::Remark, withType ? 30.0 : 32.0});

    // A table follows the block the cursor is in: the line's text before it, or else the
    // line before.
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setTopMargin(3);
    format.setBottomMargin(6);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    for (const ScopeColumn& column : columns)
        widths << QTextLength(QTextLength::PercentageLength, column.Percent);
    format.setColumnWidthConstraints(widths);
    // The index must follow the order of the columns above: the codes are second when the type
    // column comes first, otherwise first. The page layout reads it to keep that column unwrapped.
    format.setProperty(ContractCodeColumnProperty, withType ? 1 : 0);

    const int columnCount = int(columns.size());
    QTextTable* table = cursor_.insertTable(int(items.size()) + 1, columnCount, format);
    const QTextCharFormat title = TextFormat(kTablePoints, true);
    const QTextCharFormat cell = TextFormat(kTablePoints);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat titleCell;
    titleCell.setBackground(QColor(242, 249, 253));
    for (int c = 0; c < columnCount; ++c) {
        QTextTableCell header = table->cellAt(0, c);
        header.setFormat(titleCell);
        QTextCursor at = header.firstCursorPosition();
        at.setBlockFormat(centred);
        at.insertText(columns[c].Title, title);
    }
    // The cursor walks the cells in order: no lookup per cell.
    QTextCursor at = table->cellAt(1, 0).firstCursorPosition();
    for (const ContractScopeItem* item : items) {
        for (int c = 0; c < columnCount; ++c) {
            at.insertText(item->*columns[c].Value, cell);
            at.movePosition(QTextCursor::NextCell);
        }
        // done_ runs on across tables. With tables of 200 and 100 rows the reports come at 200
        // (end of the first), 250 and 300 (end of the second).
        if (++done_ % kProgressStep == 0)
            Report();
    }
    Report();
    // From the last cell, NextBlock steps out of the table into the block that Qt keeps behind it.
    cursor_ = table->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    // The block after a table takes the text that follows, on this line or the next.
    freeBlock_ = true;
    lineHasBlock_ = false;
}

// Without a progress function the build is silent and cannot be cancelled.
void DocumentFiller::Report() {
    if (progress_ && !progress_(done_, total_))
        throw EAbort(QStringLiteral("已取消生成合同"));
}

}  // namespace

QColor MissingValueBackground() { return QColor(255, 230, 90); }

ContractDocument BuildContractDocument(const QString& HtCode, const QString& TemplateText, const QString& OperatorName,
                                       const QDate& PrintDate, const std::function<bool(int, int)>& Progress) {
    // A contract that does not exist ends the build here, before a document is made.
    ContractData data = ReadContractData(HtCode);
    data.Values.insert(QStringLiteral("打印日期"), PrintDate.toString(QStringLiteral("yyyy-MM-dd")));
    // A blank operator name gets no entry, so its placeholder is marked and listed like any other
    // missing value.
    if (!OperatorName.trimmed().isEmpty())
        data.Values.insert(QStringLiteral("操作员"), OperatorName.trimmed());

    std::vector<std::vector<TemplatePart>> lines;
    for (const QString& line : TemplateLines(TemplateText))
        lines.push_back(ParseTemplateLine(line));

    ContractDocument result;
    result.Document = std::make_unique<QTextDocument>();
    // Nothing is undone in a generated document; with undo on, each insertion would be recorded as
    // well.
    result.Document->setUndoRedoEnabled(false);
    // The pages' margins are the paper's.
    result.Document->setDocumentMargin(0);
    // Body text always carries its own format; the default is what an empty table cell takes.
    result.Document->setDefaultFont(DocumentFont(kTablePoints));
    result.Document->setMetaInformation(QTextDocument::DocumentTitle, data.Values.value(QStringLiteral("合同名称")));
    DocumentFiller filler(data, *result.Document, Progress);
    filler.Fill(lines);
    result.Missing = filler.Missing();
    return result;
}
