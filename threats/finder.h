// Threat finders: the threats a player already has, and the moves that would make one.
//
// Records are appended at listCount in a fixed scan order that callers rely on (the root plays
// the gain square of the first record): whole-board scans by start x, start y, direction, table
// order; anchored scans by direction, then the window ending on the anchor first, then table
// order. A negative anchor coordinate means "no anchor": the whole board is scanned.
#pragma once

#include <cstdint>

#include "threats/patterns.h"

void FindThreats(const char* const* table, int patternCount, int patternLength, ThreatList& list,
                 int& listCount, int player, int kind);

void FindThreatsNear(const char* const* table, int patternCount, int patternLength,
                     ThreatList& list, int& listCount, int player, int kind, int x, int y);

// Threat moves: windows that match once one empty "x" square, the move, holds the player's stone.
void FindThreatMoves(const char* const* table, int patternCount, int patternLength,
                     ThreatList& list, int& listCount, int player);

void FindThreatMovesNear(const char* const* table, int patternCount, int patternLength,
                         ThreatList& list, int& listCount, int player, int x, int y);
