// Lists inside structs: a write past one lands in its neighbour, where no sanitizer looks. A
// GuardedList is followed by canary words, which such a write changes.
#pragma once

#include <algorithm>
#include <cstdint>

template <typename List>
struct GuardedList {
    List list;
    int32_t canary[128];  // as large as eight threat records
    GuardedList() { std::fill(std::begin(canary), std::end(canary), CANARY); }
    bool Intact() const {
        return std::all_of(std::begin(canary), std::end(canary),
                           [](int32_t word) { return word == CANARY; });
    }

    static constexpr int32_t CANARY = 0x6b656c6f;
};
