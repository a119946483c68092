#pragma once
// A dataset's fields in order, found by name ignoring case.
#include "db/TField.h"

#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class FieldList final {
public:
    std::size_t Size() const { return fields_.size(); }
    TField& At(std::size_t index) const { return *fields_[index]; }
    const std::vector<std::unique_ptr<TField>>& All() const { return fields_; }

    // The index of the first field of that name ignoring case, -1 when there is none.
    int IndexOf(const QString& name) const {
        NameMemo& memo = nameMemo_[(reinterpret_cast<std::uintptr_t>(name.constData()) * 0x9E3779B97F4A7C15ull)
                                   >> (64 - std::countr_zero(NameMemos))];
        if (memo.name == name.constData() && memo.field >= 0
            && SameName(fields_[std::size_t(memo.field)]->FieldName(), name))
            return memo.field;
        if (!exactSlots_.empty()) {
            const std::size_t mask = exactSlots_.size() - 1;
            for (std::size_t slot = ExactKey(name) & mask; exactSlots_[slot] >= 0; slot = (slot + 1) & mask)
                if (SameName(fields_[std::size_t(exactSlots_[slot])]->FieldName(), name)) {
                    memo = {name.constData(), exactSlots_[slot]};
                    return exactSlots_[slot];
                }
        }
        return FoldedIndexOf(name);
    }

    TField& Append(std::unique_ptr<TField> field);
    void Clear();

private:
    // A hash of a field name as it is spelled: handlers name their fields as they were defined,
    // so nearly every lookup is found by this alone.
    static std::size_t ExactKey(QStringView name) {
        std::size_t key = 14695981039346656037ull;
        for (const QChar c : name)
            key = (key ^ c.unicode()) * 1099511628211ull;
        return key;
    }
    static bool SameName(const QString& a, const QString& b) {
        return a.size() == b.size()
               && std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0;
    }
    int FoldedIndexOf(const QString& name) const;
    void AddExactSlot(std::size_t field);

    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<std::size_t> fieldKeys_;  // by field: FoldedKey of its name
    // Open addressing by ExactKey, -1 for a free slot: each field whose name no earlier field
    // has (ignoring case), so a hit is the field the case-insensitive search finds first.
    std::vector<int> exactSlots_;
    // The field a recent lookup of the same string found: a handler's literal names come back
    // with the same characters at the same address. The slot is picked by the address; a hit
    // still compares the name, so a reused address never finds the wrong field.
    struct NameMemo {
        const QChar* name = nullptr;
        int field = -1;
    };
    static constexpr std::size_t NameMemos = 32;
    mutable std::array<NameMemo, NameMemos> nameMemo_{};
};
