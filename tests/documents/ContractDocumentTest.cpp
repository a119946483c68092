// A contract document filled from a template and a contract of the database.
#include "DocumentsFixture.h"

#include "templates/ContractDocument.h"
#include "text/Exception.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The document's lines outside its tables.
QStringList TextLines(const QTextDocument& document) {
    QStringList lines;
    // The block after the last one is invalid, which ends the loop. The walk also enters table
    // cells, so a cursor set in each block tells whether it lies in a table. Empty paragraphs are
    // kept and come out as empty strings.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (!QTextCursor(block).currentTable())
            lines << block.text();
    return lines;
}

// Each table as its rows, the cells joined by "|".
std::vector<QStringList> Tables(const QTextDocument& document) {
    std::vector<QStringList> tables;
    // Only direct children of the root frame are visited, so a table nested inside another frame
    // or cell would not be listed.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QStringList rows;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            // Only the first paragraph of a cell is read. An empty remark leaves an empty last
            // field, so the row ends in "|", as in "品类|0101|饼干|".
            for (int c = 0; c < table->columns(); ++c)
                cells << table->cellAt(r, c).firstCursorPosition().block().text();
            rows << cells.join(QLatin1Char('|'));
        }
        tables.push_back(rows);
    }
    return tables;
}

// The pieces of text marked as unfilled, in order.
QStringList Marked(const QTextDocument& document) {
    QStringList marked;
    // A fragment is a run of text with one character format, so neighbouring marked pieces of
    // equal format come back as one entry. The style is checked beside the colour because a
    // background that was never set still reports a colour.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().background().color() == MissingValueBackground()
                && it.fragment().charFormat().background().style() != Qt::NoBrush)
                marked << it.fragment().text();
    return marked;
}

}  // namespace

// Gives each test one contract, HT2026001, whose supplier, department and scope codes all have
// names, and a second one, HT2026002, with a single brand item that has no name row.
class ContractDocumentTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // checked here before rows are inserted without a working database.
        if (IsSkipped() || HasFatalFailure())
            return;
        AddSupplier(QStringLiteral("S001"), QStringLiteral("华南食品有限公司"));
        AddLookup(QStringLiteral("tBmDept"), QStringLiteral("DepCode"), QStringLiteral("DepName"), QStringLiteral("01"),
                  QStringLiteral("食品部"));
        AddLookup(QStringLiteral("tBmClass"), QStringLiteral("ClsCode"), QStringLiteral("ClsName"),
                  QStringLiteral("0101"), QStringLiteral("饼干"));
        AddLookup(QStringLiteral("tBmBrand"), QStringLiteral("BrandCode"), QStringLiteral("BrandName"),
                  QStringLiteral("B02"), QStringLiteral("乐口"));
        AddLookup(QStringLiteral("tBmBrand"), QStringLiteral("BrandCode"), QStringLiteral("BrandName"),
                  QStringLiteral("B01"), QStringLiteral("好滋味"));
        AddLookup(QStringLiteral("tXtPlu"), QStringLiteral("PluCode"), QStringLiteral("PluName"),
                  QStringLiteral("6901234567890"), QStringLiteral("苏打饼干"));
        // Mode 1 and settlement code 22 must come out as 代销 and 保底提成 in the filled text.
        AddContract(QStringLiteral("HT2026001"), QStringLiteral("2026年食品购销合同"), QStringLiteral("01"),
                    QStringLiteral("S001"), QStringLiteral("1"), QStringLiteral("22"));
        // Written out of order: the document lists them by type, then by code.
        AddScopeItem(QStringLiteral("3"), QStringLiteral("HT2026001"), QStringLiteral("6901234567890"),
                     QStringLiteral("单品"));
        AddScopeItem(QStringLiteral("2"), QStringLiteral("HT2026001"), QStringLiteral("B02"));
        AddScopeItem(QStringLiteral("0"), QStringLiteral("HT2026001"), QStringLiteral("01"), QStringLiteral("整部门"));
        AddScopeItem(QStringLiteral("2"), QStringLiteral("HT2026001"), QStringLiteral("B01"), QStringLiteral("首推"));
        AddScopeItem(QStringLiteral("1"), QStringLiteral("HT2026001"), QStringLiteral("0101"));
        // Another contract's item never shows.
        AddContract(QStringLiteral("HT2026002"), QStringLiteral("其他合同"), QStringLiteral("01"),
                    QStringLiteral("S001"), QStringLiteral("0"), QStringLiteral("00"));
        // This item also matters to later tests: it gives HT2026002 a scope without any category,
        // and it counts as one more row when progress is totalled.
        AddScopeItem(QStringLiteral("2"), QStringLiteral("HT2026002"), QStringLiteral("B09"));
    }

    // The print date is fixed, so {打印日期} gives 2026-12-18 on whatever day the test runs. No
    // progress callback is passed.
    ContractDocument Build(const QString& text, const QString& htCode = QStringLiteral("HT2026001"),
                           const QString& operatorName = QStringLiteral("张三")) {
        return BuildContractDocument(htCode, text, operatorName, QDate(2026, 12, 18));
    }
};

