#include "db/TDataSet.h"

#include "db/DbResult.h"
#include "db/FilterExpression.h"
#include "db/TUpdateSQL.h"
#include "db/Utf8Key.h"
#include "text/Exception.h"

#include <QHash>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <tuple>

namespace {

// The values of a row's data fields, by data-field position.
struct Values {
    QStringList text;
    QVector<bool> null;
};

struct PendingUpdate {
    TUpdateKind kind;
    int record;
    Values old;
};

bool IsNumeric(TFieldType type) { return type == TFieldType::ftInteger || type == TFieldType::ftFloat; }

// A hash of a field name that case does not change, so names that compare equal ignoring case
// have the same key: FieldByName runs for every row in calculated-field handlers, and the key
// spares it a case-insensitive comparison with every field.
std::size_t FoldedKey(QStringView name) {
    std::size_t key = 14695981039346656037ull;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t code = name[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        if (code < 0x80)
            code = code >= u'A' && code <= u'Z' ? code + (u'a' - u'A') : code;
        else
            code = QChar::toCaseFolded(code);
        key = (key ^ code) * 1099511628211ull;
    }
    return key;
}

// A hash of a field name as it is spelled: handlers name their fields as they were defined,
// so nearly every lookup is found by this alone.
std::size_t ExactKey(QStringView name) {
    std::size_t key = 14695981039346656037ull;
    for (const QChar c : name)
        key = (key ^ c.unicode()) * 1099511628211ull;
    return key;
}

}  // namespace

struct TDataSet::Private {
    TDataSet& q;
    explicit Private(TDataSet& owner) : q(owner) {}

    QString databaseName;
    TDataSetState state = TDataSetState::dsInactive;
    std::vector<std::unique_ptr<TField>> fields;
    std::vector<std::size_t> fieldKeys;  // by field: FoldedKey of its name
    // Open addressing by ExactKey, -1 for a free slot: each field whose name no earlier field
    // has (ignoring case), so a hit is the field the case-insensitive search finds first.
    std::vector<int> exactSlots;
    bool definedFields = false;  // fields were defined before open, keep them
    std::vector<int> dataIndex;  // by field: position among data fields, or -1
    std::vector<int> calcIndex;  // by field: position among calculated fields, or -1
    std::vector<int> column;     // by data field: result column
    int dataCount = 0;
    int calcCount = 0;

    std::unique_ptr<DbResult> result;
    int nextRecord = 0;
    QHash<int, Values> changed;    // records whose values differ from the result (or new ones)
    QHash<int, Values> originals;  // records whose original values differ from the result
    // Calculated values of recently shown records, computed again when asked after they left:
    // a slot per record number modulo the size, so a long pass keeps no more than a grid's page.
    struct CalcSlot {
        int record = -1;
        QStringList values;
    };
    static constexpr std::size_t CalcSlots = 512;
    mutable std::vector<CalcSlot> calcCache = std::vector<CalcSlot>(CalcSlots);
    // The last value read of each data field and its record: a pass over a long list reuses
    // one buffer per field instead of allocating a string for every value.
    mutable std::vector<QString> recent;
    mutable std::vector<int> recentRecord;
    std::vector<int> all;      // live records in order
    std::vector<int> visible;  // the filtered view, when filtering
    int current = -1;          // visible row
    bool bof = true;
    bool eof = true;

    // Edit buffer of the current row (data fields, then calculated fields).
    Values buffer;
    QStringList bufferCalc;
    int editRecord = -1;
    bool appended = false;
    int rowBeforeAppend = -1;

    // Row being calculated: the edit buffer (calcSource) or a record of the rows (calcRecord),
    // and the calculated values being set.
    const Values* calcSource = nullptr;
    int calcRecord = -1;
    QStringList* calcValues = nullptr;
    bool calculating = false;

    QString filterText;
    std::optional<FilterExpression> filter;
    bool filtered = false;

    bool cached = false;
    TUpdateSQL* updateObject = nullptr;
    std::vector<PendingUpdate> pending;
    QHash<int, TUpdateStatus> applied;

    bool Filtering() const { return filtered && filter.has_value(); }
    const std::vector<int>& Rows() const { return Filtering() ? visible : all; }
    int RecordAt(int row) const { return Rows()[std::size_t(row)]; }
    int Count() const { return int(Rows().size()); }

