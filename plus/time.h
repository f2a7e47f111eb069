// The plus brain's clock: what a turn aims to spend and where it must stop, planned from the turn
// limit, the match time left, the increment and how far the game has come.
#pragma once

#include <cstdint>

#include "search/limits.h"

struct TurnClock {
    double hardMs;         // the context's hard limit, which every node checks
    int32_t timeoutMatch;  // as INFO set them (SearchLimits): 0 no match clock, -1 never sent
    int32_t timeLeft;
    int32_t increment;
    int stones;  // on the board: how far the game has come
    int share;   // per cent of the turn's budget spent before no new iteration starts
};

// The clock of a turn as a search's limits give it.
TurnClock ClockOf(const SearchLimits& limits, double hardMs, int stones, int share);

struct TurnPlan {
    double targetMs;  // no new iteration starts past it while the search is settled
    double stopMs;    // the search stops here, whatever it is doing; at most the hard limit
};

// The moves a side still expects to play when `stones` are on the board.
int MovesToGo(int stones);

// The turn's budget: the match time left spread over the moves still to play, with most of the
// increment, never past the hard limit; the target is a share of it and the stop three budgets.
// Without a match clock, or when the spread passes the hard limit, the target is that share of
// the hard limit; more of it, up to 80 %, when a match clock was sent and has time to spare.
TurnPlan PlanTurn(const TurnClock& clock);

// What an unsettled search gets past its target: more while the best move keeps changing or the
// value falls from what the same side to move saw two plies before, less when the move is nearly
// forced (a few root moves).
struct Unrest {
    int changes;
    bool valueDropped;
    bool forced;
};
double IterationTarget(const TurnPlan& plan, const Unrest& unrest);
