// Short ordered lists of moves for the search to try.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/score.h"
#include "core/square.h"
#include "position/position.h"

constexpr int CANDIDATE_COUNT = 10;
constexpr int RANKED_COUNT = 5;
constexpr int FIRST_CANDIDATES = 5;  // what a node usually tries of the list

// How much of the list of the best CANDIDATE_COUNT squares a caller needs.
enum class ListNeed {
    WHOLE,  // the whole list, and its count
    FIRST,  // its first FIRST_CANDIDATES entries, counted no further
    BEST,   // its first entry alone, counted no further than FIRST_CANDIDATES
};

// The squares within `distance` squares of a stone in x and in y, as much of the list as `need`,
// but for those `excluded` names (bit y of entry x), if it names any.
struct ListRequest {
    int distance;
    ListNeed need = ListNeed::WHOLE;
    const uint32_t* excluded = nullptr;
};

// Where the next list of each length and player starts its bar: a list rarely ends much lower
// than the last one of its kind ended. The bar only spares work, never changes a list, so any
// hints give the same lists.
struct ListHints {
    MoveScore whole[2] = {SCORE_NONE, SCORE_NONE};
    MoveScore first[2] = {SCORE_NONE, SCORE_NONE};
    MoveScore pool[2] = {SCORE_NONE, SCORE_NONE};  // renju black's, before its forbidden squares
};

// Both lists leave out the squares renju forbids to black.
//
// The search leans on the order: a node one ply above the leaves evaluates only its first
// candidate (SearchLeafChildren in search/alphabeta.cpp), since a leaf's value is the window
// total plus its stone's move score and no later candidate can score higher. A list ranked by
// anything but the move score, ties aside, would change that node's value. Under caro the lists
// take the dead-five discount off where a stone makes a five, so they still rank by what the
// stone adds to the evaluation (LeafValuesFollowMoveScores in eval/evaluate.h says when).

// The best CANDIDATE_COUNT empty near squares for player p, best first, as the request asks for
// them into `out`, which has room for CANDIDATE_COUNT. Returns how many entries were filled,
// counted as far as the request counts: only those may be played. Held equal to a stable sort by
// move score of the near squares by CandidateLists.MatchAStableSortOnRandomBoards
// (tests/eval/candidates_test.cpp).
int ListCandidates(const Position& pos, Player p, ListRequest request, ListHints& hints,
                   Square* out);

// The best RANKED_COUNT of the n given squares for player p, best first; taken squares are
// skipped. Returns how many entries were filled.
int RankMoves(const Position& pos, Player p, const Square* in, int n, Square* out);
