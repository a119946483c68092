#pragma once
// The pages of a contract document as its PDF lays them out (A4, the same margins, page body
// and page breaks, "第 n 页，共 m 页" under each page), one below the other, scaled to the width
// they are given. The document is paginated for the PDF's paper in its own units, so the
// preview and the saved file share one layout; only the pages in view are painted, straight
// from it. No page is kept as a picture: a document of many pages costs its layout alone.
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

    // Gives the document the PDF's pages again, after a print on other paper laid it out anew.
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
    QRectF paper_;        // the sheet, in the writer's pixels
    QRectF body_;         // where the text of a page goes
    QRectF footer_;       // where its page number goes
    QSizeF pageSize_;     // a page's text in the document's own units
    QPointF toDevice_;    // from the document's units to the writer's pixels
    double scale_ = 1.0;  // from the writer's pixels to the view's
};
