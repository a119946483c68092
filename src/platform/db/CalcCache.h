#pragma once
// Calculated values of recently shown records, computed again when asked after they left:
// a slot per record number modulo the size, so a long pass keeps no more than a grid's page.
#include <QStringList>
#include <vector>

class CalcCache final {
public:
    struct Slot {
        int record = -1;
        QStringList values;
    };

    Slot& SlotOf(int record) { return slots_[std::size_t(record) % Slots]; }
    void Forget(int record) {
        Slot& slot = SlotOf(record);
        if (slot.record == record)
            slot.record = -1;
    }
    void Clear() {
        for (Slot& slot : slots_)
            slot = Slot();
    }

private:
    static constexpr std::size_t Slots = 512;
    std::vector<Slot> slots_ = std::vector<Slot>(Slots);
};
