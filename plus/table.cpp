#include "plus/table.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t MIN_ENTRIES = PLUS_TABLE_MIN_BYTES / sizeof(Entry);

// The smallest table lives here, so that no failed allocation leaves the search without one.
Entry fallback[MIN_ENTRIES];

size_t FloorPowerOfTwo(size_t n) {
    size_t p = 1;
    while (p <= n / 2) p *= 2;
    return p;
}

std::atomic<bool> clearAsked{false};

// Entries read for the usage: 1 MB of the table, enough to tell a few per mille.
constexpr size_t USAGE_SAMPLE = size_t(1) << 16;

}  // namespace

size_t PlusTableBytes(int64_t maxMemory, int64_t guiHashKib) {
    // A limit or a GUI's setting replaces the default; with both, the smaller holds.
    int64_t bytes = PLUS_TABLE_DEFAULT_BYTES;
    if (guiHashKib >= 0) bytes = guiHashKib > INT64_MAX / 1024 ? INT64_MAX : guiHashKib * 1024;
    if (maxMemory > 0) {
        int64_t within = maxMemory - int64_t(PLUS_BASE_BYTES);
        bytes = guiHashKib >= 0 ? std::min(bytes, within) : within;
    }
    bytes = std::clamp<int64_t>(bytes, PLUS_TABLE_MIN_BYTES, PLUS_TABLE_MAX_BYTES);
    return FloorPowerOfTwo(size_t(bytes) / sizeof(Entry)) * sizeof(Entry);
}

PlusTable::PlusTable(Allocate allocate)
    : allocate(allocate ? allocate : std::calloc), entries(fallback), mask(MIN_ENTRIES - 1) {}

PlusTable::~PlusTable() {
    if (owned) std::free(entries);
}

void PlusTable::Resize(size_t bytes) {
    size_t count = FloorPowerOfTwo(std::max(bytes, PLUS_TABLE_MIN_BYTES) / sizeof(Entry));
    if (count == mask + 1) return;
    if (owned) std::free(entries);
    entries = fallback;
    mask = MIN_ENTRIES - 1;
    owned = false;
    // Zeroed pages come from the system as the search first writes them: no time spent here.
    for (; count > MIN_ENTRIES; count /= 2)
        if (void* memory = allocate(count, sizeof(Entry))) {
            entries = static_cast<Entry*>(memory);
            mask = count - 1;
            owned = true;
            return;
        }
    Clear();
}

void PlusTable::Clear() { std::memset(static_cast<void*>(entries), 0, Bytes()); }

int PlusTable::UsagePerMille() const {
    size_t sample = std::min<size_t>(mask + 1, USAGE_SAMPLE), used = 0;
    for (size_t i = 0; i < sample; i++) used += entries[i].key != 0 || entries[i].bound != 0;
    return int(used * 1000 / sample);
}

PlusTable& PlusEngineTable() {
    static PlusTable table;
    return table;
}

void RequestPlusTableClear() { clearAsked.store(true); }

PlusTable& PrepareTable(int64_t maxMemory, int64_t guiHashKib) {
    PlusTable& table = PlusEngineTable();
    size_t before = table.Bytes();
    table.Resize(PlusTableBytes(maxMemory, guiHashKib));
    // A fresh allocation is empty already.
    if (clearAsked.exchange(false) && table.Bytes() == before) table.Clear();
    return table;
}
