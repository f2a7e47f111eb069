#include "engine/analysis.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/match.h"
#include "core/output.h"
#include "core/score.h"
#include "engine/answer.h"
#include "engine/time_share.h"
#include "eval/candidates.h"
#include "position/forbidden.h"
#include "search/root.h"
#include "threats/finder.h"

namespace {

// Balancing moves are looked for near the stones, as the swap2 pairs are.
constexpr int BALANCE_DISTANCE = 2;
constexpr int BALANCE_TWO_FIRSTS = 5;
constexpr int BALANCE_TWO_REPLIES = 5;

bool CompletesFive(const Position& pos, Player p, Square s) {
    ThreatList list;
    int count = 0;
    FindThreats(pos, {Threats::FIVES, p, s}, list, count);
    for (int i = 0; i < count; i++)
        if (list.records[i].gain == s) return true;
    return false;
}

bool MayPlay(const SearchContext& ctx, const Position& pos, Square s) {
    return pos.OnBoard(s) && pos.IsEmpty(s) && !IsExcludedIn(ctx.excluded, s) &&
           !ForbiddenFor(pos, Player::ENGINE, s);
}

// The square nearest the centre the engine may play and no analysis left out; false when none.
bool NearestAllowed(const SearchContext& ctx, const Position& pos, Square& nearest) {
    return NearestToCentre(pos, nearest, [&](Square s) { return MayPlay(ctx, pos, s); });
}

// The value of the game's position for `side`, to move, and its best square.
Value SearchValue(SearchContext& ctx, Game& game, Player side, Square& move) {
    move = NO_SQUARE;
    game.PrepareSearch(side);
    Value value = SearchRoot(ctx, game.Board(), side, move, SearchDepth());
    // A lone candidate is played unscored: the sides count as even.
    return value == SCORE_NONE ? 0 : value;
}

// The value for the engine's side of its move on s, searched from the side that answers it.
Value MoveValue(SearchContext& ctx, Game& game, Square s) {
    Position& pos = game.Board();
    if (CompletesFive(pos, Player::ENGINE, s)) return SCORE_FIVE_NOW;
    pos.Place(s, Player::ENGINE);
    Square reply;
    Value value = -SearchValue(ctx, game, Player::OPPONENT, reply);
    pos.TakeBack(s);
    return value;
}

int64_t Gap(Value value, int target) { return std::llabs(int64_t(value) - target); }

// Of n choices, the one whose value lies nearest the target, the first among equals, weighed as
// far as the turn's time allows: valueOf(i) searches choice i, report(i, value) tells its value.
// The first choice when none was weighed.
template <typename ValueOf, typename Report>
int NearestToTarget(SearchContext& ctx, int n, int target, ValueOf valueOf, Report report) {
    TimeShare time(ctx);
    time.Plan(n);
    int best = 0;
    int64_t bestGap = -1;
    for (int i = 0; i < n && time.Next(); i++) {
        Value value = valueOf(i);
        time.Done();
        report(i, value);
        if (bestGap < 0 || Gap(value, target) < bestGap) {
            bestGap = Gap(value, target);
            best = i;
        }
    }
    return best;
}

int Candidates(SearchContext& ctx, Position& board, Player p, Square* out) {
    CandidateTimer timer(ctx.stats);
    return ListCandidates(board, p, {BALANCE_DISTANCE}, ctx.hints, out);
}

}  // namespace

