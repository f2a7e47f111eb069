#include "search/alphabeta.h"

#include <algorithm>

#include "core/match.h"
#include "core/score.h"
#include "core/stats.h"
#include "eval/candidates.h"
#include "eval/evaluate.h"
#include "position/tracked_board.h"
#include "search/threat_answers.h"
#include "search/time_limit.h"

namespace {

constexpr int MAX_PLY = SQUARE_COUNT + 8;
constexpr int NODE_DISTANCE = 2;  // candidates within this many squares of a stone
constexpr int NODE_MOVES = 5;     // moves tried, more only while everything tried loses
static_assert(NODE_MOVES <= FIRST_CANDIDATES, "a node's usual moves come in the first list");

MoveLists nodeLists[MAX_PLY];
int currentPly = 0;

struct PlyGuard {
    PlyGuard() { currentPly++; }
    ~PlyGuard() { currentPly--; }
};

// Time is up or a stop was asked for: the flag makes every node above return at once, with 0.
int32_t AbandonSearch() {
    StopFlag.store(1, std::memory_order_relaxed);
    return 0;
}

// The children of a node one ply above the leaves. A child's value is the window total its stone
// makes; a stone adds its move score, and the moves come ordered by that score, so the values
// fall along the list and the first child decides the node. The rest can neither raise alpha nor
// cut off: they are only counted, with the clock read after each, as the loop over them would.
int32_t SearchLeafChildren(int p, int32_t alpha, int32_t beta, MoveLists& lists, int moves) {
    SearchStats.nodeCount++;
    int32_t r = EvaluateWithStone(OtherPlayer(p), lists.moves[0], p);
    if (SearchTimeUp()) return AbandonSearch();
    int32_t best = BackUpScore(r);
    if (std::max(alpha, best) >= beta) {
        SearchStats.cutoffCount++;
        return best;
    }
    // A win at the leaves: only a faster one could beat it.
    if (best > SCORE_DECISIVE && FasterWinDepth(best) < 0) return best;
    int visited = std::min(moves, NODE_MOVES);
    // A lost node tries every move; the list was counted only as far as the usual few.
    if (best < -SCORE_DECISIVE)
        visited = lists.countCut ? ListCandidates(lists.moves, p, NODE_DISTANCE) : moves;
    for (int i = 1; i < visited; i++) {
        SearchStats.nodeCount++;
        CountEvaluation();
        if (SearchTimeUp()) return AbandonSearch();
    }
    return best;
}

}  // namespace

int32_t BackUpScore(int32_t child) {
    int32_t score = -child;
    if (score > SCORE_DECISIVE) score -= 1;
    if (score < -SCORE_DECISIVE) score += 1;
    return score;
}

int32_t AlphaBeta(int p, int depth, int32_t alpha, int32_t beta, Square own, Square opp) {
    SearchStats.nodeCount++;
    TrustedBoard trusted;  // tracks a board written by the caller, once per search
    if (depth <= 0 || currentPly >= MAX_PLY) return EvaluatePosition(p);
    MoveLists& lists = nodeLists[currentPly];
    PlyGuard guard;
    int q = OtherPlayer(p);
    // The board does not change until the node plays a stone, after its last query, so the lines
    // through the last stones are read once for all of them.
    ThreatScope scope = NodeScope(own, opp);

    ThreatAnswer answer = AnswerThreats(p, scope, lists);
    if (answer.verdict == THREATS_BLOCK) {
        // A forced block costs no depth.
        PlaceStone(answer.square, p);
        int32_t r = AlphaBeta(q, depth, -beta, -alpha, opp, own);
        TakeBack(answer.square);
        return BackUpScore(r);
    }
    if (answer.verdict != THREATS_OPEN) return answer.score;

    bool leafChildren = depth == 1;
    int moves = BuildMoveList(p, scope, lists, NODE_DISTANCE,
                              leafChildren ? ListNeed::BEST : ListNeed::FIRST);
    if (moves < 0) return SCORE_TWO_FOURS;
    if (moves == 0) return SCORE_NONE;
    if (leafChildren) {
        if (LeafValuesFollowMoveScores()) return SearchLeafChildren(p, alpha, beta, lists, moves);
        // Caro: a five on the board breaks the order the shortcut relies on, so the children are
        // searched as in any node, from the whole list.
        if (lists.fromCandidates) moves = ListCandidates(lists.moves, p, NODE_DISTANCE);
        lists.countCut = false;
    }

    int childDepth = depth - 1;
    int32_t best = SCORE_NONE;
    for (int i = 0; i < moves && (i < NODE_MOVES || best < -SCORE_DECISIVE); i++) {
        Square move = lists.moves[i];
        int32_t r;
        if (childDepth <= 0 || currentPly >= MAX_PLY) {
            // A leaf child counts itself and evaluates; the stone need not be placed for that.
            SearchStats.nodeCount++;
            r = EvaluateWithStone(q, move, p);
        } else {
            PlaceStone(move, p);
            r = AlphaBeta(q, childDepth, -beta, -alpha, opp, move);
            TakeBack(move);
        }
        if (SearchTimeUp()) return AbandonSearch();
        int32_t s = BackUpScore(r);
        alpha = std::max(alpha, s);
        best = std::max(best, s);
        if (alpha >= beta) {
            SearchStats.cutoffCount++;
            break;
        }
        if (s > SCORE_DECISIVE && FasterWinDepth(s) < childDepth) {
            childDepth = FasterWinDepth(s);
            if (childDepth < 0) break;
        }
        // Every move tried loses: the rest of a list that was cut short.
        if (i + 1 == moves && lists.countCut && best < -SCORE_DECISIVE) {
            moves = ListCandidates(lists.moves, p, NODE_DISTANCE);
            lists.countCut = false;
        }
    }
    return best;
}
