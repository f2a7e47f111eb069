// How long the running search may think.
#pragma once

#include <cstdint>

#include "search/context.h"

// Milliseconds one turn may use: the turn limit less 100, at most a tenth of the match time.
double TurnTimeLimit();

// Milliseconds the search may use: TurnTimeLimit, at most its context's cap.
double SearchTimeLimit(const SearchContext& ctx);

// True when the search must stop: its time is used up, its node budget (INFO max_node) is
// spent or a stop was requested. The root checks it after every move, so an iteration that
// spends the budget is the last.
bool SearchTimeUp(const SearchContext& ctx);
