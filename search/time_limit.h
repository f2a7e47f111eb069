// How long the running search may think.
#pragma once

// Milliseconds this turn may use: the turn limit less 100, at most a tenth of the match time.
double SearchTimeLimit();

// True when the search must stop: its time is used up or a stop was requested.
bool SearchTimeUp();
