#pragma once
// One column of a dataset. Owned by its dataset; valid until the dataset's fields are
// rebuilt (an open without fields defined up front) or the dataset is destroyed.
#include "db/DbTypes.h"

#include <QString>
#include <functional>

class TDataSet;

class TField final {
public:
    TField(TDataSet& dataSet, QString fieldName, TFieldKind kind, TFieldType type, int size);

    TDataSet& DataSet() const { return dataSet_; }
    const QString& FieldName() const { return fieldName_; }
    TFieldKind FieldKind() const { return kind_; }
    TFieldType DataType() const { return type_; }
    // Position among the dataset's fields.
    int Index() const { return index_; }

    // The caption a grid shows; the field name when none was set.
    QString DisplayLabel() const { return displayLabel_.isEmpty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
    // Width in bytes of GBK text (a Chinese character takes two); 0 when unknown.
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    // Width in characters a grid gives the column by default: Size unless set.
    int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : size_; }
    void SetDisplayWidth(int width) { displayWidth_ = width; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // The value in the dataset's active row (the current row, its edit buffer, or the
    // row being calculated); empty text for NULL. Fixed-width values come without
    // trailing blanks.
    QString AsString() const;
    bool IsNull() const;
    int AsInteger() const;
    // The value the row had when it was read (or last applied); the current value for a new row.
    QString OldValue() const;
    // Gives the field a value. Needs edit or insert state (calculated fields: also during
    // OnCalcFields). Runs OnChange every time, the same value included; raises
    // EDatabaseError when the dataset cannot take a value.
    void SetAsString(const QString& value);
    void Clear();

    // Runs after every SetAsString / Clear outside OnCalcFields, with this field.
    std::function<void(TField*)> OnChange;

private:
    friend class TDataSet;  // gives the field its position

    TDataSet& dataSet_;
    QString fieldName_;
    TFieldKind kind_;
    TFieldType type_;
    int size_;
    QString displayLabel_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    int index_ = -1;
};
