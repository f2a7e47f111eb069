#include "eval/evaluate.h"

#include "core/match.h"
#include "core/score.h"
#include "core/stats.h"
#include "position/tracked_board.h"
#include "position/window.h"

namespace {

// What a window holding five stones of one player adds to that player's total.
constexpr int64_t FIVE_WINDOW_VALUE = [] {
    int64_t weights = 0;
    for (int32_t w : POSITION_WEIGHT) weights += w;
    return COUNT_WEIGHT[WINDOW_LENGTH] * weights;
}();

// Caro: what the fives that win nothing add to the window total of one line, seen from player 1,
// the line's stones of each player given one bit a square. A five closed at both ends by the
// other player's stones is dead, and under exact five so is every five of a longer line: such a
// window can never win, and is worth nothing, as one that both players hold. The edge and
// winning-line stones close nothing.
int64_t DeadFivesOfLine(bool exact, const uint64_t (&stones)[2]) {
    int64_t total = 0;
    for (int pl = 0; pl < 2; pl++) {
        uint64_t own = stones[pl], other = stones[1 - pl];
        // Bit s: the five squares from s on hold the player's stones.
        uint64_t fives = own & own >> 1 & own >> 2 & own >> 3 & own >> 4;
        for (; fives; fives &= fives - 1) {
            int s = __builtin_ctzll(fives);  // at least OWN_MARGIN: s - 1 is a square
            bool longer = ((own >> (s - 1)) | (own >> (s + WINDOW_LENGTH))) & 1;
            bool closed = (other >> (s - 1)) & (other >> (s + WINDOW_LENGTH)) & 1;
            if (exact ? longer || closed : !longer && closed)
                total += pl == 0 ? FIVE_WINDOW_VALUE : -FIVE_WINDOW_VALUE;
        }
    }
    return total;
}

// The stones of line `line` in direction d, one bit a square.
void LineStones(int d, int line, uint64_t (&stones)[2]) {
    stones[0] = Tracked.ownLines[0][d][line];
    stones[1] = Tracked.ownLines[1][d][line];
}

// `stone`'s stone on s added to the stones of its line in direction d.
void AddStone(int d, Square s, int stone, uint64_t (&stones)[2]) {
    stones[stone - 1] |= uint64_t(1) << (PlaceOnLine(d, s) + OWN_MARGIN);
}

// The same over the whole board, with `stone`'s stone on the empty square s too when stone is a
// player.
[[gnu::noinline, gnu::cold]] int64_t DeadFiveTotal(bool exact, Square s, int stone) {
    bool extra = stone == CELL_OWN || stone == CELL_OPP;
    int64_t total = 0;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        int extraLine = extra ? Tracked.squareLines[SquareIndex(s)].line[d] : -1;
        for (int line = 0; line < PACKED_LINE_COUNT; line++) {
            uint64_t stones[2];
            LineStones(d, line, stones);
            if (line == extraLine) AddStone(d, s, stone, stones);
            total += DeadFivesOfLine(exact, stones);
        }
    }
    return total;
}

// The evaluation for p of a window total seen from player 1, with `stone`'s stone on the empty
// square s when stone is a player.
int32_t FromTotal(int p, int64_t total, Square s = NO_SQUARE, int stone = CELL_EMPTY) {
    if (total > SCORE_DECISIVE || total < -SCORE_DECISIVE) {
        int32_t rule = MatchState.rule.load(std::memory_order_relaxed);
        if (CaroRule(rule)) total -= DeadFiveTotal(rule & RULE_EXACT_FIVE, s, stone);
    }
    if (total > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (total < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? total : -total);
}

// Counts the call and tracks a board written otherwise: the total follows every stone the
// search places.
void StartEvaluation() {
    EvalTimer timer;
    TrackIfUntrusted();
}

}  // namespace

int32_t EvaluatePosition(int p) {
    StartEvaluation();
    return FromTotal(p, Tracked.evalTotal);
}

int32_t EvaluateWithStone(int p, Square s, int stone) {
    StartEvaluation();
    return FromTotal(p, Tracked.evalTotal + PlacementChange(s, stone), s, stone);
}

int32_t DeadFiveDiscount(Square s, int p) {
    int32_t rule = MatchState.rule.load(std::memory_order_relaxed);
    if (!CaroRule(rule)) return 0;
    TrackIfUntrusted();
    bool exact = rule & RULE_EXACT_FIVE;
    // Only the lines through the stone change.
    int64_t discount = 0;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint64_t stones[2];
        LineStones(d, Tracked.squareLines[SquareIndex(s)].line[d], stones);
        discount -= DeadFivesOfLine(exact, stones);
        AddStone(d, s, p, stones);
        discount += DeadFivesOfLine(exact, stones);
    }
    return static_cast<int32_t>(p == 1 ? discount : -discount);
}

void CountEvaluation() { StartEvaluation(); }
