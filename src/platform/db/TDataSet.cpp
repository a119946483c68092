/*
 * Keeps the rows of one query result in memory, with a cursor, a filter, calculated fields, an
 * edit buffer and optionally cached updates. Open takes a result from OpenCursor and maps fields
 * to its columns; after that, rows are addressed by their visible number, which the view
 * translates to a stable record number. Edit and Append fill the edit buffer, Post stores it in
 * the rows and writes or logs the change, and Cancel drops it. Navigation goes through CheckBrowse
 * and MoveTo, so a pending edit is posted before the cursor leaves it. Reads pick their source by
 * state: a running calculation first, then the edit buffer, then the stored record.
 */
#include "db/TDataSet.h"

#include "db/CalcCache.h"
#include "db/CursorPosition.h"
#include "db/DbResult.h"
#include "db/EditBuffer.h"
#include "db/FieldList.h"
#include "db/RowStore.h"
#include "db/RowView.h"
#include "db/TUpdateSQL.h"
#include "db/UpdateLog.h"
#include "db/Utf8Key.h"
#include "text/Exception.h"

#include <QScopeGuard>
#include <optional>
#include <tuple>

namespace {

// Decides whether Locate and the filter compare a field as a number or as text.
bool IsNumeric(TFieldType type) { return type == TFieldType::ftInteger || type == TFieldType::ftFloat; }

}  // namespace

// State behind TDataSet and the steps its public methods share. Rows, view, cursor and edit buffer
// have to change together, so the methods below also keep the order of signals around such
// changes.
struct TDataSet::Private {
    TDataSet& q;
    explicit Private(TDataSet& owner) : q(owner) {}

    QString databaseName;
    TDataSetState state = TDataSetState::dsInactive;
    FieldList fields;
    bool definedFields = false;  // fields were defined before open, keep them
    std::vector<int> dataIndex;  // by field: position among data fields, or -1
    std::vector<int> calcIndex;  // by field: position among calculated fields, or -1
    // Length of the value list that one run of OnCalcFields fills; Open counts it from the field
    // list.
    int calcCount = 0;

    RowStore rows;
    // Mutable because const reads such as DisplayText fill it on demand.
    mutable CalcCache calcCache;
    RowView view;
    CursorPosition cursor;
    EditBuffer edit;
    UpdateLog updates;

    // Row being calculated: the edit buffer (calcSource) or a record of the rows (calcRecord),
    // and the calculated values being set.
    const RowValues* calcSource = nullptr;
    // Is -1 while the edit buffer is the source, since calcSource then supplies the values.
    int calcRecord = -1;
    QStringList* calcValues = nullptr;
    bool calculating = false;

    // Maps a visible row to its record number. The row must be within 0 and Count() - 1; callers
    // check that first.
    int RecordAt(int row) const { return view.RecordAt(row); }
    int Count() const { return view.Count(); }

    // Runs OnCalcFields for the buffer (source) or a record into values, which it clears first.
    void Calculate(const RowValues* source, int record, QStringList& values) const {
        values.resize(calcCount);
        for (QString& value : values)
            value.clear();
        if (!q.OnCalcFields)
            return;
        // Reads that need a calculated value are const, yet the handler must find the calculation
        // context in the members, so constness is cast away here.
        auto* self = const_cast<Private*>(this);
        const auto outer = std::tuple(calcSource, calcRecord, calcValues, calculating);
        self->calcSource = source;
        self->calcRecord = record;
        self->calcValues = &values;
        self->calculating = true;
        // A handler that reads another record's calculated value nests a calculation.
        const auto restore = qScopeGuard([self, outer] {
            std::tie(self->calcSource, self->calcRecord, self->calcValues, self->calculating) = outer;
        });
        // While this runs, FieldText and FieldNull answer for the record being calculated instead
        // of the cursor's row, and SetFieldValue writes into values.
        q.OnCalcFields(&q);
    }
    // Returns a calculated value, running OnCalcFields when the slot holds another record. The
    // reference points into the cache slot, so a later call for a record sharing that slot can
    // overwrite it: copy it before asking for another.
    const QString& CalcText(int record, int calc) const {
        CalcCache::Slot& slot = calcCache.SlotOf(record);
        if (slot.record != record) {
            // Taken out while calculating: OnCalcFields may ask for another record of this slot.
            QStringList values = std::move(slot.values);
            // Marks the slot as empty for the time of the calculation. If the handler raises, the
            // slot matches no record and the next read calculates again.
            slot.record = -1;
            Calculate(nullptr, record, values);
            slot.values = std::move(values);
            // Set after the values, and again even if a nested calculation filled the slot
            // meanwhile, so number and values belong together.
            slot.record = record;
        }
        return slot.values[calc];
    }

    bool Editing() const { return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert; }

    // Signals a real change of state. Open and Close assign the state directly instead, because
    // they must hold the signal back until the reset is announced.
    void SetState(TDataSetState next) {
        if (state == next)
            return;
        state = next;
        emit q.stateChanged(next);
    }

