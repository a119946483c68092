/*
 * Presents a grid's visible columns and a data set's rows as a table of text. The constructor
 * resolves each column once to a title, a width and a field index; the row calls use only that
 * index and the data set, so later changes to the grid's columns do not show here.
 */
#include "grid/GridRowSource.h"

#include "db/TDataSet.h"
#include "vcl/TDBGridEh.h"

GridRowSource::GridRowSource(const TDBGridEh& grid, const TDataSet* rows) : dataSet_(rows ? rows : grid.DataSet()) {
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const TColumnEh* column = grid.Columns(i);
        if (!column->Visible())
            continue;
        // A field's index holds only within its own data set, so for another one the field is
        // looked up there.
        const TField* field = dataSet_ == grid.DataSet() ? column->Field()
                              : dataSet_                 ? dataSet_->FindField(column->FieldName())
                                                         : nullptr;
        // Multi-line titles separate their lines with '|'.
        QString title = column->Title();
        title.replace(QLatin1Char('|'), QLatin1Char(' '));
        // With -1, Text returns an empty string and Utf8 returns false, neither touching the data
        // set.
        columns_.append({title, column->Width(), field ? field->Index() : -1});
    }
}

QString GridRowSource::Title(int column) const { return columns_.at(column).title; }

int GridRowSource::Width(int column) const { return columns_.at(column).width; }

// An absent or closed data set counts as having no rows.
int GridRowSource::RowCount() const { return dataSet_ && dataSet_->Active() ? dataSet_->RecordCount() : 0; }

QString GridRowSource::Text(int row, int column) const {
    const int field = columns_.at(column).field;
    return field < 0 ? QString() : dataSet_->DisplayText(row, field);
}

bool GridRowSource::Utf8(int row, int column, std::string_view& bytes) const {
    const int field = columns_.at(column).field;
    return field >= 0 && dataSet_->DisplayUtf8(row, field, bytes);
}
