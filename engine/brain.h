// Which brain chooses the engine's moves in a turn: the classic search (pbrain-kelo) or the plus
// brain (pbrain-kelo-plus). Chosen once, before the command loop starts; the analyses and the
// swap2 answers use the classic search under both.
#pragma once

#include <cstddef>

#include "core/player.h"
#include "core/score.h"
#include "core/square.h"
#include "position/position.h"
#include "search/context.h"

enum class Brain { CLASSIC, PLUS };

void SelectBrain(Brain brain);
Brain SelectedBrain();

// The selected brain's move for `side`, to move, as SearchRoot gives it.
Value BrainMove(SearchContext& ctx, Position& pos, Player side, Square& move, int maxDepth);

// The plus brain's table, for a board GUI's hash commands. Whether the selected brain keeps one;
// the size it takes at the next search under `limits`, in bytes; per mille of it in use, read
// only while no search runs; and a clear before the next search, asked from any thread.
bool BrainKeepsTable();
size_t BrainTableBytes(const SearchLimits& limits);
int BrainTableUsagePerMille();
void ClearBrainTable();
