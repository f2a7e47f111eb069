// The plain form of the engine's evaluation: the window total of the board in play, counted from
// scratch, seen and clamped as EvaluatePosition gives it; and the score the candidate lists rank
// a square by.
#pragma once

#include <cstdint>

#include "eval/packed_lines.h"
#include "eval/window.h"
#include "protocol/match.h"
#include "search/score.h"

// Whether the window of five from (x, y) along dir holds five stones of one player that win
// nothing under caro: closed at both ends by the other player's stones, or under exact five part
// of a longer line. The edge and winning-line stones close nothing.
inline bool DeadFiveWindow(int x, int y, const Direction& dir) {
    int32_t rule = MatchState.rule.load();
    int32_t who = Board[x][y];
    if (!CaroRule(rule) || (who != CELL_OWN && who != CELL_OPP)) return false;
    for (int i = 1; i < WINDOW_LENGTH; i++)
        if (Board[x + i * dir.dx][y + i * dir.dy] != who) return false;
    int bx = x - dir.dx, by = y - dir.dy, ax = x + 5 * dir.dx, ay = y + 5 * dir.dy;
    int32_t before = OnBoard(bx, by) ? Board[bx][by] : CELL_EMPTY;
    int32_t after = OnBoard(ax, ay) ? Board[ax][ay] : CELL_EMPTY;
    bool longer = before == who || after == who;
    bool closed = before == OtherPlayer(who) && after == OtherPlayer(who);
    return rule & RULE_EXACT_FIVE ? longer || closed : !longer && closed;
}

// The window total seen from player 1; a five that wins nothing counts nothing.
inline int64_t WindowTotal() {
    int64_t total = 0;
    for (int x = 0; x < MatchState.width; x++)
        for (int y = 0; y < MatchState.height; y++)
            for (const Direction& dir : DIRECTIONS)
                if (OnBoard(x + 4 * dir.dx, y + 4 * dir.dy) && !DeadFiveWindow(x, y, dir))
                    total += WindowValue(Board, x, y, dir.dx, dir.dy, 1);
    return total;
}

inline int32_t Recount(int p) {
    int64_t total = WindowTotal();
    if (total > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (total < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? total : -total);
}

// What the candidate lists rank player p's stone on the empty square (x, y) by: its move score,
// but under caro, where the stone makes a five, the change it makes to the window total.
inline int32_t ListScore(int x, int y, int p) {
    int32_t score = ScoreStone(x, y, p);
    if (!CaroRule(MatchState.rule.load()) || score <= SCORE_DECISIVE) return score;
    int64_t before = WindowTotal();
    Board[x][y] = p;
    int64_t change = WindowTotal() - before;
    Board[x][y] = CELL_EMPTY;
    return static_cast<int32_t>(p == 1 ? change : -change);
}
