// The plus brain's memory through the real binary: the table follows INFO max_memory and a board
// GUI's hash setting, and the whole process stays within the limit after a search that writes
// all over its table. The classic brain's answers to the GUI's hash commands are gui_test's.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "harness/engine_process.h"

#ifndef KELO_PLUS_BINARY
#error "KELO_PLUS_BINARY must name pbrain-kelo-plus"
#endif

namespace {

int Prompt() { return ScaledMs(3000); }

// The process's resident peak in MiB, from /proc; -1 when it cannot be read.
long PeakMib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long kib = -1;
            status >> kib;
            return kib < 0 ? -1 : kib / 1024;
        }
    return -1;
}

// Sanitizers keep shadow memory of their own beside the engine's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

struct MemoryCase {
    const char* name;
    std::vector<std::string> settings;  // sent after START
    const char* table;                  // what yxshowhashusage reports of it
    long peakAtMost, peakAtLeast;       // MiB, the process's whole resident peak
};

TEST(PlusMemory, TableFollowsTheLimitsAndTheProcessStaysWithin) {
    // Each search visits 600 000 nodes: enough to write on every page of the default table.
    const MemoryCase cases[] = {
        {"default", {}, "128 MB", 256, 64},
        {"max_memory 0: no limit", {"INFO max_memory 0"}, "128 MB", 256, 64},
        {"max_memory 64 MB", {"INFO max_memory 67108864"}, "32 MB", 64, 0},
        {"max_memory 350 MB", {"INFO max_memory 367001600"}, "256 MB", 350, 64},
        {"max_memory 1 MB, below the floor", {"INFO max_memory 1000000"}, "64 KB", 16, 0},
        {"GUI hash 16 MB", {"yxshowinfo", "INFO hash_size 16384"}, "16 MB", 32, 0},
        {"GUI hash 512 MB under max_memory 64 MB",
         {"yxshowinfo", "INFO hash_size 524288", "INFO max_memory 67108864"},
         "32 MB",
         64,
         0},
        {"hash_size outside GUI mode", {"INFO hash_size 16384"}, "128 MB", 256, 64},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineProcess engine(KELO_PLUS_BINARY);
        engine.SendLine("START 15");
        ASSERT_EQ(engine.ReadLine(Prompt()), "OK");
        for (const std::string& line : c.settings) {
            engine.SendLine(line);
            if (line == "yxshowinfo") {
                EXPECT_EQ(engine.ReadLine(Prompt()), "MESSAGE INFO MAX_THREAD_NUM 1");
                EXPECT_EQ(engine.ReadLine(Prompt()), "MESSAGE INFO MAX_HASH_SIZE 20");
            }
        }
        engine.SendLine("INFO timeout_turn 1000000");
        engine.SendLine("INFO max_node 600000");
        engine.Send("BOARD\n7,7,1\n7,8,2\n8,8,1\n6,6,2\n9,9,1\n8,6,2\nDONE\n");
        ASSERT_TRUE(engine.ReadUntil(IsMoveLine, ScaledMs(30000)));
        engine.SendLine("yxshowhashusage");
        std::optional<std::string> usage = engine.ReadLine(Prompt());
        ASSERT_TRUE(usage);
        std::string prefix = std::string("MESSAGE Kelo's table: ") + c.table + ", ";
        EXPECT_EQ(usage->rfind(prefix, 0), 0u) << *usage;
        // The search wrote on it: an empty table would say 0.0%.
        EXPECT_EQ(usage->find(" 0.0% in use"), std::string::npos) << *usage;
        long peak = PeakMib(engine.Pid());
        std::printf("%-45s %s, resident peak %ld MB\n", c.name, usage->c_str(), peak);
        if (!SANITIZED && peak >= 0) {
            EXPECT_LE(peak, c.peakAtMost);
            EXPECT_GE(peak, c.peakAtLeast);
        }
        engine.SendLine("END");
        EXPECT_EQ(engine.WaitExit(Prompt()), 0);
    }
}

// A clear asked between searches empties the table; one asked during a search waits for the
// next, never touching the table the search writes.
TEST(PlusMemory, HashClearEmptiesTheTableBeforeTheNextSearch) {
    EngineProcess engine(KELO_PLUS_BINARY);
    engine.SendLine("START 15");
    ASSERT_EQ(engine.ReadLine(Prompt()), "OK");
    engine.SendLine("INFO timeout_turn 1000000");
    engine.SendLine("INFO max_node 200000");
    engine.Send("BOARD\n7,7,1\n7,8,2\n8,8,1\n6,6,2\nDONE\n");
    ASSERT_TRUE(engine.ReadUntil(IsMoveLine, ScaledMs(30000)));
    engine.SendLine("yxshowhashusage");
    std::optional<std::string> used = engine.ReadLine(Prompt());
    ASSERT_TRUE(used);
    EXPECT_EQ(used->find(" 0.0% in use"), std::string::npos) << *used;
    // The clear happens as the next search starts: a search with no node to spend shows it.
    engine.SendLine("yxhashclear");
    engine.SendLine("INFO max_node 1");
    engine.Send("BOARD\n7,7,1\n7,8,2\n8,8,1\n6,6,2\nDONE\n");
    ASSERT_TRUE(engine.ReadUntil(IsMoveLine, ScaledMs(30000)));
    engine.SendLine("yxshowhashusage");
    EXPECT_EQ(engine.ReadLine(Prompt()), "MESSAGE Kelo's table: 128 MB, 0.0% in use");
    engine.SendLine("END");
    EXPECT_EQ(engine.WaitExit(Prompt()), 0);
}

}  // namespace
