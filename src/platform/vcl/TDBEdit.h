#pragma once
// TDBEdit: an edit bound to one field of its data source's dataset. It shows the current
// row's value and follows every change of it; what the user types goes to the field
// (SetAsString, which runs the field's change event) when the edit is left, or when
// UpdateRecord is called before the row is posted. Typing into a row that is not being
// edited starts an edit when the data source allows it, and is refused otherwise. With
// no MaxLength of its own it accepts as many GBK bytes as the field holds.
#include "db/TDataSource.h"
#include "vcl/TEdit.h"

#include <QPointer>

class TDBEdit : public TEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent, const QString& name = {});

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* dataSource);
    const QString& DataField() const { return dataField_; }
    void SetDataField(const QString& fieldName);
    // The bound field of the open dataset, else nullptr.
    TField* Field() const;

    // Gives the field the typed text now, if the user changed it.
    void UpdateRecord();
    bool Modified() const { return modified_; }

    int EffectiveMaxLength() const override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void load();
    void userEdited();

    QPointer<TDataSource> dataSource_;
    QString dataField_;
    bool modified_ = false;
    bool loading_ = false;
};