    QString Text(int record, int data) const {
        if (auto found = changed.constFind(record); found != changed.constEnd())
            return found->text[data];
        QString& text = recent[std::size_t(data)];
        if (recentRecord[std::size_t(data)] != record) {
            result->Text(record, column[std::size_t(data)], text);
            recentRecord[std::size_t(data)] = record;
        }
        return text;
    }
    // The record's values differ from the result's stored ones.
    bool Changed(int record) const { return !changed.isEmpty() && changed.contains(record); }
    bool Null(int record, int data) const {
        if (auto found = changed.constFind(record); found != changed.constEnd())
            return found->null[data];
        return result->IsNull(record, column[std::size_t(data)]);
    }
    Values Read(int record) const {
        Values values;
        values.text.reserve(dataCount);
        values.null.reserve(dataCount);
        for (int i = 0; i < dataCount; ++i) {
            values.text.append(Text(record, i));
            values.null.append(Null(record, i));
        }
        return values;
    }
    Values Original(int record) const {
        if (auto found = originals.constFind(record); found != originals.constEnd())
            return *found;
        if (record < result->RowCount())
            return Values{[&] {
                              QStringList text;
                              for (int i = 0; i < dataCount; ++i)
                                  text.append(result->Text(record, column[std::size_t(i)]));
                              return text;
                          }(),
                          [&] {
                              QVector<bool> null;
                              for (int i = 0; i < dataCount; ++i)
                                  null.append(result->IsNull(record, column[std::size_t(i)]));
                              return null;
                          }()};
        return Read(record);
    }

