// Random positions searched under random time limits and stop requests: whatever path the search
// takes, it plays only on empty squares inside the board, alternates the players, and leaves
// exactly the stones it found.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/score.h"
#include "search/alphabeta.h"
#include "search/root.h"
#include "search_fixture.h"
#include "support/board_text.h"

namespace {

// The cells as they stood before the search. RandomTimeOrStop copies the whole array, so squares
// beyond a smaller board are covered too.
Cell original[MAX_BOARD_SIDE][MAX_BOARD_SIDE];
// The cell value of the side that plays first in the search. Each test sets it, since the value
// outlives a test that runs before it in the same process.
Cell firstMover = CELL_OWN;
long stopAtReading = 0;  // 0: no stop request
std::string violation;
SearchContext* searching = nullptr;  // whose stop flag the stop request raises

// Runs at every clock reading, that is inside every node and every threat query.
void CheckBoardWhileSearching() {
    // Comes before the early return, so a fault already recorded does not keep the stop request
    // from being raised.
    if (stopAtReading && manualClock.readings == stopAtReading) searching->stop = 1;
    if (!violation.empty()) return;
    const Position& pos = *manualClock.position;
    const Cell* cells = pos.CellArray();
    int firstMoverStones = 0, otherStones = 0;
    // Scans the full array rather than the width and height in play; otherwise a stone put outside
    // a small board would go unseen.
    for (int x = 0; x < MAX_BOARD_SIDE; x++)
        for (int y = 0; y < MAX_BOARD_SIDE; y++) {
            // original is a raw copy of the cell array, so [x][y] has to name the same cell as
            // SquareIndex.
            Cell now = cells[SquareIndex({x, y})], was = original[x][y];
            if (now == was) continue;
            const char* fault = nullptr;
            // Tested first, so that a change outside the board is reported as such even where the
            // cell was empty. A stone removed from the starting position counts as overwritten.
            if (!pos.OnBoard({x, y}))
                fault = "stone off the board";
            else if (was != CELL_EMPTY)
                fault = "stone overwritten";
            else if (now == firstMover)
                firstMoverStones++;
            else if (now == StoneOf(~OwnerOf(firstMover)))
                otherStones++;
            else
                fault = "strange cell value";
            if (fault) violation = fault + (" at " + std::to_string(x) + "," + std::to_string(y));
        }
    // Stones added by the search must alternate: after three plies the counts are 2 and 1, a lead
    // of 1. Two stones running by the first mover give a lead of 2, and one by the other side
    // alone gives -1.
    int lead = firstMoverStones - otherStones;
    if (lead != 0 && lead != 1)
        violation = "players out of turn: " + std::to_string(firstMoverStones) + " against " +
                    std::to_string(otherStones);
}

void RandomBoard(Position& pos, std::mt19937& random) {
    pos.Resize(std::uniform_int_distribution<int>(5, MAX_BOARD_SIDE)(random),
               std::uniform_int_distribution<int>(5, MAX_BOARD_SIDE)(random));
    pos.SetRule(PlayedRule(std::uniform_int_distribution<int>(0, 1)(random)));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // With a density of 0.4, a draw below 0.004 gives CELL_WIN, below 0.2 an own stone, below 0.4
    // an opposing one, and the rest stay empty.
    double density = unit(random) * 0.45;
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++) {
            double r = unit(random);
            if (r < density * 0.01)
                pos.Set({x, y}, CELL_WIN);
            else if (r < density)
                pos.Set({x, y}, r < density / 2 ? CELL_OWN : CELL_OPP);
        }
}

class BoardProperty : public SearchTest {
protected:
    // Clock one tick per reading; the limit, or a stop request, falls anywhere in the search.
    void RandomTimeOrStop(std::mt19937& random) {
        int budget = std::uniform_int_distribution<int>(1, 20000)(random);
        bool stop = std::uniform_int_distribution<int>(0, 2)(random) == 0;
        // Assigning a fresh clock wipes its settings and reading count, so Watch and the
        // assignments below must follow it.
        manualClock = ManualClock{};
        Watch();
        manualClock.step = 1;
        manualClock.onReading = CheckBoardWhileSearching;
        ctx.limits.timeoutTurn = stop ? 1000000 : 100 + budget;
        stopAtReading = stop ? budget : 0;
        searching = &ctx;
        // The previous round may have left the flag raised.
        ctx.stop = 0;
        capturedLines.clear();
        std::memcpy(original, pos.CellArray(), sizeof original);
        total = pos.Total();
        violation.clear();
    }
    // The check at clock readings sees faults in mid-search; the comparison here catches a stone
    // left behind in proper turn, which that check accepts.
    void ExpectBoardAsFound(const std::string& label) {
        EXPECT_EQ(violation, "") << label;
        EXPECT_EQ(std::memcmp(original, pos.CellArray(), sizeof original), 0) << label << "after:\n"
                                                                              << BoardToText(pos);
        EXPECT_EQ(pos.Total(), total) << label;
    }
    WindowTotal total = 0;
};

TEST_F(BoardProperty, RootSearchLeavesTheBoardAndPlaysOnAnEmptySquare) {
    std::mt19937 random(5150);
    for (int round = 0; round < 150; round++) {
        RandomBoard(pos, random);
        RandomTimeOrStop(random);
        firstMover = CELL_OWN;
        // Built before the search, so a failure shows the position as it was given.
        std::string label = "round " + std::to_string(round) + "\n" + BoardToText(pos);
        Square move = NO_SQUARE;
        int32_t score = Root(move, 8);
        ExpectBoardAsFound(label);
        if (move == NO_SQUARE) {
            EXPECT_EQ(score, SCORE_NONE) << label;  // only when there was no root move at all
        } else {
            // Ends the test on a move outside the board, before IsEmpty is asked about it.
            ASSERT_TRUE(pos.OnBoard(move)) << label << move;
            EXPECT_TRUE(pos.IsEmpty(move)) << label << move;
        }
        if (HasFailure()) break;
    }
}

TEST_F(BoardProperty, NodeSearchLeavesTheBoard) {
    std::mt19937 random(6160);
    for (int round = 0; round < 300; round++) {
        RandomBoard(pos, random);
        RandomTimeOrStop(random);
        Player p = PLAYERS[std::uniform_int_distribution<int>(0, 1)(random)];
        int depth = std::uniform_int_distribution<int>(0, 5)(random);
        // Last stones: a random square, often none so that the queries scan the whole board.
        auto coordinate = [&](int side) {
            // For a side of 15 this draws from -7 to 14. Seven of the 22 values are negative, so a
            // little over half of the squares fall off the board.
            return std::uniform_int_distribution<int>(-side / 2, side - 1)(random);
        };
        int ownX = coordinate(pos.Width()), ownY = coordinate(pos.Height());
        int oppX = coordinate(pos.Width()), oppY = coordinate(pos.Height());
        firstMover = StoneOf(p);
        // Node is entered without Root here, so the counters and start tick are renewed by hand;
        // the old tick belongs to a clock that has since been reset.
        ctx.stats = SearchStats{};
        ctx.stats.startTick = manualClock.now;
        // The score is ignored: whatever the search returns when cut short, only the board is
        // judged.
        Node(p, depth, SCORE_NONE, -SCORE_NONE, {ownX, ownY}, {oppX, oppY});
        ExpectBoardAsFound("round " + std::to_string(round) + "\n" + BoardToText(pos));
        if (HasFailure()) break;
    }
}

}  // namespace
