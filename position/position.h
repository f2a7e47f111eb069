// The position: the cells of a board of one size, kept up to date stone by stone with the window
// total, every square's move score for both players and the lines the threat finder reads; and
// the rule it is played under and the renju colour (position/forbidden.h has the test of the
// squares renju forbids to black).
//
// Every writer goes through it: Set for any change of a cell (the command reader, the think
// thread, a position set up by hand), Place and TakeBack for the search's own stones, taken back
// in the reverse order of their placing. Position.FollowsPlacingAndTakingBack
// (tests/position/position_test.cpp) holds the window total, the scores, the candidate lists and
// the anchored threat queries along random placing, taking back and setting equal to their plain
// forms read from the cells; Position.ScoresFollowStonesAppliedLate holds the scores so when they
// are asked for only now and then, many stones at once.
//
// Layouts (position/packed_lines.h holds the codings; position/geometry.h the two places):
// - scoreLines: the player coding seen from the engine, in the packed-line layout (ScorePlace),
//   margins and squares past the board's end coded off. The opponent's segments are read through
//   SwapPlayers.
// - cellLines, onLines: the cell coding and the low bit of each square on the board, two bits a
//   square, no margin, place f (PlaceOnLine, the finder's) at bits 2f.
// - ownLines, onBits: one bit a square, per player and for the squares on the board, place f at
//   bit f + OWN_MARGIN, so that the squares around one read as a key.
// - score: the sum of a square's segment gains over the four directions, for each player
//   whatever the square holds. A stone changes the score of a square on its lines by that
//   segment's gain with the stone less its gain without, so no gain per direction is kept.
//   Scores follow the stones placed lazily, per player: a stone's neighbours are re-scored for a
//   player only when that player's scores are asked for (most stones are leaves and are never
//   asked about). The scores are a cache: reading them through a const position brings them up
//   to date, so what that writes is mutable.
//
// Memory: about 37 KB, fixed; nothing is allocated.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/player.h"
#include "core/rule.h"
#include "core/score.h"
#include "core/square.h"
#include "position/packed_lines.h"

constexpr int OWN_MARGIN = 16;

// The rule a position is played under: its own, or a live one that another thread may change
// while a search reads it (the engine's game follows the match's rule, so that a rule sent during
// a search takes effect where the search next reads it). A copy reads what the original reads.
class RuleSource {
public:
    RuleSource() = default;
    RuleSource(const RuleSource& other) { *this = other; }
    RuleSource& operator=(const RuleSource& other) {
        own.store(other.own.load(std::memory_order_relaxed), std::memory_order_relaxed);
        read = other.read == &other.own ? &own : other.read;
        return *this;
    }

    Rule Get() const { return read->load(std::memory_order_relaxed); }
    void Set(Rule rule) {
        own.store(rule, std::memory_order_relaxed);
        read = &own;
    }
    void Follow(const std::atomic<Rule>* live) { read = live; }

private:
    std::atomic<Rule> own{Rule::FREESTYLE};
    const std::atomic<Rule>* read = &own;
};

class Position {
public:
    // A position of no size, every cell empty, the engine black.
    Position() { Resize(0, 0); }
    Position(int width, int height) { Resize(width, height); }

    // An empty board of the given size; 0 by 0 is no board at all.
    void Resize(int width, int height) noexcept;

    int Width() const { return width; }
    int Height() const { return height; }
    bool OnBoard(Square s) const { return s.x >= 0 && s.y >= 0 && s.x < width && s.y < height; }

    // The cell of a square on the board.
    Cell At(Square s) const { return cells[s.x][s.y]; }
    bool IsEmpty(Square s) const { return cells[s.x][s.y] == CELL_EMPTY; }
    // Bit y: the square (x, y) holds a stone, of either player or a winning-line stone.
    uint32_t Column(int x) const { return occupied[x]; }
    // Stones of every kind on the board.
    int StoneCount() const;

    // Any cell on the board, whatever it held.
    void Set(Square s, Cell cell) noexcept;

    // Player p's stone on the empty square s, and taking back the last stone placed.
    void Place(Square s, Player p) noexcept;
    void TakeBack(Square s) noexcept;

    // Renju: the player who moved first. Whoever sets up a position for a turn says who that is.
    Player Black() const { return black; }
    void SetBlack(Player p) { black = p; }

    // The rule the position is played under, freestyle unless set; read afresh at each call.
    Rule GameRule() const { return rule.Get(); }
    void SetRule(Rule r) { rule.Set(r); }
    void FollowRule(const std::atomic<Rule>* live) { rule.Follow(live); }

    // The window total seen from the engine.
    WindowTotal Total() const { return evalTotal; }

    // What player p's stone on the empty square s would add to the window total seen from the
    // engine: the change Place makes, without making it.
    MoveScore PlacementChange(Player p, Square s) const noexcept;

    // Brings player p's scores up to the stones placed.
    void ApplyScores(Player p) const noexcept;

    // Player p's move scores by ScoreIndex once ApplyScores(p) has run: on an empty square, what
    // p's stone there adds to p's window total. A column's SCORE_ROWS scores from y = 0 lie side
    // by side; those of squares off the board hold anything.
    const MoveScore* Scores(Player p) const { return score[PlayerIndex(p)]; }
    // The largest side rounded up to eight: the candidate lists compare a column eight scores at
    // a time.
    static constexpr int SCORE_ROWS = (MAX_BOARD_SIDE + 7) / 8 * 8;
    MoveScore Score(Player p, Square s) const { return score[PlayerIndex(p)][ScoreIndex(s)]; }
    static constexpr int ScoreIndex(Square s) {
        return (s.x + SCORE_MARGIN) * SCORE_SIDE + s.y + SCORE_MARGIN;
    }

