// What the bench uses of the engine. tools/compare_baseline.sh builds the bench against older
// commits too: before the engine's folders stood on floors, the ground lived in protocol/ and
// search/, and squares travelled as x and y. For such a commit the few calls the bench makes are
// given the square forms here.
#pragma once

#if __has_include("core/square.h")
#include "core/match.h"
#include "core/output.h"
#include "core/stats.h"
#include "protocol/command.h"
#include "search/root.h"
#else
#include <cstdint>

#include "protocol/command.h"
#include "protocol/match.h"
#include "search/root.h"
#include "search/stats.h"

struct Square {
    int32_t x, y;
};

constexpr Square NO_SQUARE = {-1, -1};

inline bool OnBoard(Square s) { return OnBoard(s.x, s.y); }

inline int32_t SearchRoot(Square& move, int maxDepth) {
    return SearchRoot(move.x, move.y, maxDepth);
}
#endif