void AnswerBestMoves(SearchContext& ctx, Game& game, int count) {
    const Position& board = game.Board();
    Square best = NO_SQUARE;
    {
        TimeShare time(ctx);
        time.Plan(count);
        for (int i = 0; i < count && time.Next(); i++) {
            ctx.anyExcluded = i > 0;
            Square move = NO_SQUARE;
            Value value = SearchValue(ctx, game, Player::ENGINE, move);
            int depth = ctx.depthReached;
            time.Done();
            bool searched = value != SCORE_NONE && MayPlay(ctx, board, move);
            if (!searched) {
                // Nothing the search weighed is left: the nearest square, valued on its own.
                if (!MayPlay(ctx, board, move) && !NearestAllowed(ctx, board, move)) break;
                time.Plan(1);
                if (time.Next()) {
                    value = MoveValue(ctx, game, move);
                    depth = ctx.depthReached;
                    time.Done();
                } else {
                    value = 0;
                    depth = 0;
                }
            }
            WriteLine("MESSAGE nbest %d: %d,%d value %d depth %d", i + 1, move.x, move.y, value,
                      depth);
            if (i == 0) best = move;
            ctx.excluded[move.x] |= 1u << move.y;
        }
        ctx.anyExcluded = false;
        for (uint32_t& column : ctx.excluded) column = 0;
    }
    if (best == NO_SQUARE) {
        WriteLine("ERROR no square to play");
        return;
    }
    PlayAnswer(game, best);
}

void AnswerBalanceOne(SearchContext& ctx, Game& game, int target) {
    Position& board = game.Board();
    game.PrepareSearch(Player::ENGINE);
    Square moves[CANDIDATE_COUNT];
    int n = Candidates(ctx, board, Player::ENGINE, moves);
    if (n == 0 && NearestAllowed(ctx, board, moves[0])) n = 1;
    if (n == 0) {
        WriteLine("ERROR no square to play");
        return;
    }
    auto valueOf = [&](int i) { return MoveValue(ctx, game, moves[i]); };
    auto report = [&](int i, Value value) {
        WriteLine("MESSAGE balance %d,%d value %d", moves[i].x, moves[i].y, value);
    };
    Square best = moves[NearestToTarget(ctx, n, target, valueOf, report)];
    PlayAnswer(game, best);
}

void AnswerBalanceTwo(SearchContext& ctx, Game& game, int target) {
    Position& board = game.Board();
    game.PrepareSearch(Player::ENGINE);
    struct Pair {
        Square first, reply;
    };
    Pair pairs[BALANCE_TWO_FIRSTS * BALANCE_TWO_REPLIES];
    int count = 0;
    Square firsts[CANDIDATE_COUNT], replies[CANDIDATE_COUNT];
    int n = std::min(Candidates(ctx, board, Player::ENGINE, firsts), BALANCE_TWO_FIRSTS);
    // An empty board: the first stone nearest the centre.
    if (n == 0 && NearestAllowed(ctx, board, firsts[0])) n = 1;
    for (int f = 0; f < n; f++) {
        board.Place(firsts[f], Player::ENGINE);
        int r = std::min(Candidates(ctx, board, Player::OPPONENT, replies), BALANCE_TWO_REPLIES);
        for (int i = 0; i < r; i++) pairs[count++] = {firsts[f], replies[i]};
        board.TakeBack(firsts[f]);
    }
    if (count == 0) {
        WriteLine("ERROR no two squares to play");
        return;
    }
    // The pair's value for the engine: a five either stone completes decides it unsearched.
    auto valueOf = [&](int i) {
        const Pair& pair = pairs[i];
        if (CompletesFive(board, Player::ENGINE, pair.first)) return SCORE_FIVE_NOW;
        board.Place(pair.first, Player::ENGINE);
        Value value;
        if (CompletesFive(board, Player::OPPONENT, pair.reply)) {
            value = -SCORE_FIVE_NOW;
        } else {
            board.Place(pair.reply, Player::OPPONENT);
            Square move;
            value = SearchValue(ctx, game, Player::ENGINE, move);
            board.TakeBack(pair.reply);
        }
        board.TakeBack(pair.first);
        return value;
    };
    auto report = [&](int i, Value value) {
        const Pair& pair = pairs[i];
        WriteLine("MESSAGE balance %d,%d %d,%d value %d", pair.first.x, pair.first.y, pair.reply.x,
                  pair.reply.y, value);
    };
    Pair best = pairs[NearestToTarget(ctx, count, target, valueOf, report)];
    PlayAnswer(game, best.first, best.reply);
}
