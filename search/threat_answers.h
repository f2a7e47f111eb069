// The threat checks that open every search node and the root: a five to complete or to block, an
// open four to make, and the moves that answer the opponent's open-four threats. Every threat
// query and candidate list of a search is asked here, and counted in its statistics.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/score.h"
#include "core/square.h"
#include "eval/candidates.h"
#include "position/position.h"
#include "search/context.h"
#include "threats/finder.h"

// The last stone of the player to move (own) and of the other side (opp); NO_SQUARE where there
// is none to look at. `quietRule`: when not NOT_QUIET, the parent asked for the mover's fives
// through `own` (or on the whole board, where `own` is none) under that rule and found none
// before it played `opp`, which cannot make one under that rule: the node's own five query would
// find nothing. One word, written and read whole: stores of its parts would stall the read.
constexpr int64_t NOT_QUIET = -1;

struct LastStones {
    Square own;
    Square opp;
    int64_t quietRule = NOT_QUIET;
    LastStones Swapped() const { return {opp, own}; }
};

// Where the queries look: the lines through each side's last stone (read once and shared by all
// the queries of the node), or the whole board at the root, where each query counts once. A node
// without a last stone scans the whole board too, but counts the query twice, as an anchored
// query that fell back to the board.
struct ThreatScope {
    bool wholeBoard;
    LastStones last;
    AnchorLines ownLines, oppLines;
    // At the root of an analysis: squares the player may not play (bit y of entry x). A forced
    // answer on one of them is passed over, as if it were not there.
    const uint32_t* excluded = nullptr;
};

ThreatScope WholeBoardScope(const uint32_t* excluded = nullptr);
ThreatScope NodeScope(LastStones last);

enum ThreatVerdict {
    THREATS_OPEN,       // nothing forced: search the move list
    THREATS_FIVE,       // the player completes five on the square
    THREATS_BLOCK,      // the opponent's five must be blocked on the square
    THREATS_TWO_FIVES,  // the opponent's fives have no common block the player may play: lost
    THREATS_OPEN_FOUR,  // the player makes an open four on the square, or a four black may not
                        // block
};

struct ThreatAnswer {
    ThreatVerdict verdict;
    Square square;  // the square to play; with THREATS_TWO_FIVES one of the blocks
    Value score;    // the decided score, or 0 for a block
    // THREATS_OPEN with the opponent's fives asked for and none found: the rule they were asked
    // under, which the children the node plays may count on (LastStones::quietRule); else
    // NOT_QUIET.
    int64_t quietRule = NOT_QUIET;
};

// What a child of a node told `answer` is told of the position its parent leaves, after the
// parent's stone on `move`.
inline LastStones ChildStones(const ThreatAnswer& answer, Square own, Square move) {
    return {own, move, answer.quietRule};
}

// Where a node or the root asks: its search, the position and the scope of its queries.
struct Asking {
    SearchContext& ctx;
    Position& pos;
    ThreatScope& scope;
};

// Asks, in this order, for player p's fives, the opponent's fives and p's open fours, and stops at
// the first that decides the move. The position is left as found.
ThreatAnswer AnswerThreats(Asking& at, Player p, MoveLists& lists);

// The moves p searches, best first, into lists.moves: against the opponent's open-four threats
// p's own five-threat moves and the squares that answer them, otherwise the candidates `request`
// asks for. Returns the count, or -1 when the threats have no answer p may play and p has no
// threat of its own: lost, with lists.threats.records[0] naming a square that answers one of
// them. When the candidates were counted only as far as a node usually needs, lists.countCut says
// so, and ListCandidates gives the whole list.
int BuildMoveList(Asking& at, Player p, MoveLists& lists, ListRequest request);

// One threat query in the scope, counted: `own` asks through the last stone of the player to
// move, else through the other side's.
int AskThreats(Asking& at, Threats what, Player player, ThreatList& list, bool own);
