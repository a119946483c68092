#pragma once
// The dialog "对比经营范围": the scope items of two contracts side by side, each (type, code)
// once with what tells them apart: 只在 A, 只在 B, 两者都有 or 备注不同, and the count of each.
// A is the list's current contract; either can be typed or picked. It reads only; the list
// exports and prints as the other lists do.
#include "vcl/TForm.h"

class TBitBtn;
class TButton;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TEdit;
class TLabel;
class TQuery;

class TfrmHtCompareManaItem final : public TForm {
    Q_OBJECT
public:
    TfrmHtCompareManaItem(QObject* owner, const QString& LogPosition, const QString& HtCodeA);

    // Lists the two contracts' items; both numbers are needed. A failure is logged and reported.
    void Compare();
    // "只在 A 1 条，只在 B 2 条，两者都有 3 条，备注不同 1 条" for the kinds that occur.
    QString CountsText();

    TLabel* lblHtCodeA;
    TEdit* edtHtCodeA;
    TBitBtn* bbtnHtCodeA;
    TLabel* lblHtCodeB;
    TEdit* edtHtCodeB;
    TBitBtn* bbtnHtCodeB;
    TButton* btnCompare;
    TQuery* qryCompare;
    TDataSource* dsCompare;
    TDBGridEh* dgrdCompare;
    TLabel* lblCounts;
    TButton* btnExcel;
    TButton* btnPreview;
    TButton* btnPrint;
    TButton* btnClose;

protected:
    void FormShow() override;
    void FormKeyPress(QChar& Key) override;

private:
    void pick(TEdit* box);
    void runPrinter(bool preview);
    static void qryCompareCalcFields(TDataSet* DataSet);

    QString FLogPosition;
};
