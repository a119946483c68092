#pragma once
// TDBGridEh: the data grid. A QTableView over the rows of its data source's dataset
// (only the rows its filter lets through), one view column per grid column. Cells are
// read without moving the dataset's cursor and only when painted, so a grid over a
// million rows opens as fast as over ten. The view's current row and the dataset's
// cursor follow each other. With no columns of its own the grid shows every visible
// field of the dataset, in field order; adding a column replaces those.
#include "db/TDataSource.h"
#include "vcl/TColumnEh.h"
#include "vcl/TPopupMenu.h"
#include "vcl/VclTypes.h"

#include <QPointer>
#include <QTableView>
#include <memory>
#include <vector>

class DataSetModel;
class GridFooter;
class GridTitleHeader;

class TDBGridEh : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TDBGridEh(QWidget* parent, const QString& name = {});
    ~TDBGridEh() override;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* dataSource);
    // The data source's dataset, or nullptr.
    TDataSet* DataSet() const;

    // Columns, in the order shown.
    int ColumnCount() const { return int(columns_.size()); }
    TColumnEh* Columns(int index) const { return columns_.at(std::size_t(index)).get(); }
    TColumnEh* AddColumn(const QString& fieldName = {});
    TColumnEh* FindColumn(const QString& fieldName) const;
    int IndexOfColumn(const TColumnEh* column) const;
    void MoveColumn(int from, int to);
    void RemoveColumn(int index);
    void ClearColumns();
    // True while the columns are the dataset's fields rather than the grid's own.
    bool DefaultColumns() const;
    // The width a column without a width of its own gets: its field's display size (or
    // its title, when wider) in the grid's font.
    int DefaultColumnWidth(const TColumnEh& column) const;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    // Multi-line titles: a '|' in a title starts a new line, and a title that does not fit
    // its column wraps; the title row grows to the tallest.
    bool UseMultiTitle() const { return multiTitle_; }
    void SetUseMultiTitle(bool on);
    // Footer rows under the data, in the footer colour and font; no column shows a value
    // in them. None by default.
    int FooterRowCount() const;
    void SetFooterRowCount(int rows);
    void SetFooterColor(const QColor& color);
    void SetFooterFont(const QFont& font);
    // The indicator column at the left, marking the current row.
    bool ShowIndicator() const { return indicator_; }
    void SetShowIndicator(bool on);
    // The last column takes whatever width the others leave (never less than its own).
    bool ResizeWholeRightPart() const;
    void SetResizeWholeRightPart(bool on);
    // The view column of the current cell (-1 when none).
    int SelectedIndex() const;

    // With automatic sort marking, a click on the title of a column that shows a data field
    // marks it ascending, the next click descending, and so on; the other columns lose their
    // marks and OnSortMarkingChanged runs, whose handler puts the rows in that order. A
    // calculated column takes no mark: its values come from no stored column to sort by.
    bool AutoSortMarking() const { return autoSortMarking_; }
    void SetAutoSortMarking(bool on);
    // The column that carries a sort mark, or nullptr.
    TColumnEh* SortMarkedColumn() const;
    void ClearSortMarks();

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TNotifyEvent OnDblClick;
    TNotifyEvent OnSortMarkingChanged;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TColumnEh;
    void columnStructureChanged();
    void columnTitleChanged(TColumnEh* column);
    void columnWidthChanged(TColumnEh* column);
    void columnVisibilityChanged(TColumnEh* column);
    void applyColumns();
    void fitTitleRow();
    void bindDataSet();
    void followCursor(int row);
    void makeDefaultColumns();
    void sectionResized(int logicalIndex, int oldSize, int newSize);
    void titleClicked(int logicalIndex);
    void showSortMarks();

    QPointer<TDataSource> dataSource_;
    std::vector<std::unique_ptr<TColumnEh>> columns_;
    DataSetModel* model_;
    GridTitleHeader* titles_;
    GridFooter* footer_;
    QPointer<TPopupMenu> popupMenu_;
    QString hint_;
    bool showHint_ = false;
    bool readOnly_ = false;
    bool multiTitle_ = false;
    bool indicator_ = false;
    bool applying_ = false;
    bool following_ = false;
    bool autoSortMarking_ = false;
    int tag_ = 0;
};
