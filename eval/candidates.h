// Short ordered lists of moves for the search to try.
#pragma once

#include <cstdint>

#include "core/square.h"

constexpr int CANDIDATE_COUNT = 10;
constexpr int RANKED_COUNT = 5;
constexpr int FIRST_CANDIDATES = 5;  // what a node usually tries of the list

// 1 when s is an empty square on the board with a stone within d squares in x and in y. Only
// tests call it: the plain form of the squares GenerateCandidates takes from column bit sets.
int HasStoneNear(Square s, int d);

// Both lists leave out the squares renju forbids to black.

// The best CANDIDATE_COUNT empty squares near stones for player p, best first. Returns how many
// entries were filled: only those may be played. Held equal to a stable sort by ScoreMove of the
// squares HasStoneNear accepts by CandidateLists.MatchAStableSortOnRandomBoards
// (tests/eval/candidates_test.cpp).
int GenerateCandidates(Square* out, int p, int d);

// The first entry GenerateCandidates would write, and the count it would return but no more
// than `enough`, without ordering the rest: for a node whose moves are judged by their first.
// Counted as a GenerateCandidates call. Held equal to it by
// CandidateLists.MatchAStableSortOnRandomBoards.
int GenerateBestCandidate(Square* out, int p, int d, int enough);

// The first FIRST_CANDIDATES entries GenerateCandidates would write, and its count but no more
// than FIRST_CANDIDATES: the rest is chosen only when a node needs it. Counted as a
// GenerateCandidates call; held equal to it with the two below by
// CandidateLists.MatchAStableSortOnRandomBoards.
int GenerateFirstCandidates(Square* out, int p, int d);

// GenerateCandidates without counting a call: for a list that was cut short.
int ListCandidates(Square* out, int p, int d);

// The best RANKED_COUNT of the n given squares for player p, best first; taken squares are
// skipped. Returns how many entries were filled.
int RankMoves(Square* out, int p, const Square* in, int n);
