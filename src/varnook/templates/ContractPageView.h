#pragma once
// The pages of a contract document as its PDF lays them out (A4, the same margins, fonts and
// page breaks, "第 n 页，共 m 页" under each page), one below the other, scaled to the width
// they are given. The document itself is paginated, laid out for a PDF writer that never
// paints; only the pages in view are painted, straight from its layout. No page is kept as a
// picture, so a document of many pages costs its one layout and nothing more.
#include <QWidget>

#include <memory>

class QBuffer;
class QPdfWriter;
class QTextDocument;

class TContractPageView final : public QWidget {
    Q_OBJECT
public:
    // Document must outlive the view; saving and printing lay it out for their device and
    // give it back its pages afterwards.
    explicit TContractPageView(QTextDocument& Document, QWidget* parent = nullptr);
    ~TContractPageView() override;

    // Lays the document out for the pages again, after printing or saving has laid it out
    // for its own device.
    void Paginate();

    int PageCount() const;
    // The page, from 1, that fills most of the view at height y.
    int PageAt(int y) const;
    // The scale that makes a sheet fill Width; the widget's height follows.
    void FitWidth(int Width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int PageTop(int Page) const;
    int SheetHeight() const;

    QTextDocument& document_;
    std::unique_ptr<QBuffer> nowhere_;
    std::unique_ptr<QPdfWriter> metrics_;
    QRectF paper_;   // the sheet, in the writer's pixels
    QRectF body_;    // where the text of a page goes
    QRectF footer_;  // where its page number goes
    double margin_ = 0;
    double scale_ = 1.0;
};
