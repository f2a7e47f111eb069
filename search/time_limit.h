// How long the running search may think.
#pragma once

#include <cstdint>

// Milliseconds one turn may use: the turn limit less 100, at most a tenth of the match time.
double TurnTimeLimit();

// Milliseconds the running search may use: TurnTimeLimit, at most the cap while one is set.
double SearchTimeLimit();

// Caps SearchTimeLimit for searches that share one turn, each counted from its own start;
// SEARCH_UNCAPPED lifts the cap. Set by the think thread between its searches.
constexpr int32_t SEARCH_UNCAPPED = INT32_MAX;
void SetSearchTimeCap(int32_t ms);

// True when the search must stop: its time is used up, its node budget (INFO max_node) is
// spent or a stop was requested. The root checks it after every move, so an iteration that
// spends the budget is the last.
bool SearchTimeUp();