    // Which line of direction d holds the on-board square s.
    int LineIndex(int d, Square s) const { return squareLines[SquareIndex(s)].line[d]; }

    // Player p's stones along line `line` of direction d, one bit a square (the ownLines layout).
    uint64_t Stones(Player p, int d, int line) const { return ownLines[PlayerIndex(p)][d][line]; }

    // The `count` squares in direction d from `before` squares before the on-board square s, in
    // the coding with an on-board mask, the first square lowest.
    void CellRun(int d, Square s, int before, int count, uint64_t& run, uint64_t& on) const {
        int line = squareLines[SquareIndex(s)].line[d];
        int start = 2 * (PlaceOnLine(d, s) - before);
        uint64_t c = cellLines[d][line], o = onLines[d][line];
        uint64_t mask = SquaresMask(count);
        if (start >= 0) {
            run = (c >> start) & mask;
            on = (o >> start) & mask;
        } else {
            run = (c << -start) & mask;
            on = (o << -start) & mask;
        }
    }

    // Bit i: square i of the 2 * reach + 1 squares around s in direction d holds player's stone.
    uint32_t OwnKey(Player player, int d, Square s, int reach) const {
        int line = squareLines[SquareIndex(s)].line[d];
        uint64_t bits =
            ownLines[PlayerIndex(player)][d][line] >> (PlaceOnLine(d, s) + OWN_MARGIN - reach);
        return uint32_t(bits) & ((uint32_t(1) << (2 * reach + 1)) - 1);
    }

    // Bit i: square i of those squares holds the other player's stone or is off the board.
    uint32_t BlockedKey(Player player, int d, Square s, int reach) const {
        int line = squareLines[SquareIndex(s)].line[d];
        uint64_t blocked = ownLines[PlayerIndex(~player)][d][line] | ~onBits[d][line];
        uint64_t bits = blocked >> (PlaceOnLine(d, s) + OWN_MARGIN - reach);
        return uint32_t(bits) & ((uint32_t(1) << (2 * reach + 1)) - 1);
    }

    // The cells as one array, x major: for reads that walk the board by index.
    const Cell* CellArray() const { return &cells[0][0]; }

private:
    // The scores have a margin of the reach of a window around the largest board, so that the
    // squares of every run around a stone have a score to change, and none is sent aside.
    static constexpr int SCORE_MARGIN = WINDOW_REACH;
    static constexpr int SCORE_SIDE = SCORE_ROWS + 2 * SCORE_MARGIN;
    static constexpr int ScoreIndexStep(LineStep step) { return step.dx * SCORE_SIDE + step.dy; }
    // The score changes of a stone's re-scoring, for each player, in the order it visits them, so
    // that taking the stone back subtracts them instead of re-scoring. Only the first
    // LOGGED_STONES stones placed keep them; later ones are re-scored.
    static constexpr int LOGGED_STONES = 64;
    static constexpr int NEIGHBOURS = DIRECTION_COUNT * (SQUARES_AROUND - 1);

    template <int PL, bool TAKE_OUT, int D>
    int32_t* RescoreAlong(Square s, int32_t* changes) const;
    template <int PL, bool TAKE_OUT = false>
    void RescoreFor(Square s, int32_t* changes) const;
    template <int PL, int D>
    const int32_t* RestoreAlong(Square s, const int32_t* changes) const;
    template <int PL>
    void RestoreFor(Square s, const int32_t* changes) const;
    template <int PL>
    void ApplyScoresFor() const;
    void ScoreBits(Square s, uint64_t code) const;
    void WriteSquare(Square s, Cell v);
    void SetSquare(Square s, Cell v);
    void Unstack();

    int width = 0, height = 0;
    Player black = Player::ENGINE;
    RuleSource rule;
    Cell cells[MAX_BOARD_SIDE][MAX_BOARD_SIDE];
    uint32_t occupied[MAX_BOARD_SIDE];
    // ApplyScores takes stones out of the score lines and puts them back as it re-scores.
    mutable uint64_t scoreLines[DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint64_t cellLines[DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint64_t onLines[DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint64_t ownLines[2][DIRECTION_COUNT][PACKED_LINE_COUNT];
    uint64_t onBits[DIRECTION_COUNT][PACKED_LINE_COUNT];  // as ownLines: the squares on the board
    mutable int32_t score[2][SCORE_SIDE * SCORE_SIDE];
    // Per square and direction, of the current size: its line.
    struct SquareLines {
        uint8_t line[DIRECTION_COUNT];
    } squareLines[SQUARE_COUNT];
    WindowTotal evalTotal = 0;
    // Stones the search placed, newest last; applied[i] of them are in player i + 1's scores.
    struct Placed {
        int8_t x, y;  // a square's x and y in a byte each, so that an entry takes 8 bytes
        int32_t evalChange;
        Square At() const { return {x, y}; }
    } placed[SQUARE_COUNT];
    int placedCount = 0;
    mutable int applied[2] = {0, 0};
    mutable int32_t undo[2][LOGGED_STONES][NEIGHBOURS];
    mutable int32_t unloggedUndo[NEIGHBOURS];  // where the changes that are never put back go
};
