// Short ordered lists of moves for the search to try.
#pragma once

#include <cstdint>

constexpr int CANDIDATE_COUNT = 10;
constexpr int RANKED_COUNT = 5;

// 1 when (x, y) is an empty square on the board with a stone within d squares in x and in y.
// Only tests call it: the plain form of the squares GenerateCandidates takes from column bit sets.
int HasStoneNear(int x, int y, int d);

// Both lists leave out the squares renju forbids to black.

// The best CANDIDATE_COUNT empty squares near stones for player p, best first. Returns how many
// entries were filled: only those may be played. Held equal to a stable sort by ScoreMove of the
// squares HasStoneNear accepts by CandidateLists.MatchAStableSortOnRandomBoards
// (tests/eval/candidates_test.cpp).
int GenerateCandidates(int32_t* outX, int32_t* outY, int p, int d);

// The first entry GenerateCandidates would write, and the count it would return but no more
// than `enough`, without ordering the rest: for a node whose moves are judged by their first.
// Counted as a GenerateCandidates call. Held equal to it by
// CandidateLists.MatchAStableSortOnRandomBoards.
int GenerateBestCandidate(int32_t* outX, int32_t* outY, int p, int d, int enough);

// The count GenerateCandidates would return, without counting a call.
int CountCandidates(int p, int d);

// The best RANKED_COUNT of the n given squares for player p, best first; taken squares are
// skipped. Returns how many entries were filled.
int RankMoves(int32_t* outX, int32_t* outY, int p, const int32_t* inX, const int32_t* inY, int n);