TEST_P(ContractDocumentTest, FillsEveryValueOfTheContract) {
    // The text uses \r\n breaks, so a stray \r left in a paragraph would fail the comparison. The
    // doubled braces in the last line must come out as the plain text {元} and not as a missing
    // value.
    const ContractDocument doc =
        Build(QStringLiteral("合同号：{合同号}\r\n合同名称：{合同名称}\r\n供应商：{供应商编码} {供应商名称}\r\n"
                             "经营方式：{经营方式}，结算方式：{结算方式}\r\n部门：{部门编码}-{部门名称}\r\n"
                             "打印日期：{打印日期}　操作员：{操作员}\r\n价格以{{元}}计"));
    EXPECT_EQ(TextLines(*doc.Document),
              QStringList({QStringLiteral("合同号：HT2026001"), QStringLiteral("合同名称：2026年食品购销合同"),
                           QStringLiteral("供应商：S001 华南食品有限公司"),
                           QStringLiteral("经营方式：代销，结算方式：保底提成"), QStringLiteral("部门：01-食品部"),
                           QStringLiteral("打印日期：2026-12-18　操作员：张三"), QStringLiteral("价格以{元}计")}));
    EXPECT_TRUE(doc.Missing.isEmpty()) << doc.Missing.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(Marked(*doc.Document).isEmpty());
}

TEST_P(ContractDocumentTest, PutsTheScopeInTablesInTheListsOrder) {
    // The bare scope placeholder gives one table with a type column; those limited to a type drop
    // that column. The last line has two placeholders with nothing between them, which must still
    // give two separate tables.
    const ContractDocument doc =
        Build(QStringLiteral("范围：\n{经营范围}\n品牌：{经营范围:品牌}。\n{经营范围:部门}{经营范围:商品}"));
    const std::vector<QStringList> tables = Tables(*doc.Document);
    ASSERT_EQ(tables.size(), 4u);
    // Rows follow the type codes 0 to 3, that is 部门, 品类, 品牌, 商品, and then the item code, so B01
    // precedes B02 although B02 was inserted first.
    EXPECT_EQ(tables[0],
              QStringList({QStringLiteral("类型|编码|名称|备注"), QStringLiteral("部门|01|食品部|整部门"),
                           QStringLiteral("品类|0101|饼干|"), QStringLiteral("品牌|B01|好滋味|首推"),
                           QStringLiteral("品牌|B02|乐口|"), QStringLiteral("商品|6901234567890|苏打饼干|单品")}));
    EXPECT_EQ(tables[1], QStringList({QStringLiteral("编码|名称|备注"), QStringLiteral("B01|好滋味|首推"),
                                      QStringLiteral("B02|乐口|")}));
    EXPECT_EQ(tables[2], QStringList({QStringLiteral("编码|名称|备注"), QStringLiteral("01|食品部|整部门")}));
    EXPECT_EQ(tables[3],
              QStringList({QStringLiteral("编码|名称|备注"), QStringLiteral("6901234567890|苏打饼干|单品")}));
    // Text beside a table stays before and after it, in its own lines.
    const QStringList lines = TextLines(*doc.Document);
    EXPECT_TRUE(lines.contains(QStringLiteral("品牌："))) << lines.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("。"))) << lines.join(QLatin1Char('/')).toStdString();
    // One header row makes Qt repeat the titles on each page the table continues on; the PDF test
    // looks for them there.
    for (QTextFrame* frame : doc.Document->rootFrame()->childFrames())
        EXPECT_EQ(qobject_cast<QTextTable*>(frame)->format().headerRowCount(), 1);
}