    // Recalculates from the unposted values in the buffer, bypassing the cache, which holds values
    // of stored records.
    void RecalcBuffer() { Calculate(&edit.values, -1, edit.calc); }

    void RequireActive() const {
        if (state == TDataSetState::dsInactive)
            throw EDatabaseError(QStringLiteral("数据集已关闭，不能进行此操作"));
    }

    TField& AppendField(std::unique_ptr<TField> field) {
        TField& added = fields.Append(std::move(field));
        // The index is the field's position in the list and also the subscript into dataIndex and
        // calcIndex, so fields must be appended in the order Open walks them.
        added.index_ = int(fields.Size()) - 1;
        return added;
    }

    void RebuildVisible() {
        // Only the fields the filter names are read, text fields of unchanged records as their
        // stored bytes: a long list is filtered in one pass.
        class RecordRow final : public FilterExpression::Row {
        public:
            RecordRow(const Private& data, int record) : d_(data), record_(record) {}
            // Returning false tells the filter to use Text instead: calculated fields have no
            // stored bytes, and the bytes of a changed record are outdated.
            bool Utf8(int field, std::string_view& bytes) const override {
                const int data = d_.dataIndex[std::size_t(field)];
                if (data < 0 || d_.rows.Changed(record_))
                    return false;
                bytes = d_.rows.Utf8(record_, data);
                return true;
            }
            QString Text(int field) const override {
                const int data = d_.dataIndex[std::size_t(field)];
                return data >= 0 ? d_.rows.Text(record_, data) : d_.CalcText(record_, d_.calcIndex[std::size_t(field)]);
            }
            bool IsNull(int field) const override {
                const int data = d_.dataIndex[std::size_t(field)];
                return data >= 0 ? d_.rows.Null(record_, data) : false;
            }

        private:
            const Private& d_;
            int record_;
        };
        view.Rebuild(
            [this](const FilterExpression& filter, int record) { return filter.Matches(RecordRow(*this, record)); });
    }

    // Returns whether the cursor moved (and the move was told).
    bool MoveTo(int row, bool bofFlag, bool eofFlag) {
        // The cursor's single path for navigation. The row is clamped, but the flags come from the
        // caller, so a step past the end can set eof without moving. With 3 rows, MoveTo(5, false,
        // true) lands on row 2 with eof set.
        const int before = cursor.current;
        // The empty case is tested first because clamp must not be given an upper bound of -1
        // below its lower bound of 0.
        cursor.current = Count() == 0 ? -1 : std::clamp(row, 0, Count() - 1);
        cursor.bof = bofFlag || Count() == 0;
        cursor.eof = eofFlag || Count() == 0;
        // Compares row numbers, not records. A caller that puts another record under the same
        // number sets current to -1 beforehand, so that the move is noticed and told.
        if (cursor.current != before) {
            emit q.currentRowChanged(cursor.current);
            emit q.dataChanged(nullptr);
            if (q.AfterScroll)
                q.AfterScroll(&q);
            return true;
        }
        return false;
    }

    // Moves post a pending edit first, as the user expects of a grid.
    void CheckBrowse() {
        RequireActive();
        // If Post raises, the exception passes through and the intended move does not happen.
        if (Editing())
            q.Post();
    }

    void ResetRows(bool keepPosition) {
        emit q.aboutToReset();
        // Remembers the record, not the row, because row numbers shift when the filter changes.
        const int record = cursor.current >= 0 && cursor.current < Count() ? RecordAt(cursor.current) : -1;
        RebuildVisible();
        emit q.reset();
        int row = 0;
        if (keepPosition && record >= 0) {
            const auto& shown = view.Rows();
            const auto found = std::find(shown.begin(), shown.end(), record);
            // A record the filter now hides sends the cursor to the first row. If record 7 was at
            // row 4 and the view now shows records 2 and 7, the cursor goes to row 1.
            row = found == shown.end() ? 0 : int(found - shown.begin());
        }
        cursor.current = -1;
        MoveTo(row, row == 0, Count() == 0);
    }

    // Writes one cached change through the update object. If this raises, the change stays in the
    // log, because ApplyUpdates drops it afterwards.
    void ApplyOne(const PendingUpdate& update) {
        if (!updates.UpdateObject())
            throw EDatabaseError(QStringLiteral("数据集没有更新对象，不能写入修改"));
        // An insert or modification sends the record's present values; a deletion has no new
        // values, so the old ones serve for both.
        const RowValues now = update.kind == TUpdateKind::ukDelete ? update.old : rows.Read(update.record);
        updates.UpdateObject()->Apply(update.kind, q, update.old, now);
        // What was just written becomes the original, against which the next change to this record
        // is described.
        if (update.kind != TUpdateKind::ukDelete)
            rows.SetOriginal(update.record, now);
        updates.Applied(update.record, update.kind);
    }

    // Leaves the field list and the index tables alone, so fields stay available on a closed
    // dataset.
    void Clear() {
        rows.Clear();
        calcCache.Clear();
        view.Clear();
        updates.Clear();
        cursor.Reset();
        edit.End();
    }
};

