#pragma once
// A client-side dataset: it reads the whole result once, holds the rows compactly, and
// offers a cursor, field access, locate, bookmarks, filters, editing and cached updates.
// TQuery fills it from a statement. Lives on the thread that created it (the UI thread).
#include "db/DbTypes.h"
#include "db/TField.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class DbResult;
class TUpdateSQL;

class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    // The database (by DatabaseName, see TDatabase::Find) the dataset and its update object use.
    const QString& DatabaseName() const;
    void SetDatabaseName(const QString& databaseName);

    void Open();   // raises EDatabaseError; the dataset stays closed then
    void Close();  // drops unapplied cached updates and any edit
    bool Active() const;
    void SetActive(bool active);
    TDataSetState State() const;

    // Fields. Fields defined before Open (AddField) are kept and matched to result columns
    // by name, ignoring case; otherwise Open creates one data field per result column.
    int FieldCount() const;
    TField& Fields(int index) const;
    TField& FieldByName(const QString& fieldName) const;  // raises when there is none
    TField* FindField(const QString& fieldName) const;    // nullptr when there is none
    TField& AddField(const QString& fieldName, TFieldKind kind, int size, const QString& displayLabel = {},
                     TFieldType type = TFieldType::ftString);
    void ClearFields();  // only while closed

    // Rows and cursor. Rows are the visible ones (after the filter). RecNo is 1-based as
    // users count (0 when there is no row); CurrentRow is the 0-based index (-1: none).
    int RecordCount() const;
    bool IsEmpty() const;
    bool Bof() const;
    bool Eof() const;
    void First();
    void Prior();
    void Next();
    void Last();
    int MoveBy(int distance);
    int RecNo() const;
    void SetRecNo(int recNo);
    int CurrentRow() const;
    void SetCurrentRow(int row);  // posts a pending edit first, as any move does

    // Grid access without moving the cursor: the display text of any visible row's field,
    // calculated fields included (the current row shows its edit buffer while editing).
    QString DisplayText(int row, int fieldIndex) const;
    bool IsNullAt(int row, int fieldIndex) const;
    // DisplayText as the UTF-8 bytes it encodes to, for a stored value that the dataset holds
    // so (a data field of a row that is not changed or being edited); valid until the dataset
    // closes or reopens. False when only DisplayText can tell.
    bool DisplayUtf8(int row, int fieldIndex, std::string_view& bytes) const;

    // Finds the first visible row whose key fields (names separated by ';') match the values
    // and makes it current; false and no move when none matches. Raises EDatabaseError
    // for an unknown field or a value that does not fit the field's type.
    bool Locate(const QString& keyFields, const QString& keyValue, TLocateOptions options);
    bool Locate(const QString& keyFields, const QStringList& keyValues, TLocateOptions options);

    // Bookmarks remember a row across a close and reopen. GotoBookmark raises
    // EDatabaseError when the row no longer exists (or is filtered out).
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark) const;
    void FreeBookmark(TBookmark& bookmark);

    // Filter expressions: Field op 'value' with =, <>, <, >, <=, >= (a trailing * in the
    // value of = matches a prefix), joined with and, or, not and parentheses. Setting a
    // malformed expression raises EDatabaseError and keeps the previous one.
    const QString& Filter() const;
    void SetFilter(const QString& expression);
    bool Filtered() const;
    void SetFiltered(bool filtered);

    void Append();  // a new empty row at the end, in insert state
    void Edit();    // the current row in edit state
    void Post();    // stores the edit (applied at once through the update object unless cached)
    void Cancel();  // drops the edit; an appended row disappears
    void Delete();  // removes the current row

    // Cached updates: posted changes wait until ApplyUpdates writes them through the update
    // object, in the order they were made. A failing change raises and stays pending with
    // the changes after it; those written before it are never written again. A modify or
    // delete that affects no row is a failure.
    bool CachedUpdates() const;
    void SetCachedUpdates(bool cached);
    TUpdateSQL* UpdateObject() const;
    void SetUpdateObject(TUpdateSQL* updateObject);  // not owned
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;  // of the current row
    void ApplyUpdates();                 // posts a pending edit first
    void CommitUpdates();                // forgets the applied changes: their rows count as unmodified
    void CancelUpdates();                // undoes every change not yet applied

    // Events, run on the UI thread inside the call that caused them.
    std::function<void(TDataSet*)> OnCalcFields;  // set the calculated fields of the active row
    std::function<void(TDataSet*)> AfterOpen;
    std::function<void(TDataSet*)> AfterScroll;  // after every move to another row and after open

signals:
    // For models: the row set or the fields change wholesale (open, close, filter, cancel updates).
    void aboutToReset();
    void reset();
    // Visible rows first..last (0-based) are about to appear / have appeared (Append).
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    // Visible rows first..last are about to go / have gone (Delete, Cancel of an appended row).
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    // A value shown in a visible row changed (a field set, a post, a cancel of an edit).
    void rowChanged(int row);
    // The cursor moved; row is the new CurrentRow (-1 when none).
    void currentRowChanged(int row);
    void stateChanged(TDataSetState state);
    // For data sources: the current row's data changed (open, scroll, field set, post,
    // cancel, delete); field is the field that was set, else nullptr.
    void dataChanged(TField* field);

protected:
    // Runs the dataset's statement and returns its rows; raises EDatabaseError.
    virtual std::unique_ptr<DbResult> OpenCursor() = 0;

private:
    friend class TField;
    QString FieldText(const TField& field, bool old) const;
    bool FieldNull(const TField& field) const;
    void SetFieldValue(TField& field, const QString& value, bool null);

    friend class TUpdateSQL;
    struct Private;
    std::unique_ptr<Private> d;
};
