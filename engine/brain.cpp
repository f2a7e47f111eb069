/*
 * One process-wide choice sends a root search to SearchRoot or PlusSearchRoot with the same
 * arguments. The size, usage and clear functions reach the plus table under either brain;
 * BrainKeepsTable alone depends on the choice.
 */
#include "engine/brain.h"

#include "plus/search.h"
#include "plus/table.h"
#include "search/root.h"

namespace {
// A plain variable without a lock: it must be set before another thread reads it.
Brain selected = Brain::CLASSIC;
}

void SelectBrain(Brain brain) { selected = brain; }
Brain SelectedBrain() { return selected; }

Value BrainMove(SearchContext& ctx, Position& pos, Player side, Square& move, int maxDepth) {
    if (selected == Brain::PLUS) return PlusSearchRoot(ctx, pos, side, move, maxDepth);
    return SearchRoot(ctx, pos, side, move, maxDepth);
}

bool BrainKeepsTable() { return selected == Brain::PLUS; }

size_t BrainTableBytes(const SearchLimits& limits) {
    return PlusTableBytes(limits.maxMemory.load(std::memory_order_relaxed),
                          limits.guiHashKib.load(std::memory_order_relaxed));
}

int BrainTableUsagePerMille() { return PlusEngineTable().UsagePerMille(); }

void ClearBrainTable() { RequestPlusTableClear(); }