TEST_P(ContractDocumentTest, LeavesMissingValuesMarkedAndNamesThem) {
    // Supplier S404 has no row in tHtSupplier, so its code can be printed but its name cannot. The
    // contract has no scope items either.
    AddContract(QStringLiteral("HT-NOSUP"), QStringLiteral("缺供应商"), QStringLiteral("01"), QStringLiteral("S404"),
                QStringLiteral("0"), QStringLiteral("00"));
    // Here the contract name is empty, department 99 has no name row, and neither mode 7 nor
    // settlement code 03 has a text. The department code itself still prints as 99.
    AddContract(QStringLiteral("HT-CODES"), QString(), QStringLiteral("99"), QStringLiteral("S001"),
                QStringLiteral("7"), QStringLiteral("03"));
    // In each case, missing holds names without braces, once each and in order of appearance,
    // while lines and marked hold the placeholders as written. So { 操作员 } keeps its spaces in the
    // text but is reported as 操作员, and {甲方}, used twice, is reported once. An operator name of
    // blanks counts as missing.
    const struct {
        const char* htCode;
        const char* text;
        const char* operatorName;
        QStringList missing;
        QStringList lines;
        QStringList marked;
    } cases[] = {
        {"HT-NOSUP",
         "{供应商编码}/{供应商名称}/{经营范围}",
         "张三",
         {QStringLiteral("供应商名称"), QStringLiteral("经营范围")},
         {QStringLiteral("S404/{供应商名称}/{经营范围}")},
         {QStringLiteral("{供应商名称}"), QStringLiteral("{经营范围}")}},
        {"HT-CODES",
         "{合同名称}|{经营方式}|{结算方式}|{部门编码}|{部门名称}",
         "张三",
         {QStringLiteral("合同名称"), QStringLiteral("经营方式"), QStringLiteral("结算方式"),
          QStringLiteral("部门名称")},
         {QStringLiteral("{合同名称}|{经营方式}|{结算方式}|99|{部门名称}")},
         {QStringLiteral("{合同名称}"), QStringLiteral("{经营方式}"), QStringLiteral("{结算方式}"),
          QStringLiteral("{部门名称}")}},
        // Pieces side by side read as one marked run.
        {"HT2026001",
         "{甲方}{ 操作员 }{经营范围:其他}{甲方}",
         "  ",
         {QStringLiteral("甲方"), QStringLiteral("操作员"), QStringLiteral("经营范围:其他")},
         {QStringLiteral("{甲方}{ 操作员 }{经营范围:其他}{甲方}")},
         {QStringLiteral("{甲方}{ 操作员 }{经营范围:其他}{甲方}")}},
        {"HT2026002",
         "{经营范围:品类}{合同号}",
         "张三",
         {QStringLiteral("经营范围:品类")},
         {QStringLiteral("{经营范围:品类}HT2026002")},
         {QStringLiteral("{经营范围:品类}")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ContractDocument doc =
            Build(QString::fromUtf8(c.text), QString::fromUtf8(c.htCode), QString::fromUtf8(c.operatorName));
        EXPECT_EQ(doc.Missing, c.missing);
        EXPECT_EQ(TextLines(*doc.Document), c.lines);
        EXPECT_EQ(Marked(*doc.Document), c.marked);
        // A scope without matching items leaves its marked placeholder instead of a table holding
        // only titles; HT2026002 has a brand item but none for {经营范围:品类}.
        EXPECT_TRUE(Tables(*doc.Document).empty());
    }
}

TEST_P(ContractDocumentTest, InsertsValuesAsTextOnly) {
    // The stored values look like placeholders, HTML and doubled braces. They must appear
    // character for character, which would fail if a filled value were parsed again as template
    // text or inserted as HTML.
    AddSupplier(QStringLiteral("S{X}"), QStringLiteral("{合同号}<b>粗</b>"));
    AddLookup(QStringLiteral("tBmBrand"), QStringLiteral("BrandCode"), QStringLiteral("BrandName"),
              QStringLiteral("B<i>"), QStringLiteral("{经营范围}&amp;"));
    AddContract(QStringLiteral("HT{合同号}"), QStringLiteral("<table><tr><td>x"), QStringLiteral("01"),
                QStringLiteral("S{X}"), QStringLiteral("0"), QStringLiteral("00"));
    AddScopeItem(QStringLiteral("2"), QStringLiteral("HT{合同号}"), QStringLiteral("B<i>"), QStringLiteral("{{备注}}"));
    const ContractDocument doc = Build(QStringLiteral("{合同号}|{合同名称}|{供应商编码}|{供应商名称}\n{经营范围}"),
                                       QStringLiteral("HT{合同号}"));
    // The empty second line is the paragraph Qt keeps after a table that ends the document.
    EXPECT_EQ(TextLines(*doc.Document),
              QStringList({QStringLiteral("HT{合同号}|<table><tr><td>x|S{X}|{合同号}<b>粗</b>"), QString()}));
    const std::vector<QStringList> tables = Tables(*doc.Document);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0], QStringList({QStringLiteral("类型|编码|名称|备注"),
                                      QStringLiteral("品牌|B<i>|{经营范围}&amp;|{{备注}}")}));
    EXPECT_TRUE(doc.Missing.isEmpty());
    EXPECT_TRUE(Marked(*doc.Document).isEmpty());
}

