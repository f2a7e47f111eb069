// The plain form of the engine's evaluation: the window total of the board in play, counted from
// scratch, seen and clamped as EvaluatePosition gives it; and the score the candidate lists rank
// a square by.
#pragma once

#include <cstdint>

#include "core/match.h"
#include "core/score.h"
#include "position/packed_lines.h"
#include "position/window.h"

// Whether the window of five from s along step holds five stones of one player that win nothing
// under caro: closed at both ends by the other player's stones, or under exact five part of a
// longer line. The edge and winning-line stones close nothing.
inline bool DeadFiveWindow(Square s, LineStep step) {
    int32_t rule = MatchState.rule.load();
    int32_t who = Board[s.x][s.y];
    if (!CaroRule(rule) || (who != CELL_OWN && who != CELL_OPP)) return false;
    for (int i = 1; i < WINDOW_LENGTH; i++) {
        Square t = Along(s, step, i);
        if (Board[t.x][t.y] != who) return false;
    }
    Square b = Along(s, step, -1), a = Along(s, step, WINDOW_LENGTH);
    int32_t before = OnBoard(b) ? Board[b.x][b.y] : CELL_EMPTY;
    int32_t after = OnBoard(a) ? Board[a.x][a.y] : CELL_EMPTY;
    bool longer = before == who || after == who;
    bool closed = before == OtherPlayer(who) && after == OtherPlayer(who);
    return rule & RULE_EXACT_FIVE ? longer || closed : !longer && closed;
}

// The window total seen from player 1; a five that wins nothing counts nothing.
inline int64_t WindowTotal() {
    int64_t total = 0;
    for (int x = 0; x < MatchState.width; x++)
        for (int y = 0; y < MatchState.height; y++)
            for (const LineStep& step : LINE_STEPS)
                if (OnBoard(Along({x, y}, step, 4)) && !DeadFiveWindow({x, y}, step))
                    total += WindowValue(Board, {x, y}, step, 1);
    return total;
}

inline int32_t Recount(int p) {
    int64_t total = WindowTotal();
    if (total > SCORE_DECISIVE) return p == 1 ? SCORE_WIN : -SCORE_WIN;
    if (total < -SCORE_DECISIVE) return p == 1 ? -SCORE_WIN : SCORE_WIN;
    return static_cast<int32_t>(p == 1 ? total : -total);
}

// What the candidate lists rank player p's stone on the empty square s by: its move score, but
// under caro, where the stone makes a five, the change it makes to the window total.
inline int32_t ListScore(Square s, int p) {
    int32_t score = ScoreStone(s, p);
    if (!CaroRule(MatchState.rule.load()) || score <= SCORE_DECISIVE) return score;
    int64_t before = WindowTotal();
    Board[s.x][s.y] = p;
    int64_t change = WindowTotal() - before;
    Board[s.x][s.y] = CELL_EMPTY;
    return static_cast<int32_t>(p == 1 ? change : -change);
}
