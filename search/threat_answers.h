// The threat checks that open every search node and the root: a five to complete or to block, an
// open four to make, and the moves that answer the opponent's open-four threats.
#pragma once

#include <cstdint>

#include "search/threat_lists.h"
#include "threats/finder.h"

// Working lists of one node or of the root. Nesting never exceeds the squares of the board, so
// the search keeps one per ply in a static block rather than on the stack or the heap.
struct MoveLists {
    ThreatList threats;
    ThreatList threatMoves;
    Square moves[SQUARE_LIST_CAPACITY];
    Square candidates[SQUARE_LIST_CAPACITY];
    bool countCut;        // BuildMoveList stopped counting the candidates where it was asked to
    bool fromCandidates;  // the moves are candidates, not the answers to open-four threats
};

// Where the queries look: the lines through each side's last stone (read once and shared by all
// the queries of the node), or the whole board at the root, where each query counts once.
struct ThreatScope {
    bool wholeBoard;
    Square own;  // the last stone of the player to move
    Square opp;  // the other side's
    AnchorLines ownLines, oppLines;
};

ThreatScope WholeBoardScope();
ThreatScope NodeScope(Square own, Square opp);

enum ThreatVerdict {
    THREATS_OPEN,       // nothing forced: search the move list
    THREATS_FIVE,       // the player completes five on the square
    THREATS_BLOCK,      // the opponent's five must be blocked on the square
    THREATS_TWO_FIVES,  // the opponent's fives have no common block the player may play: lost
    THREATS_OPEN_FOUR,  // the player makes an open four on the square, or a four black may not
                        // block
};

struct ThreatAnswer {
    ThreatVerdict verdict;
    Square square;  // the square to play; with THREATS_TWO_FIVES one of the blocks
    int32_t score;  // the decided score, or 0 for a block
};

// Asks, in this order, for player p's fives, the opponent's fives and p's open fours, and stops at
// the first that decides the move.
ThreatAnswer AnswerThreats(int p, ThreatScope& scope, MoveLists& lists);

// The moves p searches, best first, into lists.moves: against the opponent's open-four threats
// p's own five-threat moves and the squares that answer them, otherwise the candidates within
// `distance` of a stone. Returns the count, or -1 when the threats have no answer p may play and
// p has no threat of its own: lost, with lists.threats.records[0] naming a square that answers
// one of them.
enum class ListNeed {
    WHOLE,  // the whole candidate list
    FIRST,  // its first FIRST_CANDIDATES entries, counted no further
    BEST,   // its first entry alone, counted no further than FIRST_CANDIDATES
};

// A node that usually tries only the first moves asks for less: then lists.countCut tells that
// the count stopped where it was asked to, and ListCandidates gives the whole list.
int BuildMoveList(int p, ThreatScope& scope, MoveLists& lists, int distance,
                  ListNeed need = ListNeed::WHOLE);
