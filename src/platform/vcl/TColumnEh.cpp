/*
 * Holds the settings of one grid column and tells the grid about changes, so that it can update
 * its display. The field is looked up by name on each request, so the column keeps no pointer to a
 * field that may go away. The grid is held by reference and must outlive calls to the column.
 */
#include "vcl/TColumnEh.h"

#include "db/TDataSet.h"
#include "vcl/TDBGridEh.h"

TColumnEh::TColumnEh(TDBGridEh& grid, QString fieldName) : grid_(grid), fieldName_(std::move(fieldName)) {}

int TColumnEh::Index() const { return grid_.IndexOfColumn(this); }

void TColumnEh::SetFieldName(const QString& fieldName) {
    fieldName_ = fieldName;
    grid_.columnStructureChanged();
}

TField* TColumnEh::Field() const {
    TDataSet* dataSet = grid_.DataSet();
    return dataSet && !fieldName_.isEmpty() ? dataSet->FindField(fieldName_) : nullptr;
}

QString TColumnEh::Title() const {
    if (!title_.isNull())
        return title_;
    if (const TField* field = Field())
        return field->DisplayLabel();
    return fieldName_;
}

void TColumnEh::SetTitle(const QString& caption) {
    // A null title_ means that the field's label is used, so a null caption is stored as an empty,
    // non-null string and gives a blank title.
    title_ = caption.isNull() ? QString(QLatin1String("")) : caption;
    grid_.columnTitleChanged(this);
}

void TColumnEh::SetTitleAlignment(Qt::Alignment alignment) {
    titleAlignment_ = alignment;
    grid_.columnTitleChanged(this);
}

void TColumnEh::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    grid_.columnTitleChanged(this);
}

int TColumnEh::bounded(int width) const {
    // The minimum is applied last and wins a conflict: width 60 with maximum 50 and minimum 80
    // gives 80.
    if (maxWidth_ > 0)
        width = std::min(width, maxWidth_);
    if (minWidth_ > 0)
        width = std::max(width, minWidth_);
    return width;
}

int TColumnEh::Width() const { return bounded(width_ > 0 ? width_ : grid_.DefaultColumnWidth(*this)); }

void TColumnEh::SetWidth(int width) {
    width_ = std::max(0, width);
    grid_.columnWidthChanged(this);
}

void TColumnEh::ResetWidth() { SetWidth(0); }

void TColumnEh::SetMinWidth(int width) {
    minWidth_ = std::max(0, width);
    grid_.columnWidthChanged(this);
}

void TColumnEh::SetMaxWidth(int width) {
    maxWidth_ = std::max(0, width);
    grid_.columnWidthChanged(this);
}

void TColumnEh::SetVisible(bool visible) {
    visible_ = visible;
    grid_.columnVisibilityChanged(this);
}

void TColumnEh::SetSortMarker(TSortMarker marker) {
    // Setting a mark clears those of all columns first, so one at most is marked; smNone clears
    // just this column.
    if (marker != TSortMarker::smNone)
        for (int i = 0; i < grid_.ColumnCount(); ++i)
            grid_.Columns(i)->sortMarker_ = TSortMarker::smNone;
    sortMarker_ = marker;
    grid_.showSortMarks();
}
