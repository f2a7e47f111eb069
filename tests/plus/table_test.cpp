// The plus brain's table: its size under a memory limit and a board GUI's setting, and a table
// that cannot be had leaving a smaller one, never none.
#include "plus/table.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// In these cases -1 means the GUI set nothing, while 0 is a real setting that asks for the
// smallest table. When both limits are given the smaller result wins, and sizes round down to a
// power of two: 350 MB less the base gives 256 MiB.
TEST(PlusTable, SizeFollowsTheLimits) {
    struct {
        const char* name;
        int64_t maxMemory, guiHashKib;
        size_t bytes;
    } cases[] = {
        {"nothing given", 0, -1, 128 * MIB},
        {"a negative limit is none", -5, -1, 128 * MIB},
        {"64 MB: what is left after the base, halved to a power of two", 64 * int64_t(MIB), -1,
         32 * MIB},
        {"exactly base and 32 MB", int64_t(PLUS_BASE_BYTES + 32 * MIB), -1, 32 * MIB},
        {"a byte short of it", int64_t(PLUS_BASE_BYTES + 32 * MIB) - 1, -1, 16 * MIB},
        {"350 MB", 350 * int64_t(MIB), -1, 256 * MIB},
        {"a limit below the base: the smallest table", 1000000, -1, PLUS_TABLE_MIN_BYTES},
        {"64 GB: the largest", int64_t(64) << 30, -1, PLUS_TABLE_MAX_BYTES},
        {"the GUI's 2^14 KiB", 0, 16384, 16 * MIB},
        {"the GUI's slider at 0", 0, 0, PLUS_TABLE_MIN_BYTES},
        {"the GUI's 512 MB over the default", 0, 524288, 512 * MIB},
        {"the GUI's 512 MB under a 64 MB limit", 64 * int64_t(MIB), 524288, 32 * MIB},
        {"the GUI's 16 MB under a 350 MB limit", 350 * int64_t(MIB), 16384, 16 * MIB},
        {"a huge GUI setting", 0, INT64_MAX, PLUS_TABLE_MAX_BYTES},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlusTableBytes(c.maxMemory, c.guiHashKib), c.bytes) << c.name;
}

// Refuses anything over 4 MB, as a system at its limit would.
void* SmallOnly(size_t count, size_t size) {
    // Exactly 4 MiB is still granted, which is why the test below expects that size.
    return count * size > 4 * MIB ? nullptr : std::calloc(count, size);
}
void* Nothing(size_t, size_t) { return nullptr; }

TEST(PlusTable, AFailedAllocationLeavesASmallerTable) {
    PlusTable table(SmallOnly);
    table.Resize(128 * MIB);
    EXPECT_EQ(table.Bytes(), 4 * MIB);
    table.Slot(12345) = {12345, 7, 3, 2, BOUND_EXACT};
    EXPECT_EQ(table.Slot(12345).value, 7);
    // Shrinking must also drop the old entries.
    table.Resize(1 * MIB);
    EXPECT_EQ(table.Bytes(), 1 * MIB);
    EXPECT_EQ(table.Slot(12345).key, 0u) << "a new table starts empty";

    PlusTable none(Nothing);
    // The slot is usable before any Resize, although this allocator has never granted memory.
    none.Slot(99) = {99, 1, 1, 1, BOUND_LOWER};
    none.Resize(64 * MIB);
    EXPECT_EQ(none.Bytes(), PLUS_TABLE_MIN_BYTES);
    EXPECT_EQ(none.Slot(99).key, 0u) << "the smallest table, emptied";
    EXPECT_EQ(none.UsagePerMille(), 0);
}

TEST(PlusTable, KeysFindTheirSlotAndClearEmptiesThem) {
    PlusTable table;
    table.Resize(1 * MIB);
    size_t entries = table.Bytes() / sizeof(Entry);
    // Keys start at 1 because a key of 0 marks an empty slot.
    for (uint64_t key = 1; key <= 1000; key++) table.Slot(key) = {key, 10, 1, 1, BOUND_UPPER};
    // Keys that differ above the table's bits share the slot.
    EXPECT_EQ(&table.Slot(5 + entries), &table.Slot(5));
    // The low bits choose the slot: with 65536 entries, 5 and 65541 coincide but 6 does not. Slot
    // does not compare keys, so a caller has to check the stored key itself.
    EXPECT_NE(&table.Slot(6), &table.Slot(5));
    // Integer division makes this 15: a thousand filled slots out of 65536.
    EXPECT_EQ(table.UsagePerMille(), 1000 * 1000 / 65536);
    table.Clear();
    EXPECT_EQ(table.Slot(5).key, 0u);
    EXPECT_EQ(table.UsagePerMille(), 0);
}

}  // namespace
