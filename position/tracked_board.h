// The search's own copy of the board, kept up to date stone by stone: the window total, every
// square's move score for both players, and the lines the threat finder reads.
//
// The search places and takes back its stones with PlaceStone and TakeBack while a TrustedBoard
// guard is held; the guard brings the copy to the board first. Outside a guard the public
// queries bring the copy to the board themselves (EvaluatePosition, GenerateCandidates,
// RankMoves) or read the board (the threat finders), so callers that write Board directly need
// nothing new. TrackedBoard.FollowsPlacingAndTakingBack (tests/position/tracked_board_test.cpp)
// holds the window total, the scores, the candidate lists and the anchored threat queries along
// random placing and taking back equal to their plain forms read from the board;
// TrackedBoard.ScoresFollowStonesAppliedLate holds the scores so when they are asked for only now
// and then, many stones at once.
//
// Layouts (position/packed_lines.h holds the codings; position/geometry.h the two places):
// - scoreLines: the player coding seen from player 1, in the packed-line layout (ScorePlace),
//   margins and squares past the board's end coded off. Player 2's segments are read through
//   SwapPlayers.
// - cellLines, onLines: the cell coding and the low bit of each square on the board, two bits a
//   square, no margin, place f (PlaceOnLine, the finder's) at bits 2f.
// - ownLines, onBits: one bit a square, per player and for the squares on the board, place f at
//   bit f + OWN_MARGIN, so that the squares around one read as a key.
// - score: the sum of a square's segment gains over the four directions, for each player
//   whatever the square holds; ScoreStone equals score on empty squares. A stone changes the
//   score of a square on its lines by that segment's gain with the stone less its gain without,
//   so no gain per direction is kept. Scores follow the stones placed lazily, per player: a
//   stone's neighbours are re-scored for a player only when that player's scores are asked for
//   (most stones are leaves and are never asked about).
//
// Memory: about 37 KB, fixed.
#pragma once

#include <cstdint>

#include "core/match.h"
#include "position/packed_lines.h"

constexpr int OWN_MARGIN = 16;
constexpr int OFF_BOARD_SCORE = SQUARE_COUNT;

struct TrackedBoard {
    int width = -1, height = -1;
    int32_t cells[MAX_BOARD_SIDE][MAX_BOARD_SIDE];
    uint32_t occupied[MAX_BOARD_SIDE];  // bit y of entry x: (x, y) holds a stone
    uint64_t scoreLines[DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint64_t cellLines[DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint64_t onLines[DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint64_t ownLines[2][DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint64_t onBits[DIRECTION_COUNT][PACKED_LINE_COUNT];  // as ownLines: the squares on the board
    int32_t score[2][SQUARE_COUNT + 1];  // the last: where off-board squares' changes go
    // Per square and direction, of the current size: its line, and bit k + 4 for each step k of
    // the nine squares around it that is on the board.
    struct SquareLines {
        uint8_t line[DIRECTION_COUNT];
        uint16_t on[DIRECTION_COUNT];
    } squareLines[SQUARE_COUNT];
    int64_t evalTotal = 0;  // window total seen from player 1
    // Stones the search placed, newest last; applied[i] of them are in player i + 1's scores.
    struct Placed {
        int8_t x, y;  // a square's x and y in a byte each, so that an entry takes 8 bytes
        int32_t evalChange;
        Square At() const { return {x, y}; }
    } placed[SQUARE_COUNT];
    int placedCount = 0;
    int applied[2] = {0, 0};
    // The score changes of a stone's re-scoring, for each player, in the order it visits them, so
    // that taking the stone back subtracts them instead of re-scoring. Only the first
    // LOGGED_STONES stones placed keep them; later ones are re-scored.
    static constexpr int LOGGED_STONES = 64;
    static constexpr int NEIGHBOURS = DIRECTION_COUNT * (SQUARES_AROUND - 1);
    int32_t undo[2][LOGGED_STONES][NEIGHBOURS];
};

extern TrackedBoard Tracked;

// True while a TrustedBoard guard is held: the copy is the board.
extern bool BoardTrusted;

// Brings the copy to the board as it stands: squares that differ are applied one by one, a new
// size rebuilds it. The public queries call it when the board is not trusted.
void TrackBoard() noexcept;

inline void TrackIfUntrusted() {
    if (!BoardTrusted) TrackBoard();
}

// Held by the search from its start: the first one tracks the board, nested ones cost nothing.
class TrustedBoard {
public:
    TrustedBoard() : owner(!BoardTrusted) {
        if (owner) {
            TrackBoard();
            BoardTrusted = true;
        }
    }
    ~TrustedBoard() {
        if (owner) BoardTrusted = false;
    }
    TrustedBoard(const TrustedBoard&) = delete;
    TrustedBoard& operator=(const TrustedBoard&) = delete;

private:
    bool owner;
};

// Player p's stone on the empty square s, and taking back the last stone placed. Both write Board
// too. Stones are taken back in the reverse order of their placing.
void PlaceStone(Square s, int p) noexcept;
void TakeBack(Square s) noexcept;

// What player p's stone on the empty square s would add to the window total seen from player 1,
// p being CELL_OWN or CELL_OPP: the change PlaceStone makes, without making it.
int32_t PlacementChange(Square s, int p) noexcept;

// Brings player p's scores up to the stones placed.
void ApplyScores(int p) noexcept;

// Player p's move score on s once ApplyScores(p) has run: ScoreStone on empty squares.
inline int32_t TrackedScore(int p, Square s) { return Tracked.score[p - 1][SquareIndex(s)]; }

// The `count` squares in direction d from `before` squares before the on-board square s, in the
// coding with an on-board mask, the first square lowest: what ReadCells (threats/finder.cpp)
// reads.
inline void TrackedRun(int d, Square s, int before, int count, uint64_t& cells, uint64_t& on) {
    int line = Tracked.squareLines[SquareIndex(s)].line[d];
    int start = 2 * (PlaceOnLine(d, s) - before);
    uint64_t c = Tracked.cellLines[d][line], o = Tracked.onLines[d][line];
    uint64_t mask = SquaresMask(count);
    if (start >= 0) {
        cells = (c >> start) & mask;
        on = (o >> start) & mask;
    } else {
        cells = (c << -start) & mask;
        on = (o << -start) & mask;
    }
}

// Bit i: square i of the 2 * reach + 1 squares around s in direction d holds player's stone.
inline uint32_t TrackedOwnKey(int player, int d, Square s, int reach) {
    int line = Tracked.squareLines[SquareIndex(s)].line[d];
    uint64_t bits =
        Tracked.ownLines[player - 1][d][line] >> (PlaceOnLine(d, s) + OWN_MARGIN - reach);
    return uint32_t(bits) & ((uint32_t(1) << (2 * reach + 1)) - 1);
}

// Bit i: square i of those squares holds the other player's stone or is off the board.
inline uint32_t TrackedBlockedKey(int player, int d, Square s, int reach) {
    int line = Tracked.squareLines[SquareIndex(s)].line[d];
    uint64_t blocked =
        Tracked.ownLines[OtherPlayer(player) - 1][d][line] | ~Tracked.onBits[d][line];
    uint64_t bits = blocked >> (PlaceOnLine(d, s) + OWN_MARGIN - reach);
    return uint32_t(bits) & ((uint32_t(1) << (2 * reach + 1)) - 1);
}