// Returns the field's text from the source that fits the state, in this order: the running
// calculation, the original values if old is asked for, the edit buffer, the record under the
// cursor. A calculated field has no original, so old makes no difference to it.
QString TDataSet::FieldText(const TField& field, bool old) const {
    const std::size_t f = std::size_t(field.Index());
    // Before the first Open the index table is empty, so subscripting it must be avoided even
    // ahead of the Active test.
    const int data = d->dataIndex.empty() ? -1 : d->dataIndex[f];
    if (!Active())
        return {};
    if (d->calculating) {
        if (data < 0)
            return d->calcValues->value(d->calcIndex[f]);
        return d->calcSource ? d->calcSource->text[data] : d->rows.Text(d->calcRecord, data);
    }
    if (old && data >= 0) {
        // A row being appended has no original values yet; its buffer stands in for them.
        if (d->edit.record >= 0 && d->edit.appended)
            return d->edit.values.text[data];
        return d->cursor.current < 0 ? QString() : d->rows.Original(d->RecordAt(d->cursor.current)).text[data];
    }
    if (d->Editing())
        return data >= 0 ? d->edit.values.text[data] : d->edit.calc.value(d->calcIndex[f]);
    if (d->cursor.current < 0)
        return {};
    const int record = d->RecordAt(d->cursor.current);
    return data >= 0 ? d->rows.Text(record, data) : d->CalcText(record, d->calcIndex[f]);
}

// A calculated field has no null flag of its own and counts as null when its text is empty. On a
// closed dataset the text is empty too, so the answer is true.
bool TDataSet::FieldNull(const TField& field) const {
    const std::size_t f = std::size_t(field.Index());
    if (!Active() || d->dataIndex[f] < 0)
        return FieldText(field, false).isEmpty();
    const int data = d->dataIndex[f];
    if (d->calculating)
        return d->calcSource ? d->calcSource->null[data] : d->rows.Null(d->calcRecord, data);
    if (d->Editing())
        return d->edit.values.null[data];
    return d->cursor.current < 0 || d->rows.Null(d->RecordAt(d->cursor.current), data);
}

// Writes to the edit buffer, or to the values being calculated when called from OnCalcFields. The
// stored record stays untouched until Post.
void TDataSet::SetFieldValue(TField& field, const QString& value, bool null) {
    const std::size_t f = std::size_t(field.Index());
    if (!Active())
        throw EDatabaseError(QStringLiteral("数据集已关闭，不能给字段“%1”赋值").arg(field.FieldName()));
    const int data = d->dataIndex[f];
    if (d->calculating) {
        // Data fields are locked during a calculation: writing one would start another calculation
        // from inside the handler.
        if (data >= 0)
            throw EDatabaseError(QStringLiteral("计算字段时不能给字段“%1”赋值").arg(field.FieldName()));
        (*d->calcValues)[d->calcIndex[f]] = value;
        // Leaves without signals or OnChange, as a calculation can run in the middle of a read.
        return;
    }
    if (!d->Editing())
        throw EDatabaseError(QStringLiteral("数据集不在编辑或新增状态"));
    if (data >= 0) {
        d->edit.values.text[data] = value;
        d->edit.values.null[data] = null;
    } else {
        d->edit.calc[d->calcIndex[f]] = value;
    }
    // OnCalcFields clears and refills the calculated values, so one assigned directly during an
    // edit lasts until the next data field is set.
    if (data >= 0)
        d->RecalcBuffer();
    emit rowChanged(d->cursor.current);
    emit dataChanged(&field);
    // Runs last, with the buffer and calculated values up to date, so the handler may read them or
    // set other fields, which passes through here again.
    if (field.OnChange)
        field.OnChange(&field);
}

TDataSet::TDataSet(QObject* owner) : QObject(owner), d(std::make_unique<Private>(*this)) {}

// Defined here because destroying the private data needs its complete type.
TDataSet::~TDataSet() = default;

const QString& TDataSet::DatabaseName() const { return d->databaseName; }

void TDataSet::SetDatabaseName(const QString& databaseName) { d->databaseName = databaseName; }