TEST_P(ContractDocumentTest, RefusesAContractThatDoesNotExist) {
    // EAbort has its own handler ahead of Exception, so a cancel is told apart from the refusal,
    // whose message must match exactly.
    try {
        Build(QStringLiteral("{合同号}"), QStringLiteral("HT-NONE"));
        FAIL() << "no error";
    } catch (const EAbort&) {
        FAIL() << "cancelled";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("此合同号不存在，请重新录入或选择"));
    }
}

TEST_P(ContractDocumentTest, ReportsProgressAndStopsWhenCancelled) {
    // With the brand item from SetUp, HT2026002 now has 601 scope items, 600 of them of type 3
    // with codes P00000 to P00599.
    for (int i = 0; i < 600; ++i)
        AddScopeItem(QStringLiteral("3"), QStringLiteral("HT2026002"),
                     QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')));
    std::vector<std::pair<int, int>> reports;
    BuildContractDocument(QStringLiteral("HT2026002"), QStringLiteral("{经营范围}\n{经营范围:商品}"), {},
                          QDate(2026, 1, 1), [&reports](int done, int total) {
                              reports.emplace_back(done, total);
                              return true;
                          });
    ASSERT_FALSE(reports.empty());
    // The total counts rows over both tables: 601 for the whole scope plus 600 for the products
    // alone makes 1201. The first report comes before any row is done and the last when all are.
    EXPECT_EQ(reports.front(), std::make_pair(0, 1201));
    EXPECT_EQ(reports.back(), std::make_pair(1201, 1201));
    // The done count may repeat between reports but must not go back.
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].first, reports[i].first);

    int calls = 0;
    // The callback returns true on its first call and false on its second. The build must then
    // raise EAbort without calling it again, which the count of 2 confirms.
    EXPECT_THROW(BuildContractDocument(QStringLiteral("HT2026002"), QStringLiteral("{经营范围}"), {}, QDate(2026, 1, 1),
                                       [&calls](int, int) { return ++calls < 2; }),
                 EAbort);
    EXPECT_EQ(calls, 2);
}

NV_INSTANTIATE_BACKENDS(ContractDocumentTest);
