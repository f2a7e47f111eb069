// What a search may spend: the limits of a turn as the match sets them.
#pragma once

#include <atomic>
#include <cstdint>

// A board GUI's unlimited level: a turn of this many milliseconds or more thinks until it is
// stopped, or until the search ends by itself.
constexpr int32_t GUI_UNLIMITED_TURN_MS = 2000000;

// Another thread may change them while a search runs, so each is read afresh where it counts.
struct SearchLimits {
    std::atomic<int32_t> timeoutTurn{10000};
    std::atomic<int32_t> timeLeft{1000000000};
    std::atomic<int32_t> maxNode{0};  // 0 or less: no budget
    // Read by the plus brain alone; the classic search's time is the turn limit and time_left's
    // tenth. -1: never sent; a timeout_match of 0 says the match has no limit.
    std::atomic<int32_t> timeoutMatch{-1};
    std::atomic<int32_t> timeIncrement{0};
    // Bytes the whole process may take (INFO max_memory), 0 for no limit; and a board GUI's hash
    // setting in KiB, -1 while it sent none. They size the plus brain's table.
    std::atomic<int64_t> maxMemory{0};
    std::atomic<int64_t> guiHashKib{-1};
    // Driven by a board GUI: a turn of GUI_UNLIMITED_TURN_MS or more has no time limit.
    std::atomic<bool> guiLevels{false};

    void Reset() {
        timeoutTurn.store(10000, std::memory_order_relaxed);
        timeLeft.store(1000000000, std::memory_order_relaxed);
        maxNode.store(0, std::memory_order_relaxed);
        timeoutMatch.store(-1, std::memory_order_relaxed);
        timeIncrement.store(0, std::memory_order_relaxed);
        maxMemory.store(0, std::memory_order_relaxed);
        guiHashKib.store(-1, std::memory_order_relaxed);
        guiLevels.store(false, std::memory_order_relaxed);
    }
};