// Runs the query and shows its first row. The cursor and the column mapping are obtained before
// anything is announced, so a failing query or a missing column leaves the dataset closed without
// a reset signal.
void TDataSet::Open() {
    if (Active())
        return;
    std::unique_ptr<DbResult> result = OpenCursor();
    const QVector<DbColumn>& columns = result->Columns();
    // Finds the first column of that name, ignoring case, or returns -1.
    const auto columnOf = [&](const QString& name) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    if (!d->definedFields) {
        // Without predefined fields the list is built anew at each opening, so a TField reference
        // from an earlier one must be looked up again.
        d->fields.Clear();
        for (const DbColumn& c : columns)
            d->AppendField(std::make_unique<TField>(*this, c.Name, TFieldKind::fkData, c.Type, c.Size));
    }
    // Data values are numbered in field order, not column order. With columns ID, NAME, PRICE and
    // fields NAME, TOTAL (calculated), ID, this gives dataIndex 0, -1, 1, calcIndex -1, 0, -1 and
    // column 1, 0.
    std::vector<int> dataIndex, calcIndex, column;
    int calcCount = 0;
    for (const auto& field : d->fields.All()) {
        if (field->FieldKind() == TFieldKind::fkCalculated) {
            dataIndex.push_back(-1);
            calcIndex.push_back(calcCount++);
            continue;
        }
        const int c = columnOf(field->FieldName());
        if (c < 0)
            throw EDatabaseError(QStringLiteral("查询结果中没有字段“%1”").arg(field->FieldName()));
        dataIndex.push_back(int(column.size()));
        calcIndex.push_back(-1);
        column.push_back(c);
    }
    emit aboutToReset();
    d->Clear();
    d->dataIndex = std::move(dataIndex);
    d->calcIndex = std::move(calcIndex);
    d->calcCount = calcCount;
    d->rows.Reset(std::move(result), std::move(column));
    // The result has been moved into the rows, so its row count must be read through them.
    d->view.Reset(d->rows.Result().RowCount());
    // Must be set before the filter runs: a filter on a calculated field calls OnCalcFields, and
    // field access there requires an active dataset.
    d->state = TDataSetState::dsBrowse;
    try {
        d->RebuildVisible();
    } catch (...) {
        // A filter or handler that raises leaves the dataset closed again; the reset signal is
        // still sent to pair with aboutToReset.
        d->Clear();
        d->state = TDataSetState::dsInactive;
        emit reset();
        throw;
    }
    // Set directly rather than through MoveTo, so that no cursor signal is sent before the reset
    // is complete.
    d->cursor.current = d->Count() > 0 ? 0 : -1;
    d->cursor.bof = true;
    d->cursor.eof = d->Count() == 0;
    emit reset();
    emit stateChanged(d->state);
    emit currentRowChanged(d->cursor.current);
    emit dataChanged(nullptr);
    if (AfterOpen)
        AfterOpen(this);
    if (AfterScroll)
        AfterScroll(this);
}

// An edit in progress is dropped, not posted.
void TDataSet::Close() {
    if (!Active())
        return;
    emit aboutToReset();
    d->Clear();
    d->state = TDataSetState::dsInactive;
    emit reset();
    emit stateChanged(d->state);
    emit currentRowChanged(-1);
}

bool TDataSet::Active() const { return d->state != TDataSetState::dsInactive; }

void TDataSet::SetActive(bool active) { active ? Open() : Close(); }

TDataSetState TDataSet::State() const { return d->state; }

int TDataSet::FieldCount() const { return int(d->fields.Size()); }

// Raises for an index out of range, so the returned reference refers to an existing field.
TField& TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("字段序号 %1 超出范围").arg(index));
    return d->fields.At(std::size_t(index));
}

// Returns null for an unknown name, where FieldByName raises.
TField* TDataSet::FindField(const QString& fieldName) const {
    const int index = d->fields.IndexOf(fieldName);
    return index < 0 ? nullptr : &d->fields.At(std::size_t(index));
}

TField& TDataSet::FieldByName(const QString& fieldName) const {
    if (TField* field = FindField(fieldName))
        return *field;
    throw EDatabaseError(QStringLiteral("数据集 %1 中没有字段“%2”").arg(objectName(), fieldName));
}

TField& TDataSet::AddField(const QString& fieldName, TFieldKind kind, int size, const QString& displayLabel,
                           TFieldType type) {
    // The index tables are sized at Open, so the field list must not change while the dataset is
    // active.
    if (Active())
        throw EDatabaseError(QStringLiteral("数据集已打开，不能增加字段“%1”").arg(fieldName));
    if (FindField(fieldName))
        throw EDatabaseError(QStringLiteral("字段名“%1”重复").arg(fieldName));
    TField& field = d->AppendField(std::make_unique<TField>(*this, fieldName, kind, type, size));
    field.SetDisplayLabel(displayLabel);
    // From now on Open keeps this list and requires a result column for each data field in it.
    d->definedFields = true;
    return field;
}

void TDataSet::ClearFields() {
    if (Active())
        throw EDatabaseError(QStringLiteral("数据集已打开，不能删除字段"));
    d->fields.Clear();
    // The next Open builds the fields from the result again.
    d->definedFields = false;
}

// Counts the visible rows, so records hidden by the filter are left out.
int TDataSet::RecordCount() const { return Active() ? d->Count() : 0; }

bool TDataSet::IsEmpty() const { return RecordCount() == 0; }

bool TDataSet::Bof() const { return d->cursor.bof; }

// Reports the flag of the last move, not the position: stepping onto the last row leaves it false,
// and a further step sets it. A loop of Next until Eof therefore handles the last row too.
bool TDataSet::Eof() const { return d->cursor.eof; }

void TDataSet::First() {
    d->CheckBrowse();
    d->MoveTo(0, true, false);
}

void TDataSet::Last() {
    d->CheckBrowse();
    d->MoveTo(d->Count() - 1, false, true);
}

void TDataSet::Next() { MoveBy(1); }

void TDataSet::Prior() { MoveBy(-1); }

