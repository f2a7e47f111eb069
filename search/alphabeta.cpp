#include "search/alphabeta.h"

#include <algorithm>

#include "core/score.h"
#include "eval/candidates.h"
#include "eval/evaluate.h"
#include "search/threat_answers.h"
#include "search/time_limit.h"

namespace {

constexpr int NODE_DISTANCE = 2;  // candidates within this many squares of a stone
constexpr int NODE_MOVES = 5;     // moves tried, more only while everything tried loses
static_assert(NODE_MOVES <= FIRST_CANDIDATES, "a node's usual moves come in the first list");

struct PlyGuard {
    explicit PlyGuard(SearchContext& ctx) : ctx(ctx) { ctx.ply++; }
    ~PlyGuard() { ctx.ply--; }
    SearchContext& ctx;
};

// Time is up or a stop was asked for: the flag makes every node above return at once, with 0.
Value AbandonSearch(SearchContext& ctx) {
    ctx.stop.store(1, std::memory_order_relaxed);
    return 0;
}

// Where the search keeps lines: the node under way, whose guard has moved the ply on, plays
// `move`, then, when the move's child was a node of its own, that child's line.
void KeepLine(SearchContext& ctx, Square move, bool throughChild) {
    PrincipalLine& line = ctx.lines[ctx.ply - 1];
    if (throughChild)
        line.SetThrough(move, ctx.lines[ctx.ply]);
    else
        line.SetMove(move);
}

// The whole candidate list of a node whose first moves all lose.
int WholeList(SearchContext& ctx, const Position& pos, Player p, MoveLists& lists) {
    return ListCandidates(pos, p, {NODE_DISTANCE}, ctx.hints, lists.moves);
}

// The children of a node one ply above the leaves. A child's value is the window total its stone
// makes; a stone adds its move score, and the moves come ordered by that score, so the values
// fall along the list and the first child decides the node. The rest can neither raise alpha nor
// cut off: they are only counted, with the clock read after each, as the loop over them would.
Value SearchLeafChildren(SearchContext& ctx, const Position& pos, Player p, Value alpha, Value beta,
                         MoveLists& lists, int moves) {
    ctx.stats.nodeCount++;
    Value r;
    {
        EvalTimer timer(ctx.stats);
        r = EvaluateWithStone(pos, ~p, lists.moves[0], p);
    }
    if (SearchTimeUp(ctx)) return AbandonSearch(ctx);
    Value best = BackUpScore(r);
    if (std::max(alpha, best) >= beta) {
        ctx.stats.cutoffCount++;
        return best;
    }
    // A win at the leaves: only a faster one could beat it.
    if (best > SCORE_DECISIVE && FasterWinDepth(best) < 0) return best;
    int visited = std::min(moves, NODE_MOVES);
    // A lost node tries every move; the list was counted only as far as the usual few.
    if (best < -SCORE_DECISIVE) visited = lists.countCut ? WholeList(ctx, pos, p, lists) : moves;
    for (int i = 1; i < visited; i++) {
        ctx.stats.nodeCount++;
        { EvalTimer counted(ctx.stats); }  // an evaluation whose value is known
        if (SearchTimeUp(ctx)) return AbandonSearch(ctx);
    }
    return best;
}

}  // namespace

Value BackUpScore(Value child) {
    Value score = -child;
    if (score > SCORE_DECISIVE) score -= 1;
    if (score < -SCORE_DECISIVE) score += 1;
    return score;
}

Value AlphaBeta(SearchContext& ctx, Position& pos, Player p, int depth, Value alpha, Value beta,
                LastStones last) {
    ctx.stats.nodeCount++;
    if (depth <= 0 || ctx.ply >= MAX_PLY) {
        if (ctx.keepLines) ctx.lines[ctx.ply].Clear();
        EvalTimer timer(ctx.stats);
        return EvaluatePosition(pos, p);
    }
    MoveLists& lists = ctx.plies[ctx.ply];
    PlyGuard guard(ctx);
    Player q = ~p;
    // The position does not change until the node plays a stone, after its last query, so the
    // lines through the last stones are read once for all of them.
    ThreatScope scope = NodeScope(last);
    Asking at{ctx, pos, scope};

    ThreatAnswer answer = AnswerThreats(at, p, lists);
    if (answer.verdict == THREATS_BLOCK) {
        // A forced block costs no depth.
        pos.Place(answer.square, p);
        Value r = AlphaBeta(ctx, pos, q, depth, -beta, -alpha, last.Swapped());
        pos.TakeBack(answer.square);
        if (ctx.keepLines) KeepLine(ctx, answer.square, true);
        return BackUpScore(r);
    }
    if (answer.verdict != THREATS_OPEN) {
        // A five or an open four ends the line; a lost node plays nothing the search weighed.
        if (ctx.keepLines) {
            if (answer.verdict == THREATS_TWO_FIVES)
                ctx.lines[ctx.ply - 1].Clear();
            else
                KeepLine(ctx, answer.square, false);
        }
        return answer.score;
    }

    bool leafChildren = depth == 1;
    int moves = BuildMoveList(at, p, lists,
                              {NODE_DISTANCE, leafChildren ? ListNeed::BEST : ListNeed::FIRST});
    if (moves <= 0) {
        if (ctx.keepLines) ctx.lines[ctx.ply - 1].Clear();
        return moves < 0 ? SCORE_TWO_FOURS : SCORE_NONE;
    }
    if (leafChildren) {
        if (LeafValuesFollowMoveScores(pos)) {
            // The first child decides the node.
            if (ctx.keepLines) KeepLine(ctx, lists.moves[0], false);
            return SearchLeafChildren(ctx, pos, p, alpha, beta, lists, moves);
        }
        // Caro: a five on the board breaks the order the shortcut relies on, so the children are
        // searched as in any node, from the whole list.
        if (lists.fromCandidates) moves = WholeList(ctx, pos, p, lists);
        lists.countCut = false;
    }

    int childDepth = depth - 1;
    Value best = SCORE_NONE;
    for (int i = 0; i < moves && (i < NODE_MOVES || best < -SCORE_DECISIVE); i++) {
        Square move = lists.moves[i];
        Value r;
        if (childDepth <= 0 || ctx.ply >= MAX_PLY) {
            // A leaf child counts itself and evaluates; the stone need not be placed for that.
            ctx.stats.nodeCount++;
            EvalTimer timer(ctx.stats);
            r = EvaluateWithStone(pos, q, move, p);
        } else {
            pos.Place(move, p);
            r = AlphaBeta(ctx, pos, q, childDepth, -beta, -alpha,
                          ChildStones(answer, last.opp, move));
            pos.TakeBack(move);
        }
        if (SearchTimeUp(ctx)) return AbandonSearch(ctx);
        Value s = BackUpScore(r);
        if (ctx.keepLines && s > best) KeepLine(ctx, move, childDepth > 0 && ctx.ply < MAX_PLY);
        alpha = std::max(alpha, s);
        best = std::max(best, s);
        if (alpha >= beta) {
            ctx.stats.cutoffCount++;
            break;
        }
        if (s > SCORE_DECISIVE && FasterWinDepth(s) < childDepth) {
            childDepth = FasterWinDepth(s);
            if (childDepth < 0) break;
        }
        // Every move tried loses: the rest of a list that was cut short.
        if (i + 1 == moves && lists.countCut && best < -SCORE_DECISIVE) {
            moves = WholeList(ctx, pos, p, lists);
            lists.countCut = false;
        }
    }
    return best;
}
