// Threat lists turned into plain square lists for the search.
#pragma once

#include <cstdint>

#include "threats/patterns.h"

constexpr int SQUARE_LIST_CAPACITY = 200;  // 50 threat moves and 50 threats of 3 replies fit

// The move square of each record, in order. Returns the number written.
int CollectMoveSquares(int32_t* outX, int32_t* outY, const ThreatList& list, int count);

// Every reply square of every record, in record then pattern order, duplicates kept.
int CollectReplySquares(int32_t* outX, int32_t* outY, const ThreatList& list, int count);

// The reply squares of the first record that every other record shares, in the first record's
// order. Needs two records or more; false, with the outputs untouched, otherwise.
bool FindCommonReplies(const ThreatList& list, int count, int32_t* outX, int32_t* outY,
                       int& commonCount);
