// The plus brain's transposition table: a power of two of entries sized from the memory the
// process may take, changed only between searches.
#pragma once

#include <cstddef>
#include <cstdint>

enum Bound : uint8_t { BOUND_NONE, BOUND_UPPER, BOUND_LOWER, BOUND_EXACT };

struct Entry {
    uint64_t key;
    int32_t value;
    int16_t move;
    int8_t depth;
    uint8_t bound;
};

constexpr size_t MIB = size_t(1) << 20;
// The process without its table (about 5 MB resident after a search) with room to spare: a
// memory limit pays for this first.
constexpr size_t PLUS_BASE_BYTES = 10 * MIB;
// The smallest table, kept in the program's own memory: below it a limit cannot be met anyway.
constexpr size_t PLUS_TABLE_MIN_BYTES = size_t(1) << 16;
// Without a limit: the whole process stays under 256 MB.
constexpr size_t PLUS_TABLE_DEFAULT_BYTES = 128 * MIB;
// The largest table a limit or a GUI may ask for; a 32-bit process has no room for 4 GB.
constexpr size_t PLUS_TABLE_MAX_BYTES = size_t(1) << (sizeof(size_t) > 4 ? 32 : 30);

// The table's size in bytes for a memory limit of the whole process (0: none, the default then)
// and a board GUI's hash setting in KiB (-1: none sent): the largest power of two of entries
// within both, between the smallest and the largest table.
size_t PlusTableBytes(int64_t maxMemory, int64_t guiHashKib);

class PlusTable {
public:
    // `allocate` returns zeroed memory or nullptr, as calloc does; tests give one that fails.
    using Allocate = void* (*)(size_t count, size_t size);
    explicit PlusTable(Allocate allocate = nullptr);
    ~PlusTable();
    PlusTable(const PlusTable&) = delete;
    PlusTable& operator=(const PlusTable&) = delete;

    Entry& Slot(uint64_t key) { return entries[key & mask]; }
    size_t Bytes() const { return (mask + 1) * sizeof(Entry); }

    // Takes a table of `bytes` (a power of two of entries at most), emptied; the old one is let
    // go first, so that a process at its limit can take the new one. When that much cannot be
    // had, the largest half, quarter, ... that can, down to the smallest table. Not while a
    // search reads it.
    void Resize(size_t bytes);
    // Every entry emptied.
    void Clear();
    // Per mille of the entries in use, counted over the first 65536.
    int UsagePerMille() const;

private:
    Allocate allocate;
    Entry* entries;
    size_t mask;
    bool owned = false;
};

// The plus brain's table, taken at its first search.
PlusTable& PlusEngineTable();

// Empties the table at the start of the next search: from any thread, also while one runs.
void RequestPlusTableClear();
// The plus search's start: the table sized for the limits and emptied if asked.
PlusTable& PrepareTable(int64_t maxMemory, int64_t guiHashKib);
