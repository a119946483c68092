#pragma once
// The dialog "复制合同经营范围": the scope items of one contract (all, or only some types)
// copied with their remarks into another contract, for a renewal. The source is the list's
// current contract or one the user types or picks; the target passes the contract check.
#include "scope/ScopeBatchForm.h"

class QCheckBox;

class TfrmHtCopyManaItem final : public ScopeBatchForm {
    Q_OBJECT
public:
    TfrmHtCopyManaItem(QObject* owner, const QString& LogPosition, const QString& SourceHtCode);

    TLabel* lblSource;
    TEdit* edtSource;
    TBitBtn* bbtnSource;
    TLabel* lblTypes;
    // Departments, categories, brands, goods items (with any other type).
    QCheckBox* chkTypes[4];

protected:
    QString LogContent(int Added) const override;
    void InputDropped(const std::vector<ScopeBatchRow>& Kept) override;

    void edtSourceExit(QObject* Sender);
    void bbtnSourceClick(QObject* Sender);

private:
    void readSource(const QString& HtCode);
    void filter();
    bool typeChosen(const QString& ManaType) const;

    QString FSourceHtCode;
    std::vector<ScopeBatchRow> FSource;
};
