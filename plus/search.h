// The plus brain's search: whole-board answers to fives and winning threats, a search for a win
// by continuous fours, then iterative deepening of a principal-variation search with a
// transposition table, within the context's limits.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/score.h"
#include "core/square.h"
#include "plus/values.h"
#include "position/position.h"
#include "search/context.h"

// What the plus search may leave out, for measuring what each part is worth. All on by default.
struct PlusOptions {
    bool table = true;       // the transposition table
    bool rootVcf = true;     // continuous fours at the root, for the side to move
    bool leafVcf = false;    // and at the horizon
    bool defences = false;   // only the answers to the other side's winning threats
    bool reductions = true;  // late moves searched a ply shallower first
    int widthBase = 6;       // quiet moves searched at a node: widthBase + widthPerPly * depth
    int widthPerPly = 4;
    bool threatExtensions = true;  // threats and the answers to them searched past the depth
    int extensionPlies = 6;        // how far past twice the depth
    int leafFours = 6;
    int defenceFours = 8;      // the fours a defender's escape by fours may play
    int rootThreats = 6;       // the threats a root VCT may play
    int leafThreats = 0;       // and one at the horizon
    int refutationMoves = 30;  // root moves tried against the other side's threats
    int64_t phaseNodes =
        2000000;  // nodes a root threat search may spend     // the fours a horizon VCF may play
    // Per cent: the side to move's square values against the other's.
    int ownShare = DefaultPlusValues().ownShare;
    int threatBonus = 0;    // the side to move's winning threat combinations, in the evaluation
    int targetShare = 60;   // per cent of the hard limit a turn aims at
    bool killers = true;    // two quiet moves a ply that cut off, tried after the table's
    bool counters = false;  // and the quiet move that last cut off after the other's move
    int historyShare = 64;  // a move's rank gains its history divided by this; 0: none
    int lmr = 0;       // 0: late moves a ply or two shallower; else ln(depth)·ln(rank)·lmr/100
    int lmrDepth = 3;  // those from this depth
    int lmrFrom = 3;   // and this rank
    bool evenReductions = false;   // by two plies: the horizon's side to move stays the same
    int staticCut = 0;             // a node without threats this far above beta a ply is cut
    int staticPlies = 2;           // up to this depth
    bool quickWin = false;         // a four-three or double three against no four wins, at any node
    bool extendFourThree = false;  // the horizon also answers the other side's four-three
    bool extendThreeThree = false;  // and its double three
    int aspiration = 0;  // the root's window, this wide either side of the value two plies back
};

// Read once from KELO_PLUS_OPTIONS (words "notable", "norootvcf", "leafvcf", "defences",
// "noextensions", "noreductions", "nokillers", "counters", "evenred", "quickwin", "ext43", "ext33",
// "width=B,P", "lmr=N", "scut=N", "aspiration=N", "hist=N", ...): a knob for strength
// measurements, not for play.
const PlusOptions& PlusSettings();
// Replaces them, for tools that measure with settings of their own.
void SetPlusSettings(const PlusOptions& options);

// Chooses the square of `side`, to move, into `move` and returns its value for that side; `move`
// is left alone when there is no empty square. The position's rule and renju black hold; the
// position is left as found. Deepens one ply at a time up to maxDepth plies, within the context's
// limits and stop flag, telling its reporter; the context keeps the statistics.
Value PlusSearchRoot(SearchContext& ctx, Position& pos, Player side, Square& move,
                     int maxDepth = MAX_SEARCH_DEPTH);

// Empties the transposition table: the next search starts as in a fresh process.
void PlusClearTable();

// Whether `side`, to move, wins by continuous fours within `fours` of its moves (the first into
// `first`), with at most `nodes` nodes. For tests and the tactics figures.
bool PlusFindVcf(Position& pos, Player side, int fours, int64_t nodes, Square& first);