// Returns the distance actually moved. With 5 rows and the cursor on row 3, MoveBy(4) aims at 7,
// stops at row 4, sets eof and returns 1.
int TDataSet::MoveBy(int distance) {
    d->CheckBrowse();
    const int from = d->cursor.current;
    const int target = from + distance;
    d->MoveTo(target, target < 0, target >= d->Count());
    return d->cursor.current - from;
}

// Counts from 1; 0 means there is no current row.
int TDataSet::RecNo() const { return d->cursor.current + 1; }

void TDataSet::SetRecNo(int recNo) { SetCurrentRow(recNo - 1); }

int TDataSet::CurrentRow() const { return d->cursor.current; }

void TDataSet::SetCurrentRow(int row) {
    // Comes before the comparison, so choosing the row being edited posts the edit as well.
    d->CheckBrowse();
    if (row == d->cursor.current)
        return;
    d->MoveTo(row, false, false);
}

// Reads a visible row without moving the cursor; the row being edited shows its buffer. Positions
// out of range give an empty text rather than an error.
QString TDataSet::DisplayText(int row, int fieldIndex) const {
    if (!Active() || row < 0 || row >= d->Count() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return {};
    const std::size_t f = std::size_t(fieldIndex);
    if (row == d->cursor.current && d->Editing())
        return d->dataIndex[f] >= 0 ? d->edit.values.text[d->dataIndex[f]] : d->edit.calc.value(d->calcIndex[f]);
    const int record = d->RecordAt(row);
    return d->dataIndex[f] >= 0 ? d->rows.Text(record, d->dataIndex[f]) : d->CalcText(record, d->calcIndex[f]);
}

// Hands out the stored bytes without converting them. On false, bytes is left unchanged and the
// caller must use DisplayText, as for calculated fields, the row being edited and changed records.
bool TDataSet::DisplayUtf8(int row, int fieldIndex, std::string_view& bytes) const {
    if (!Active() || row < 0 || row >= d->Count() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return false;
    const int data = d->dataIndex[std::size_t(fieldIndex)];
    const int record = d->RecordAt(row);
    if (data < 0 || (row == d->cursor.current && d->Editing()) || d->rows.Changed(record))
        return false;
    const std::string_view cell = d->rows.Utf8(record, data);
    if (!DbResult::DecodesExactly(cell))
        return false;
    bytes = cell;
    return true;
}

// Follows the same choice of source as DisplayText. Positions out of range count as null, and a
// calculated field does when its text is empty.
bool TDataSet::IsNullAt(int row, int fieldIndex) const {
    if (!Active() || row < 0 || row >= d->Count() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return true;
    const std::size_t f = std::size_t(fieldIndex);
    if (d->dataIndex[f] < 0)
        return DisplayText(row, fieldIndex).isEmpty();
    if (row == d->cursor.current && d->Editing())
        return d->edit.values.null[d->dataIndex[f]];
    return d->rows.Null(d->RecordAt(row), d->dataIndex[f]);
}

// The value is passed on whole, so this form fits a single key field; naming two raises an error.
bool TDataSet::Locate(const QString& keyFields, const QString& keyValue, TLocateOptions options) {
    return Locate(keyFields, QStringList{keyValue}, options);
}

bool TDataSet::Locate(const QString& keyFields, const QStringList& keyValues, TLocateOptions options) {
    // A pending edit is posted even if nothing is found afterwards.
    d->CheckBrowse();
    // Empty parts are skipped, so "A;B;" names two fields and needs two values.
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.isEmpty() || names.size() != keyValues.size())
        throw EDatabaseError(QStringLiteral("定位时字段“%1”要各有一个值").arg(keyFields));
    std::vector<int> fields;
    std::vector<bool> numeric;
    for (int i = 0; i < names.size(); ++i) {
        const TField& field = FieldByName(names[i].trimmed());
        numeric.push_back(IsNumeric(field.DataType()));
        // Checked before the search, so an invalid number raises even on an empty dataset, and the
        // loop can convert it without testing again.
        if (numeric.back()) {
            bool ok = false;
            keyValues[i].toDouble(&ok);
            if (!ok)
                throw EDatabaseError(QStringLiteral("字段“%2”的值“%1”无效").arg(keyValues[i], field.FieldName()));
        }
        fields.push_back(field.Index());
    }
    const bool caseInsensitive = options.testFlag(TLocateOption::loCaseInsensitive);
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(TLocateOption::loPartialKey);
    // Prepared once, as the search compares them with row after row.
    std::vector<Utf8Key> keys;
    for (const QString& value : keyValues)
        keys.emplace_back(value);
    // A text field of an unchanged record is compared on its stored bytes where they can tell.
    const auto onBytes = [&](int record, std::size_t i) -> std::optional<bool> {
        // Returns no value when the bytes cannot decide: for calculated fields, changed records,
        // or where the key itself leaves it open. The search then compares the decoded text.
        const int data = d->dataIndex[std::size_t(fields[i])];
        if (data < 0 || d->rows.Changed(record))
            return std::nullopt;
        const std::string_view cell = d->rows.Utf8(record, data);
        if (partial)
            return caseInsensitive ? keys[i].StartsWithIgnoringCase(cell) : keys[i].StartsWith(cell);
        return caseInsensitive ? keys[i].EqualsIgnoringCase(cell) : keys[i].Equals(cell);
    };
    // Searches the visible rows from the first, wherever the cursor is, so the first match wins.
    // Without a match the cursor stays put.
    for (int row = 0; row < d->Count(); ++row) {
        const int record = d->RecordAt(row);
        bool match = true;
        for (std::size_t i = 0; i < fields.size() && match; ++i) {
            if (numeric[i]) {
                // Compared by value, so "1.50" matches 1.5, and the partial and case options have
                // no effect. The null test is needed because an empty text converts to 0 and would
                // match a key of 0.
                match =
                    !IsNullAt(row, fields[i]) && DisplayText(row, fields[i]).toDouble() == keyValues[int(i)].toDouble();
            } else if (const std::optional<bool> decided = onBytes(record, i)) {
                match = *decided;
            } else {
                const QString value = DisplayText(row, fields[i]);
                match = partial ? value.startsWith(keyValues[int(i)], cs) : value.compare(keyValues[int(i)], cs) == 0;
            }
        }
        if (match) {
            d->MoveTo(row, false, false);
            return true;
        }
    }
    return false;
}

namespace {

// The key of a row: the primary-key fields when the result names them, else every data field.
std::vector<int> KeyDataFields(const DbResult& result, const std::vector<int>& column) {
    // The result holds positions among the data fields, not column numbers. With column 1, 0 and
    // the primary key in column 0, it is position 1.
    std::vector<int> key;
    for (std::size_t i = 0; i < column.size(); ++i)
        if (result.Columns()[column[i]].PrimaryKey)
            key.push_back(int(i));
    if (key.empty())
        for (std::size_t i = 0; i < column.size(); ++i)
            key.push_back(int(i));
    return key;
}

}  // namespace

// Remembers the row by its key values, so the bookmark can be found again after rows have moved.
// The values come from the stored record, not from an edit in progress.
TBookmark TDataSet::GetBookmark() const {
    TBookmark bookmark;
    if (!Active() || d->cursor.current < 0)
        return bookmark;
    const int record = d->RecordAt(d->cursor.current);
    for (int data : KeyDataFields(d->rows.Result(), d->rows.Columns())) {
        bookmark.Key.append(d->rows.Text(record, data));
        bookmark.KeyNull.append(d->rows.Null(record, data));
    }
    bookmark.RowHint = d->cursor.current;
    return bookmark;
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
    if (bookmark.IsNull() || !Active())
        return false;
    const std::vector<int> key = KeyDataFields(d->rows.Result(), d->rows.Columns());
    // A different number of key fields means the bookmark came from a result of another shape.
    if (int(key.size()) != bookmark.Key.size())
        return false;
    const auto matches = [&](int row) {
        const int record = d->RecordAt(row);
        for (std::size_t i = 0; i < key.size(); ++i)
            if (d->rows.Null(record, key[i]) != bookmark.KeyNull[int(i)]
                || d->rows.Text(record, key[i]) != bookmark.Key[int(i)])
                return false;
        return true;
    };
    // The remembered row is tried first: it usually saves the search, and among rows with equal
    // keys it picks the one that was marked.
    if (bookmark.RowHint < d->Count() && matches(bookmark.RowHint))
        return true;
    for (int row = 0; row < d->Count(); ++row)
        if (matches(row))
            return true;
    return false;
}

// Posts a pending edit, then looks for the row as BookmarkValid does, but raises if it is not
// found.
void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    d->CheckBrowse();
    if (bookmark.IsNull())
        throw EDatabaseError(QStringLiteral("找不到记录"));
    const std::vector<int> key = KeyDataFields(d->rows.Result(), d->rows.Columns());
    const auto matches = [&](int row) {
        // Ends in the same error as a missing row, and keeps the comparison below within the
        // bookmark's lists.
        if (int(key.size()) != bookmark.Key.size())
            return false;
        const int record = d->RecordAt(row);
        for (std::size_t i = 0; i < key.size(); ++i)
            if (d->rows.Null(record, key[i]) != bookmark.KeyNull[int(i)]
                || d->rows.Text(record, key[i]) != bookmark.Key[int(i)])
                return false;
        return true;
    };
    int found = -1;
    if (bookmark.RowHint < d->Count() && matches(bookmark.RowHint))
        found = bookmark.RowHint;
    for (int row = 0; found < 0 && row < d->Count(); ++row)
        if (matches(row))
            found = row;
    if (found < 0)
        throw EDatabaseError(QStringLiteral("找不到记录"));
    d->MoveTo(found, false, false);
}

void TDataSet::FreeBookmark(TBookmark& bookmark) { bookmark = TBookmark(); }

const QString& TDataSet::Filter() const { return d->view.FilterText(); }

void TDataSet::SetFilter(const QString& expression) {
    std::optional<FilterExpression> parsed;
    if (!expression.trimmed().isEmpty()) {
        // The filter refers to fields by their position in these lists, which is the field index
        // that RebuildVisible looks up.
        QStringList names;
        QList<bool> numeric;
        for (const auto& field : d->fields.All()) {
            names.append(field->FieldName());
            numeric.append(IsNumeric(field->DataType()));
        }
        parsed.emplace(expression, names, numeric);
    }
    // Stored after parsing, so an expression that raises leaves the previous filter in place. A
    // blank one is stored without a parsed filter.
    d->view.SetFilter(expression, std::move(parsed));
    if (Active() && d->view.Filtered()) {
        d->CheckBrowse();
        d->ResetRows(true);
    }
}

bool TDataSet::Filtered() const { return d->view.Filtered(); }

void TDataSet::SetFiltered(bool filtered) {
    if (filtered == d->view.Filtered())
        return;
    // A pending edit is posted while the old set of rows is still shown.
    if (Active())
        d->CheckBrowse();
    d->view.SetFiltered(filtered);
    // Without a filter expression the switch changes no visible row, so no reset is needed.
    if (Active() && d->view.HasFilter())
        d->ResetRows(true);
}

// Adds an empty row at the end of the view and starts editing it.
void TDataSet::Append() {
    d->CheckBrowse();
    const int record = d->rows.NewRecord();
    RowValues empty;
    for (int i = 0; i < d->rows.DataCount(); ++i) {
        empty.text.append(QString());
        empty.null.append(true);
    }
    // Gives the new record readable values at once: listeners to rowsInserted may read it while
    // the state is still dsBrowse and the buffer is not consulted.
    d->rows.SetChanged(record, empty);
    const int row = d->Count();
    emit rowsAboutToBeInserted(row, row);
    d->view.Append(record);
    d->edit.values = empty;
    d->edit.record = record;
    d->edit.appended = true;
    // Cancel returns the cursor here; it is -1 if the dataset was empty.
    d->edit.rowBeforeAppend = d->cursor.current;
    d->RecalcBuffer();
    emit rowsInserted(row, row);
    // Precedes the move, so handlers of the cursor signals already see the insert state and read
    // from the buffer.
    d->SetState(TDataSetState::dsInsert);
    // MoveTo sends dataChanged itself when it moves, so it is sent here just for the other case.
    if (!d->MoveTo(row, false, true))
        emit dataChanged(nullptr);
}

void TDataSet::Edit() {
    d->RequireActive();
    if (d->Editing())
        return;
    if (d->cursor.current < 0)
        throw EDatabaseError(QStringLiteral("数据集没有记录，不能修改"));
    d->edit.record = d->RecordAt(d->cursor.current);
    // A copy of the whole record: changes go to the copy, so Cancel has no stored values to
    // restore.
    d->edit.values = d->rows.Read(d->edit.record);
    d->edit.appended = false;
    d->RecalcBuffer();
    d->SetState(TDataSetState::dsEdit);
    emit dataChanged(nullptr);
}

// Finishes an edit in one of three ways: written at once through the update object, logged for
// ApplyUpdates if updates are cached, or kept in memory if there is neither.
void TDataSet::Post() {
    d->RequireActive();
    if (!d->Editing())
        return;
    const int record = d->edit.record;
    const bool inserting = d->state == TDataSetState::dsInsert;
    const TUpdateKind kind = inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify;
    if (!d->updates.Cached() && d->updates.UpdateObject()) {
        // Written at once: a failure leaves the row in its edit state.
        const RowValues old = inserting ? d->edit.values : d->rows.Original(record);
        d->updates.UpdateObject()->Apply(kind, *this, old, d->edit.values);
        // The written values are the new original. In cached mode this waits until ApplyOne has
        // written the change.
        d->rows.SetOriginal(record, d->edit.values);
    } else if (d->updates.Cached()) {
        d->updates.Posted(kind, record, inserting ? d->edit.values : d->rows.Original(record), d->edit.values);
    }
    // The filter is not run again here, so a row that no longer matches stays visible until the
    // view is next rebuilt.
    d->rows.SetChanged(record, d->edit.values);
    // Calculated values depend on the data fields, so the cached ones are outdated.
    d->calcCache.Forget(record);
    d->edit.record = -1;
    d->edit.appended = false;
    d->SetState(TDataSetState::dsBrowse);
    emit rowChanged(d->cursor.current);
    emit dataChanged(nullptr);
}

void TDataSet::Cancel() {
    if (!d->Editing())
        return;
    // Read before the buffer is marked free, as the removal below still needs them.
    const int record = d->edit.record;
    const bool appended = d->edit.appended;
    d->edit.record = -1;
    d->edit.appended = false;
    d->SetState(TDataSetState::dsBrowse);
    if (appended) {
        // The cursor is still on the appended row, because moving away would have posted it.
        const int row = d->cursor.current;
        emit rowsAboutToBeRemoved(row, row);
        d->view.Remove(record);
        d->rows.DropChanged(record);
        emit rowsRemoved(row, row);
        // Back to the row that was current when the row was appended.
        const int back = d->edit.rowBeforeAppend;
        // Forces MoveTo to report the return. If the dataset was empty before the append, back is
        // -1 and nothing moves, so dataChanged is sent below.
        d->cursor.current = -1;
        if (d->MoveTo(back, back <= 0, false))
            return;
    } else {
        emit rowChanged(d->cursor.current);
    }
    emit dataChanged(nullptr);
}

void TDataSet::Delete() {
    d->RequireActive();
    if (d->state == TDataSetState::dsInsert) {
        // A row not yet posted exists nowhere else, so deleting it means cancelling the insert.
        Cancel();
        return;
    }
    if (d->cursor.current < 0)
        throw EDatabaseError(QStringLiteral("数据集没有记录，不能删除"));
    // Unposted changes are discarded first.
    if (d->state == TDataSetState::dsEdit)
        Cancel();
    const int row = d->cursor.current;
    const int record = d->RecordAt(row);
    if (d->updates.Cached()) {
        d->updates.Deleted(record, d->rows.Original(record));
    } else if (d->updates.UpdateObject()) {
        const RowValues old = d->rows.Original(record);
        // Done before the row leaves the view, so the row remains if the deletion raises.
        d->updates.UpdateObject()->Apply(TUpdateKind::ukDelete, *this, old, old);
    }
    emit rowsAboutToBeRemoved(row, row);
    d->view.Remove(record);
    d->calcCache.Forget(record);
    emit rowsRemoved(row, row);
    // The next record takes over the same row number, so the move must be forced. Of 3 rows,
    // deleting row 1 keeps the cursor at 1 on the former row 2; deleting row 2 moves it to 1 and
    // sets eof.
    d->cursor.current = -1;
    if (!d->MoveTo(row, false, row >= d->Count()))
        emit dataChanged(nullptr);
}

bool TDataSet::CachedUpdates() const { return d->updates.Cached(); }

void TDataSet::SetCachedUpdates(bool cached) {
    if (cached == d->updates.Cached())
        return;
    // Switching the cache off on an open dataset discards the changes not yet applied.
    if (!cached)
        CancelUpdates();
    d->updates.SetCached(cached);
}

TUpdateSQL* TDataSet::UpdateObject() const { return d->updates.UpdateObject(); }

void TDataSet::SetUpdateObject(TUpdateSQL* updateObject) { d->updates.SetUpdateObject(updateObject); }

// With cached updates, an edit not yet posted counts as pending too.
bool TDataSet::UpdatesPending() const { return !d->updates.Empty() || (d->updates.Cached() && d->Editing()); }

TUpdateStatus TDataSet::UpdateStatus() const {
    if (!Active() || d->cursor.current < 0)
        return TUpdateStatus::usUnmodified;
    const int record = d->RecordAt(d->cursor.current);
    // A row being appended enters the log at Post, so its status must come from the state.
    if (d->state == TDataSetState::dsInsert)
        return TUpdateStatus::usInserted;
    return d->updates.Status(record);
}

void TDataSet::ApplyUpdates() {
    d->RequireActive();
    if (!d->updates.Cached())
        throw EDatabaseError(QStringLiteral("数据集没有启用缓存更新"));
    // Brings the row being edited into the log, so that it is written along with the others.
    if (d->Editing())
        Post();
    // Each written change leaves the cache at once, so a failure further on never
    // writes it a second time.
    while (!d->updates.Empty()) {
        // If this raises, the loop ends with this change still first in the log, and a later call
        // resumes with it.
        d->ApplyOne(d->updates.Next());
        d->updates.DropNext();
    }
}

// Forgets the record of applied changes; it neither writes anything nor ends a transaction itself.
void TDataSet::CommitUpdates() { d->updates.ForgetApplied(); }

// Undoes the logged changes in memory. An unposted edit is cancelled first, even if the log is
// empty.
void TDataSet::CancelUpdates() {
    if (!Active())
        return;
    if (d->Editing())
        Cancel();
    if (d->updates.Empty())
        return;
    emit aboutToReset();
    // Goes backwards, so that where a record has several entries, the old values of the earliest
    // are restored last.
    for (auto it = d->updates.Pending().rbegin(); it != d->updates.Pending().rend(); ++it) {
        const int record = it->record;
        switch (it->kind) {
        case TUpdateKind::ukInsert:
            d->view.Remove(record);
            d->rows.DropChanged(record);
            break;
        case TUpdateKind::ukDelete: {
            // Returns the record to the view; RebuildVisible then decides whether the filter shows
            // it.
            d->view.Restore(record);
            d->rows.SetChanged(record, it->old);
            break;
        }
        case TUpdateKind::ukModify:
            d->rows.SetChanged(record, it->old);
            break;
        }
        d->calcCache.Forget(record);
    }
    // Dropped after the loop, which still walks over the entries.
    d->updates.DropPending();
    d->RebuildVisible();
    emit reset();
    // Keeps the row number as far as possible. With the cursor on 4 and 3 rows left it becomes 2;
    // with none left it becomes -1, and MoveTo sets both flags.
    const int row = std::min(std::max(d->cursor.current, 0), d->Count() - 1);
    d->cursor.current = -1;
    d->MoveTo(row, row <= 0, d->Count() == 0);
}
