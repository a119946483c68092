#pragma once
// The pages of a contract document as its PDF lays them out (A4, the same margins, fonts and
// page breaks, "第 n 页，共 m 页" under each page), one below the other, scaled to the width
// they are given. Only the pages in view are painted, straight from the laid-out text: no page
// is kept as a picture, so a document of many pages costs its layout and nothing more.
#include <QWidget>

#include <memory>

class QBuffer;
class QPdfWriter;
class QTextDocument;

class TContractPageView final : public QWidget {
    Q_OBJECT
public:
    // Lays out its own copy of Source; Source keeps its own layout for printing and saving.
    explicit TContractPageView(const QTextDocument& Source, QWidget* parent = nullptr);
    ~TContractPageView() override;

    int PageCount() const { return pageCount_; }
    // The page, from 1, that fills most of the view at height y.
    int PageAt(int y) const;
    // The scale that makes a sheet fill Width; the widget's height follows.
    void FitWidth(int Width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int PageTop(int Page) const;
    int SheetHeight() const;

    // The page geometry comes from a PDF writer that never paints: the text is laid out for
    // it, as for the saved file.
    std::unique_ptr<QBuffer> nowhere_;
    std::unique_ptr<QPdfWriter> metrics_;
    std::unique_ptr<QTextDocument> pages_;
    QRectF paper_;   // the sheet, in the writer's pixels
    QRectF body_;    // where the text of a page goes
    QRectF footer_;  // where its page number goes
    int pageCount_ = 1;
    double scale_ = 1.0;
};
