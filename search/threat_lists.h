// Threat lists turned into plain square lists for the search.
#pragma once

#include <cstdint>

#include "threats/patterns.h"

constexpr int SQUARE_LIST_CAPACITY = 200;  // 50 threat moves and 50 threats of 3 replies fit

// The move square of each record, in order. Returns the number written. Writes stop at room
// squares: the lists sit beside each other in one block, where a sanitizer would not see an
// overrun. With the current tables they never reach it.
int CollectMoveSquares(Square* out, const ThreatList& list, int count,
                       int room = SQUARE_LIST_CAPACITY);

// Every reply square of every record, in record then pattern order, duplicates kept; at most
// room of them.
int CollectReplySquares(Square* out, const ThreatList& list, int count,
                        int room = SQUARE_LIST_CAPACITY);

// The reply squares of the first record that every other record shares, in the first record's
// order. Needs two records or more; false, with the outputs untouched, otherwise.
bool FindCommonReplies(const ThreatList& list, int count, Square* out, int& commonCount);
