#include "db/FieldList.h"

namespace {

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

}  // namespace

int FieldList::FoldedIndexOf(const QString& name) const {
    const std::size_t key = FoldedKey(name);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fieldKeys_[i] == key
            && (fields_[i]->FieldName() == name || fields_[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0))
            return int(i);
    return -1;
}

TField& FieldList::Append(std::unique_ptr<TField> field) {
    fieldKeys_.push_back(FoldedKey(field->FieldName()));
    fields_.push_back(std::move(field));
    if (exactSlots_.size() < fields_.size() * 2) {
        exactSlots_.assign(std::max<std::size_t>(8, std::bit_ceil(fields_.size() * 2)), -1);
        for (std::size_t i = 0; i < fields_.size(); ++i)
            AddExactSlot(i);
    } else {
        AddExactSlot(fields_.size() - 1);
    }
    return *fields_.back();
}

void FieldList::AddExactSlot(std::size_t field) {
    const QString& name = fields_[field]->FieldName();
    if (FoldedIndexOf(name) != int(field))
        return;
    const std::size_t mask = exactSlots_.size() - 1;
    std::size_t slot = ExactKey(name) & mask;
    while (exactSlots_[slot] >= 0)
        slot = (slot + 1) & mask;
    exactSlots_[slot] = int(field);
}

void FieldList::Clear() {
    nameMemo_ = {};
    fields_.clear();
    fieldKeys_.clear();
    exactSlots_.clear();
}
