// A board GUI's analyses of the engine's game, side to move as the engine: the best moves in
// order, and the balancing moves. On a timed level each shares the time of one turn among its
// searches, as the swap2 answers do, balance two's in rounds; with no time limit each deepens all
// its candidates in rounds.
// A stop ends it at once with what it weighed: the last value each candidate reached. It writes
// its lines once, as it answers, and answers with move lines the GUI plays on its board, so the
// engine plays them in its game.
#pragma once

#include "engine/game.h"
#include "search/context.h"

// The `count` best moves (fewer when fewer may be played), each found by a search that leaves
// out those listed before it, forced answers included: a "MESSAGE nbest ..." line each with its
// value and depth, then the best as the move.
void AnswerBestMoves(SearchContext& ctx, Game& game, int count);

// The move whose value, searched from the side that plays it, is nearest `target` (the scale of
// the turn's evaluation line, 0 even): a "MESSAGE balance ..." line per move weighed, then the
// move.
void AnswerBalanceOne(SearchContext& ctx, Game& game, int target);

// A move and the reply after which the value for the side that moved first is nearest `target`:
// the reply is one of the other side's best few, as a search from that side finds them, and
// never one that loses while its best does not. A "MESSAGE balance ..." line per pair weighed,
// then the two moves, one line each.
void AnswerBalanceTwo(SearchContext& ctx, Game& game, int target);
