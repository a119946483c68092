#pragma once
// The pages of a contract as they print and as its PDF holds them (ContractLayout), one below
// the other on sheets scaled to the width they are given. Only the pages in view are painted,
// straight from the layout; no page is kept as a picture.
#include <QWidget>

class ContractLayout;

class TContractPageView final : public QWidget {
    Q_OBJECT
public:
    // Layout must outlive the view.
    explicit TContractPageView(const ContractLayout& Layout, QWidget* parent = nullptr);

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

    const ContractLayout& layout_;
    double scale_ = 1.0;  // from the sheet's pixels to the view's
};
