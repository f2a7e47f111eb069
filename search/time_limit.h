// How long the running search may think.
#pragma once

// Milliseconds this turn may use: the turn limit less 100, at most a tenth of the match time.
double SearchTimeLimit();

// True when the search must stop: its time is used up, its node budget (INFO max_node) is
// spent or a stop was requested. The root checks it after every move, so an iteration that
// spends the budget is the last.
bool SearchTimeUp();