    // Runs OnCalcFields for the buffer (source) or a record into values, which it clears first.
    void Calculate(const Values* source, int record, QStringList& values) const {
        values.resize(calcCount);
        for (QString& value : values)
            value.clear();
        if (!q.OnCalcFields)
            return;
        auto* self = const_cast<Private*>(this);
        const auto outer = std::tuple(calcSource, calcRecord, calcValues, calculating);
        self->calcSource = source;
        self->calcRecord = record;
        self->calcValues = &values;
        self->calculating = true;
        const auto restore = [&] {
            std::tie(self->calcSource, self->calcRecord, self->calcValues, self->calculating) = outer;
        };
        try {
            q.OnCalcFields(&q);
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    const QString& CalcText(int record, int calc) const {
        CalcSlot& slot = calcCache[std::size_t(record) % CalcSlots];
        if (slot.record != record) {
            // Taken out while calculating: OnCalcFields may ask for another record of this slot.
            QStringList values = std::move(slot.values);
            slot.record = -1;
            Calculate(nullptr, record, values);
            slot.values = std::move(values);
            slot.record = record;
        }
        return slot.values[calc];
    }
    void ForgetCalculated(int record) {
        CalcSlot& slot = calcCache[std::size_t(record) % CalcSlots];
        if (slot.record == record)
            slot.record = -1;
    }

    bool Editing() const { return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert; }

    void SetState(TDataSetState next) {
        if (state == next)
            return;
        state = next;
        emit q.stateChanged(next);
    }

    void RecalcBuffer() { Calculate(&buffer, -1, bufferCalc); }

    void RequireActive() const {
        if (state == TDataSetState::dsInactive)
            throw EDatabaseError(QStringLiteral("数据集已关闭，不能进行此操作"));
    }

    // The field a recent lookup of the same string found: a handler's literal names come back
    // with the same characters at the same address. The slot is picked by the address; a hit
    // still compares the name, so a reused address never finds the wrong field.
    struct NameMemo {
        const QChar* name = nullptr;
        int field = -1;
    };
    static constexpr std::size_t NameMemos = 32;
    mutable std::array<NameMemo, NameMemos> nameMemo{};

    static bool SameName(const QString& a, const QString& b) {
        return a.size() == b.size()
               && std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0;
    }

    int FieldIndexOf(const QString& name) const {
        NameMemo& memo = nameMemo[(reinterpret_cast<std::uintptr_t>(name.constData()) * 0x9E3779B97F4A7C15ull)
                                  >> (64 - std::countr_zero(NameMemos))];
        if (memo.name == name.constData() && memo.field >= 0
            && SameName(fields[std::size_t(memo.field)]->FieldName(), name))
            return memo.field;
        if (!exactSlots.empty()) {
            const std::size_t mask = exactSlots.size() - 1;
            for (std::size_t slot = ExactKey(name) & mask; exactSlots[slot] >= 0; slot = (slot + 1) & mask)
                if (SameName(fields[std::size_t(exactSlots[slot])]->FieldName(), name)) {
                    memo = {name.constData(), exactSlots[slot]};
                    return exactSlots[slot];
                }
        }
        return FoldedIndexOf(name);
    }

    int FoldedIndexOf(const QString& name) const {
        const std::size_t key = FoldedKey(name);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fieldKeys[i] == key
                && (fields[i]->FieldName() == name || fields[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0))
                return int(i);
        return -1;
    }

    TField& AppendField(std::unique_ptr<TField> field) {
        fieldKeys.push_back(FoldedKey(field->FieldName()));
        fields.push_back(std::move(field));
        fields.back()->index_ = int(fields.size()) - 1;
        if (exactSlots.size() < fields.size() * 2) {
            exactSlots.assign(std::max<std::size_t>(8, std::bit_ceil(fields.size() * 2)), -1);
            for (std::size_t i = 0; i < fields.size(); ++i)
                AddExactSlot(i);
        } else {
            AddExactSlot(fields.size() - 1);
        }
        return *fields.back();
    }

    void AddExactSlot(std::size_t field) {
        const QString& name = fields[field]->FieldName();
        if (FoldedIndexOf(name) != int(field))
            return;
        const std::size_t mask = exactSlots.size() - 1;
        std::size_t slot = ExactKey(name) & mask;
        while (exactSlots[slot] >= 0)
            slot = (slot + 1) & mask;
        exactSlots[slot] = int(field);
    }

    void ClearFieldList() {
        nameMemo = {};
        fields.clear();
        fieldKeys.clear();
        exactSlots.clear();
    }

    void RebuildVisible() {
        visible.clear();
        if (!Filtering())
            return;
        // Only the fields the filter names are read, text fields of unchanged records as their
        // stored bytes: a long list is filtered in one pass.
        class RecordRow final : public FilterExpression::Row {
        public:
            RecordRow(const Private& data, int record) : d_(data), record_(record) {}
            bool Utf8(int field, std::string_view& bytes) const override {
                const int data = d_.dataIndex[std::size_t(field)];
                if (data < 0 || d_.Changed(record_))
                    return false;
                bytes = d_.result->Utf8(record_, d_.column[std::size_t(data)]);
                return true;
            }
            QString Text(int field) const override {
                const int data = d_.dataIndex[std::size_t(field)];
                return data >= 0 ? d_.Text(record_, data) : d_.CalcText(record_, d_.calcIndex[std::size_t(field)]);
            }
            bool IsNull(int field) const override {
                const int data = d_.dataIndex[std::size_t(field)];
                return data >= 0 ? d_.Null(record_, data) : false;
            }

        private:
            const Private& d_;
            int record_;
        };
        for (int record : all)
            if (filter->Matches(RecordRow(*this, record)))
                visible.push_back(record);
    }

    // Returns whether the cursor moved (and the move was told).
    bool MoveTo(int row, bool bofFlag, bool eofFlag) {
        const int before = current;
        current = Count() == 0 ? -1 : std::clamp(row, 0, Count() - 1);
        bof = bofFlag || Count() == 0;
        eof = eofFlag || Count() == 0;
        if (current != before) {
            emit q.currentRowChanged(current);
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
        if (Editing())
            q.Post();
    }

    void ResetRows(bool keepPosition) {
        emit q.aboutToReset();
        const int record = current >= 0 && current < Count() ? RecordAt(current) : -1;
        RebuildVisible();
        emit q.reset();
        int row = 0;
        if (keepPosition && record >= 0) {
            const auto& rows = Rows();
            const auto found = std::find(rows.begin(), rows.end(), record);
            row = found == rows.end() ? 0 : int(found - rows.begin());
        }
        current = -1;
        MoveTo(row, row == 0, Count() == 0);
    }

    int PendingOf(int record) const {
        for (std::size_t i = 0; i < pending.size(); ++i)
            if (pending[i].record == record)
                return int(i);
        return -1;
    }

    void ApplyOne(const PendingUpdate& update) {
        if (!updateObject)
            throw EDatabaseError(QStringLiteral("数据集没有更新对象，不能写入修改"));
        const Values now = update.kind == TUpdateKind::ukDelete ? update.old : Read(update.record);
        updateObject->Apply(update.kind, q, update.old.text, update.old.null, now.text, now.null);
        if (update.kind != TUpdateKind::ukDelete)
            originals.insert(update.record, now);
        applied.insert(update.record, update.kind == TUpdateKind::ukInsert   ? TUpdateStatus::usInserted
                                      : update.kind == TUpdateKind::ukModify ? TUpdateStatus::usModified
                                                                             : TUpdateStatus::usDeleted);
    }

    void Clear() {
        result.reset();
        changed.clear();
        originals.clear();
        for (CalcSlot& slot : calcCache)
            slot = CalcSlot();
        recent.clear();
        recentRecord.clear();
        all.clear();
        visible.clear();
        pending.clear();
        applied.clear();
        current = -1;
        bof = eof = true;
        editRecord = -1;
        appended = false;
    }
};

QString TDataSet::FieldText(const TField& field, bool old) const {
    const std::size_t f = std::size_t(field.Index());
    const int data = d->dataIndex.empty() ? -1 : d->dataIndex[f];
    if (!Active())
        return {};
    if (d->calculating) {
        if (data < 0)
            return d->calcValues->value(d->calcIndex[f]);
        return d->calcSource ? d->calcSource->text[data] : d->Text(d->calcRecord, data);
    }
    if (old && data >= 0) {
        if (d->editRecord >= 0 && d->appended)
            return d->buffer.text[data];
        return d->current < 0 ? QString() : d->Original(d->RecordAt(d->current)).text[data];
    }
    if (d->Editing())
        return data >= 0 ? d->buffer.text[data] : d->bufferCalc.value(d->calcIndex[f]);
    if (d->current < 0)
        return {};
    const int record = d->RecordAt(d->current);
    return data >= 0 ? d->Text(record, data) : d->CalcText(record, d->calcIndex[f]);
}

bool TDataSet::FieldNull(const TField& field) const {
    const std::size_t f = std::size_t(field.Index());
    if (!Active() || d->dataIndex[f] < 0)
        return FieldText(field, false).isEmpty();
    const int data = d->dataIndex[f];
    if (d->calculating)
        return d->calcSource ? d->calcSource->null[data] : d->Null(d->calcRecord, data);
    if (d->Editing())
        return d->buffer.null[data];
    return d->current < 0 || d->Null(d->RecordAt(d->current), data);
}

void TDataSet::SetFieldValue(TField& field, const QString& value, bool null) {
    const std::size_t f = std::size_t(field.Index());
    if (!Active())
        throw EDatabaseError(QStringLiteral("数据集已关闭，不能给字段“%1”赋值").arg(field.FieldName()));
    const int data = d->dataIndex[f];
    if (d->calculating) {
        if (data >= 0)
            throw EDatabaseError(QStringLiteral("计算字段时不能给字段“%1”赋值").arg(field.FieldName()));
        (*d->calcValues)[d->calcIndex[f]] = value;
        return;
    }
    if (!d->Editing())
        throw EDatabaseError(QStringLiteral("数据集不在编辑或新增状态"));
    if (data >= 0) {
        d->buffer.text[data] = value;
        d->buffer.null[data] = null;
    } else {
        d->bufferCalc[d->calcIndex[f]] = value;
    }
    if (data >= 0)
        d->RecalcBuffer();
    emit rowChanged(d->current);
    emit dataChanged(&field);
    if (field.OnChange)
        field.OnChange(&field);
}

TDataSet::TDataSet(QObject* owner) : QObject(owner), d(std::make_unique<Private>(*this)) {}

TDataSet::~TDataSet() = default;

const QString& TDataSet::DatabaseName() const { return d->databaseName; }

void TDataSet::SetDatabaseName(const QString& databaseName) { d->databaseName = databaseName; }

void TDataSet::Open() {
    if (Active())
        return;
    std::unique_ptr<DbResult> result = OpenCursor();
    const QVector<DbColumn>& columns = result->Columns();
    const auto columnOf = [&](const QString& name) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    if (!d->definedFields) {
        d->ClearFieldList();
        for (const DbColumn& c : columns)
            d->AppendField(std::make_unique<TField>(*this, c.Name, TFieldKind::fkData, c.Type, c.Size));
    }
    std::vector<int> dataIndex, calcIndex, column;
    int dataCount = 0, calcCount = 0;
    for (const auto& field : d->fields) {
        if (field->FieldKind() == TFieldKind::fkCalculated) {
            dataIndex.push_back(-1);
            calcIndex.push_back(calcCount++);
            continue;
        }
        const int c = columnOf(field->FieldName());
        if (c < 0)
            throw EDatabaseError(QStringLiteral("查询结果中没有字段“%1”").arg(field->FieldName()));
        dataIndex.push_back(dataCount++);
        calcIndex.push_back(-1);
        column.push_back(c);
    }
    emit aboutToReset();
    d->Clear();
    d->dataIndex = std::move(dataIndex);
    d->calcIndex = std::move(calcIndex);
    d->column = std::move(column);
    d->dataCount = dataCount;
    d->calcCount = calcCount;
    d->result = std::move(result);
    d->recent.assign(std::size_t(dataCount), QString());
    d->recentRecord.assign(std::size_t(dataCount), -1);
    d->nextRecord = d->result->RowCount();
    d->all.resize(std::size_t(d->nextRecord));
    for (int i = 0; i < d->nextRecord; ++i)
        d->all[std::size_t(i)] = i;
    d->state = TDataSetState::dsBrowse;
    try {
        d->RebuildVisible();
    } catch (...) {
        d->Clear();
        d->state = TDataSetState::dsInactive;
        emit reset();
        throw;
    }
    d->current = d->Count() > 0 ? 0 : -1;
    d->bof = true;
    d->eof = d->Count() == 0;
    emit reset();
    emit stateChanged(d->state);
    emit currentRowChanged(d->current);
    emit dataChanged(nullptr);
    if (AfterOpen)
        AfterOpen(this);
    if (AfterScroll)
        AfterScroll(this);
}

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

int TDataSet::FieldCount() const { return int(d->fields.size()); }

TField& TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("字段序号 %1 超出范围").arg(index));
    return *d->fields[std::size_t(index)];
}

TField* TDataSet::FindField(const QString& fieldName) const {
    const int index = d->FieldIndexOf(fieldName);
    return index < 0 ? nullptr : d->fields[std::size_t(index)].get();
}

TField& TDataSet::FieldByName(const QString& fieldName) const {
    if (TField* field = FindField(fieldName))
        return *field;
    throw EDatabaseError(QStringLiteral("数据集 %1 中没有字段“%2”").arg(objectName(), fieldName));
}

TField& TDataSet::AddField(const QString& fieldName, TFieldKind kind, int size, const QString& displayLabel,
                           TFieldType type) {
    if (Active())
        throw EDatabaseError(QStringLiteral("数据集已打开，不能增加字段“%1”").arg(fieldName));
    if (FindField(fieldName))
        throw EDatabaseError(QStringLiteral("字段名“%1”重复").arg(fieldName));
    TField& field = d->AppendField(std::make_unique<TField>(*this, fieldName, kind, type, size));
    field.SetDisplayLabel(displayLabel);
    d->definedFields = true;
    return field;
}

void TDataSet::ClearFields() {
    if (Active())
        throw EDatabaseError(QStringLiteral("数据集已打开，不能删除字段"));
    d->ClearFieldList();
    d->definedFields = false;
}

int TDataSet::RecordCount() const { return Active() ? d->Count() : 0; }

bool TDataSet::IsEmpty() const { return RecordCount() == 0; }

bool TDataSet::Bof() const { return d->bof; }

bool TDataSet::Eof() const { return d->eof; }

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

int TDataSet::MoveBy(int distance) {
    d->CheckBrowse();
    const int from = d->current;
    const int target = from + distance;
    d->MoveTo(target, target < 0, target >= d->Count());
    return d->current - from;
}

int TDataSet::RecNo() const { return d->current + 1; }

void TDataSet::SetRecNo(int recNo) { SetCurrentRow(recNo - 1); }

int TDataSet::CurrentRow() const { return d->current; }

void TDataSet::SetCurrentRow(int row) {
    d->CheckBrowse();
    if (row == d->current)
        return;
    d->MoveTo(row, false, false);
}

QString TDataSet::DisplayText(int row, int fieldIndex) const {
    if (!Active() || row < 0 || row >= d->Count() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return {};
    const std::size_t f = std::size_t(fieldIndex);
    if (row == d->current && d->Editing())
        return d->dataIndex[f] >= 0 ? d->buffer.text[d->dataIndex[f]] : d->bufferCalc.value(d->calcIndex[f]);
    const int record = d->RecordAt(row);
    return d->dataIndex[f] >= 0 ? d->Text(record, d->dataIndex[f]) : d->CalcText(record, d->calcIndex[f]);
}

bool TDataSet::DisplayUtf8(int row, int fieldIndex, std::string_view& bytes) const {
    if (!Active() || row < 0 || row >= d->Count() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return false;
    const int data = d->dataIndex[std::size_t(fieldIndex)];
    const int record = d->RecordAt(row);
    if (data < 0 || (row == d->current && d->Editing()) || d->Changed(record))
        return false;
    const std::string_view cell = d->result->Utf8(record, d->column[std::size_t(data)]);
    if (!DbResult::DecodesExactly(cell))
        return false;
    bytes = cell;
    return true;
}

bool TDataSet::IsNullAt(int row, int fieldIndex) const {
    if (!Active() || row < 0 || row >= d->Count() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return true;
    const std::size_t f = std::size_t(fieldIndex);
    if (d->dataIndex[f] < 0)
        return DisplayText(row, fieldIndex).isEmpty();
    if (row == d->current && d->Editing())
        return d->buffer.null[d->dataIndex[f]];
    return d->Null(d->RecordAt(row), d->dataIndex[f]);
}

bool TDataSet::Locate(const QString& keyFields, const QString& keyValue, TLocateOptions options) {
    return Locate(keyFields, QStringList{keyValue}, options);
}

bool TDataSet::Locate(const QString& keyFields, const QStringList& keyValues, TLocateOptions options) {
    d->CheckBrowse();
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.isEmpty() || names.size() != keyValues.size())
        throw EDatabaseError(QStringLiteral("定位时字段“%1”要各有一个值").arg(keyFields));
    std::vector<int> fields;
    std::vector<bool> numeric;
    for (int i = 0; i < names.size(); ++i) {
        const TField& field = FieldByName(names[i].trimmed());
        numeric.push_back(IsNumeric(field.DataType()));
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
    std::vector<Utf8Key> keys;
    for (const QString& value : keyValues)
        keys.emplace_back(value);
    // A text field of an unchanged record is compared on its stored bytes where they can tell.
    const auto onBytes = [&](int record, std::size_t i) -> std::optional<bool> {
        const int data = d->dataIndex[std::size_t(fields[i])];
        if (data < 0 || d->Changed(record))
            return std::nullopt;
        const std::string_view cell = d->result->Utf8(record, d->column[std::size_t(data)]);
        if (partial)
            return caseInsensitive ? keys[i].StartsWithIgnoringCase(cell) : keys[i].StartsWith(cell);
        return caseInsensitive ? keys[i].EqualsIgnoringCase(cell) : keys[i].Equals(cell);
    };
    for (int row = 0; row < d->Count(); ++row) {
        const int record = d->RecordAt(row);
        bool match = true;
        for (std::size_t i = 0; i < fields.size() && match; ++i) {
            if (numeric[i]) {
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

TBookmark TDataSet::GetBookmark() const {
    TBookmark bookmark;
    if (!Active() || d->current < 0)
        return bookmark;
    const int record = d->RecordAt(d->current);
    for (int data : KeyDataFields(*d->result, d->column)) {
        bookmark.Key.append(d->Text(record, data));
        bookmark.KeyNull.append(d->Null(record, data));
    }
    bookmark.RowHint = d->current;
    return bookmark;
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
    if (bookmark.IsNull() || !Active())
        return false;
    const std::vector<int> key = KeyDataFields(*d->result, d->column);
    if (int(key.size()) != bookmark.Key.size())
        return false;
    const auto matches = [&](int row) {
        const int record = d->RecordAt(row);
        for (std::size_t i = 0; i < key.size(); ++i)
            if (d->Null(record, key[i]) != bookmark.KeyNull[int(i)] || d->Text(record, key[i]) != bookmark.Key[int(i)])
                return false;
        return true;
    };
    if (bookmark.RowHint < d->Count() && matches(bookmark.RowHint))
        return true;
    for (int row = 0; row < d->Count(); ++row)
        if (matches(row))
            return true;
    return false;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    d->CheckBrowse();
    if (bookmark.IsNull())
        throw EDatabaseError(QStringLiteral("找不到记录"));
    const std::vector<int> key = KeyDataFields(*d->result, d->column);
    const auto matches = [&](int row) {
        if (int(key.size()) != bookmark.Key.size())
            return false;
        const int record = d->RecordAt(row);
        for (std::size_t i = 0; i < key.size(); ++i)
            if (d->Null(record, key[i]) != bookmark.KeyNull[int(i)] || d->Text(record, key[i]) != bookmark.Key[int(i)])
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

const QString& TDataSet::Filter() const { return d->filterText; }

void TDataSet::SetFilter(const QString& expression) {
    std::optional<FilterExpression> parsed;
    if (!expression.trimmed().isEmpty()) {
        QStringList names;
        QList<bool> numeric;
        for (const auto& field : d->fields) {
            names.append(field->FieldName());
            numeric.append(IsNumeric(field->DataType()));
        }
        parsed.emplace(expression, names, numeric);
    }
    d->filterText = expression;
    d->filter = std::move(parsed);
    if (Active() && d->filtered) {
        d->CheckBrowse();
        d->ResetRows(true);
    }
}

bool TDataSet::Filtered() const { return d->filtered; }

void TDataSet::SetFiltered(bool filtered) {
    if (filtered == d->filtered)
        return;
    if (Active())
        d->CheckBrowse();
    d->filtered = filtered;
    if (Active() && d->filter)
        d->ResetRows(true);
}

void TDataSet::Append() {
    d->CheckBrowse();
    const int record = d->nextRecord++;
    Values empty;
    for (int i = 0; i < d->dataCount; ++i) {
        empty.text.append(QString());
        empty.null.append(true);
    }
    d->changed.insert(record, empty);
    const int row = d->Count();
    emit rowsAboutToBeInserted(row, row);
    d->all.push_back(record);
    if (d->Filtering())
        d->visible.push_back(record);
    d->buffer = empty;
    d->editRecord = record;
    d->appended = true;
    d->rowBeforeAppend = d->current;
    d->RecalcBuffer();
    emit rowsInserted(row, row);
    d->SetState(TDataSetState::dsInsert);
    if (!d->MoveTo(row, false, true))
        emit dataChanged(nullptr);
}

void TDataSet::Edit() {
    d->RequireActive();
    if (d->Editing())
        return;
    if (d->current < 0)
        throw EDatabaseError(QStringLiteral("数据集没有记录，不能修改"));
    d->editRecord = d->RecordAt(d->current);
    d->buffer = d->Read(d->editRecord);
    d->appended = false;
    d->RecalcBuffer();
    d->SetState(TDataSetState::dsEdit);
    emit dataChanged(nullptr);
}

void TDataSet::Post() {
    d->RequireActive();
    if (!d->Editing())
        return;
    const int record = d->editRecord;
    const bool inserting = d->state == TDataSetState::dsInsert;
    const TUpdateKind kind = inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify;
    if (!d->cached && d->updateObject) {
        // Written at once: a failure leaves the row in its edit state.
        const Values old = inserting ? d->buffer : d->Original(record);
        d->updateObject->Apply(kind, *this, old.text, old.null, d->buffer.text, d->buffer.null);
        d->originals.insert(record, d->buffer);
    } else if (d->cached) {
        const int index = d->PendingOf(record);
        if (index < 0)
            d->pending.push_back({kind, record, inserting ? d->buffer : d->Original(record)});
        else if (d->pending[std::size_t(index)].kind == TUpdateKind::ukInsert)
            d->pending[std::size_t(index)].old = d->buffer;
    }
    d->changed.insert(record, d->buffer);
    d->ForgetCalculated(record);
    d->editRecord = -1;
    d->appended = false;
    d->SetState(TDataSetState::dsBrowse);
    emit rowChanged(d->current);
    emit dataChanged(nullptr);
}

void TDataSet::Cancel() {
    if (!d->Editing())
        return;
    const int record = d->editRecord;
    const bool appended = d->appended;
    d->editRecord = -1;
    d->appended = false;
    d->SetState(TDataSetState::dsBrowse);
    if (appended) {
        const int row = d->current;
        emit rowsAboutToBeRemoved(row, row);
        d->all.erase(std::find(d->all.begin(), d->all.end(), record));
        if (d->Filtering())
            d->visible.erase(std::find(d->visible.begin(), d->visible.end(), record));
        d->changed.remove(record);
        emit rowsRemoved(row, row);
        // Back to the row that was current when the row was appended.
        const int back = d->rowBeforeAppend;
        d->current = -1;
        if (d->MoveTo(back, back <= 0, false))
            return;
    } else {
        emit rowChanged(d->current);
    }
    emit dataChanged(nullptr);
}

void TDataSet::Delete() {
    d->RequireActive();
    if (d->state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (d->current < 0)
        throw EDatabaseError(QStringLiteral("数据集没有记录，不能删除"));
    if (d->state == TDataSetState::dsEdit)
        Cancel();
    const int row = d->current;
    const int record = d->RecordAt(row);
    if (d->cached) {
        const int index = d->PendingOf(record);
        if (index >= 0 && d->pending[std::size_t(index)].kind == TUpdateKind::ukInsert)
            d->pending.erase(d->pending.begin() + index);
        else if (index >= 0)
            d->pending[std::size_t(index)].kind = TUpdateKind::ukDelete;
        else
            d->pending.push_back({TUpdateKind::ukDelete, record, d->Original(record)});
    } else if (d->updateObject) {
        const Values old = d->Original(record);
        d->updateObject->Apply(TUpdateKind::ukDelete, *this, old.text, old.null, old.text, old.null);
    }
    emit rowsAboutToBeRemoved(row, row);
    d->all.erase(std::find(d->all.begin(), d->all.end(), record));
    if (d->Filtering())
        d->visible.erase(std::find(d->visible.begin(), d->visible.end(), record));
    d->ForgetCalculated(record);
    emit rowsRemoved(row, row);
    d->current = -1;
    if (!d->MoveTo(row, false, row >= d->Count()))
        emit dataChanged(nullptr);
}

bool TDataSet::CachedUpdates() const { return d->cached; }

void TDataSet::SetCachedUpdates(bool cached) {
    if (cached == d->cached)
        return;
    if (!cached)
        CancelUpdates();
    d->cached = cached;
}

TUpdateSQL* TDataSet::UpdateObject() const { return d->updateObject; }

void TDataSet::SetUpdateObject(TUpdateSQL* updateObject) { d->updateObject = updateObject; }

bool TDataSet::UpdatesPending() const { return !d->pending.empty() || (d->cached && d->Editing()); }

TUpdateStatus TDataSet::UpdateStatus() const {
    if (!Active() || d->current < 0)
        return TUpdateStatus::usUnmodified;
    const int record = d->RecordAt(d->current);
    if (d->state == TDataSetState::dsInsert)
        return TUpdateStatus::usInserted;
    const int index = d->PendingOf(record);
    if (index >= 0)
        return d->pending[std::size_t(index)].kind == TUpdateKind::ukInsert ? TUpdateStatus::usInserted
                                                                            : TUpdateStatus::usModified;
    return d->applied.value(record, TUpdateStatus::usUnmodified);
}

void TDataSet::ApplyUpdates() {
    d->RequireActive();
    if (!d->cached)
        throw EDatabaseError(QStringLiteral("数据集没有启用缓存更新"));
    if (d->Editing())
        Post();
    // Each written change leaves the cache at once, so a failure further on never
    // writes it a second time.
    while (!d->pending.empty()) {
        d->ApplyOne(d->pending.front());
        d->pending.erase(d->pending.begin());
    }
}

void TDataSet::CommitUpdates() { d->applied.clear(); }

void TDataSet::CancelUpdates() {
    if (!Active())
        return;
    if (d->Editing())
        Cancel();
    if (d->pending.empty())
        return;
    emit aboutToReset();
    for (auto it = d->pending.rbegin(); it != d->pending.rend(); ++it) {
        const int record = it->record;
        switch (it->kind) {
        case TUpdateKind::ukInsert:
            d->all.erase(std::find(d->all.begin(), d->all.end(), record));
            d->changed.remove(record);
            break;
        case TUpdateKind::ukDelete: {
            const auto position = std::lower_bound(d->all.begin(), d->all.end(), record);
            d->all.insert(position, record);
            d->changed.insert(record, it->old);
            break;
        }
        case TUpdateKind::ukModify:
            d->changed.insert(record, it->old);
            break;
        }
        d->ForgetCalculated(record);
    }
    d->pending.clear();
    d->RebuildVisible();
    emit reset();
    const int row = std::min(std::max(d->current, 0), d->Count() - 1);
    d->current = -1;
    d->MoveTo(row, row <= 0, d->Count() == 0);
}
