// Plain forms of what the position keeps up to date, counted from its cells: the window total,
// seen and clamped as EvaluatePosition gives it, a move's score, the score the candidate lists
// rank a square by, and the squares near stones they choose from.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/rule.h"
#include "core/score.h"
#include "position/geometry.h"
#include "position/position.h"
#include "position/window.h"

// Value for player p of the window of five from `start` along `step`, read from the cells, with
// `as` on the square `changed` when one is named; the caller makes sure all five squares are on
// the board.
inline int32_t PlainWindowValue(const Position& pos, Square start, LineStep step, Player p,
                                Square changed = NO_SQUARE, Cell as = CELL_EMPTY) {
    Holder squares[WINDOW_LENGTH];
    for (int i = 0; i < WINDOW_LENGTH; i++) {
        Square at = Along(start, step, i);
        Cell v = at == changed ? as : pos.At(at);
        squares[i] = v == StoneOf(p)    ? HOLDER_OWN
                     : v == StoneOf(~p) ? HOLDER_OTHER
                                        : HOLDER_NEITHER;
    }
    return WindowValue(squares);
}

// Whether the window of five from s along step holds five stones of one player that win nothing
// under caro: closed at both ends by the other player's stones, or under exact five part of a
// longer line. The edge and winning-line stones close nothing.
inline bool DeadFiveWindow(const Position& pos, Square s, LineStep step) {
    Rule rule = pos.GameRule();
    Cell who = pos.At(s);
    if (!IsCaro(rule) || !IsPlayerStone(who)) return false;
    for (int i = 1; i < WINDOW_LENGTH; i++)
        if (pos.At(Along(s, step, i)) != who) return false;
    Square b = Along(s, step, -1), a = Along(s, step, WINDOW_LENGTH);
    Cell before = pos.OnBoard(b) ? pos.At(b) : CELL_EMPTY;
    Cell after = pos.OnBoard(a) ? pos.At(a) : CELL_EMPTY;
    Cell other = StoneOf(~OwnerOf(who));
    bool longer = before == who || after == who;
    bool closed = before == other && after == other;
    return rule == Rule::CARO_EXACT ? longer || closed : !longer && closed;
}

// The window total seen from the engine; a five that wins nothing counts nothing.
inline int64_t PlainTotal(const Position& pos) {
    int64_t total = 0;
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++)
            for (const LineStep& step : LINE_STEPS)
                if (pos.OnBoard(Along({x, y}, step, 4)) && !DeadFiveWindow(pos, {x, y}, step))
                    total += PlainWindowValue(pos, {x, y}, step, Player::ENGINE);
    return total;
}

inline int32_t Recount(const Position& pos, Player p) {
    int64_t total = PlainTotal(pos);
    bool engine = p == Player::ENGINE;
    if (total > SCORE_DECISIVE) return engine ? SCORE_WIN : -SCORE_WIN;
    if (total < -SCORE_DECISIVE) return engine ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(engine ? total : -total);
}

// What p's stone on s adds to p's window score, whatever s holds: the windows through s counted
// with p's stone there, less counted with s empty. Dead caro fives count like any other here.
inline int32_t ScoreStone(const Position& pos, Player p, Square s) {
    int32_t sum = 0;
    for (const LineStep& step : LINE_STEPS)
        for (int k = 0; k < WINDOW_LENGTH; k++) {
            Square start = Along(s, step, -k);
            if (!pos.OnBoard(start) || !pos.OnBoard(Along(start, step, WINDOW_LENGTH - 1)))
                continue;
            sum += PlainWindowValue(pos, start, step, p, s, StoneOf(p)) -
                   PlainWindowValue(pos, start, step, p, s, CELL_EMPTY);
        }
    return sum;
}

// What the candidate lists rank player p's stone on the empty square s by: its move score, but
// under caro, where the stone makes a five, the change it makes to the window total.
inline int32_t ListScore(const Position& pos, Player p, Square s) {
    int32_t score = ScoreStone(pos, p, s);
    if (!IsCaro(pos.GameRule()) || score <= SCORE_DECISIVE) return score;
    Position with = pos;
    with.Set(s, StoneOf(p));
    int64_t change = PlainTotal(with) - PlainTotal(pos);
    return static_cast<int32_t>(p == Player::ENGINE ? change : -change);
}

// Whether s is an empty square on the board with a stone within d squares in x and in y: the
// squares the candidate lists choose from.
inline bool HasStoneNear(const Position& pos, Square s, int d) {
    if (!pos.OnBoard(s) || !pos.IsEmpty(s)) return false;
    for (int i = -d; i <= d; i++)
        for (int j = -d; j <= d; j++)
            if (pos.OnBoard({s.x + i, s.y + j}) && !pos.IsEmpty({s.x + i, s.y + j})) return true;
    return false;
}
