#include "eval/evaluate.h"

#include "position/window.h"

namespace {

// What a window holding five stones of one player adds to that player's total.
constexpr WindowTotal FIVE_WINDOW_VALUE = [] {
    WindowTotal weights = 0;
    for (int32_t w : POSITION_WEIGHT) weights += w;
    return COUNT_WEIGHT[WINDOW_LENGTH] * weights;
}();

// Caro: what the fives that win nothing add to the window total of one line, seen from the
// engine, the line's stones of each player given one bit a square. A five closed at both ends by
// the other player's stones is dead, and under exact five so is every five of a longer line: such
// a window can never win, and is worth nothing, as one that both players hold. The edge and
// winning-line stones close nothing.
WindowTotal DeadFivesOfLine(bool exact, const uint64_t (&stones)[2]) {
    WindowTotal total = 0;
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
void LineStones(const Position& pos, int d, int line, uint64_t (&stones)[2]) {
    stones[0] = pos.Stones(Player::ENGINE, d, line);
    stones[1] = pos.Stones(Player::OPPONENT, d, line);
}

// `stone`'s stone on s added to the stones of its line in direction d.
void AddStone(int d, Square s, Player stone, uint64_t (&stones)[2]) {
    stones[PlayerIndex(stone)] |= uint64_t(1) << (PlaceOnLine(d, s) + OWN_MARGIN);
}

// The stone a leaf evaluation adds, if any.
struct ExtraStone {
    Square square;
    Player player;
    bool any;
};

// The same over the whole board, with the extra stone on its empty square when there is one.
[[gnu::noinline, gnu::cold]] WindowTotal DeadFiveTotal(const Position& pos, bool exact,
                                                       ExtraStone extra) {
    WindowTotal total = 0;
    // No direction has more lines than a diagonal: the lines past them hold no stones.
    int lines = pos.Width() + pos.Height() - 1;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        int extraLine = extra.any ? pos.LineIndex(d, extra.square) : -1;
        for (int line = 0; line < lines; line++) {
            uint64_t stones[2];
            LineStones(pos, d, line, stones);
            if (line == extraLine) AddStone(d, extra.square, extra.player, stones);
            total += DeadFivesOfLine(exact, stones);
        }
    }
    return total;
}

// The evaluation for p of a window total seen from the engine, with the extra stone when there is
// one.
Value FromTotal(const Position& pos, Player p, WindowTotal total,
                ExtraStone extra = {NO_SQUARE, Player::ENGINE, false}) {
    if (total > SCORE_DECISIVE || total < -SCORE_DECISIVE) {
        Rule rule = pos.GameRule();
        if (IsCaro(rule)) total -= DeadFiveTotal(pos, rule == Rule::CARO_EXACT, extra);
    }
    bool engine = p == Player::ENGINE;
    if (total > SCORE_DECISIVE) return engine ? SCORE_WIN : -SCORE_WIN;
    if (total < -SCORE_DECISIVE) return engine ? -SCORE_WIN : SCORE_WIN;
    return static_cast<Value>(engine ? total : -total);
}

}  // namespace

Value EvaluatePosition(const Position& pos, Player p) { return FromTotal(pos, p, pos.Total()); }

Value EvaluateWithStone(const Position& pos, Player p, Square s, Player stone) {
    return FromTotal(pos, p, pos.Total() + pos.PlacementChange(stone, s), {s, stone, true});
}

MoveScore DeadFiveDiscount(const Position& pos, Player p, Square s) {
    Rule rule = pos.GameRule();
    if (!IsCaro(rule)) return 0;
    bool exact = rule == Rule::CARO_EXACT;
    // Only the lines through the stone change.
    WindowTotal discount = 0;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint64_t stones[2];
        LineStones(pos, d, pos.LineIndex(d, s), stones);
        discount -= DeadFivesOfLine(exact, stones);
        AddStone(d, s, p, stones);
        discount += DeadFivesOfLine(exact, stones);
    }
    return static_cast<MoveScore>(p == Player::ENGINE ? discount : -discount);
}
