// The line of play the root tells for its best move: the whole line where the reporter wants it,
// through forced blocks, the nodes above the leaves and the wins the threat checks see; the move
// alone where it does not, with the search itself unchanged either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/rule.h"
#include "core/score.h"
#include "eval/evaluate.h"
#include "search/principal_line.h"
#include "search_fixture.h"
#include "support/board_text.h"
#include "support/positions.h"

namespace {

// The DEBUG lines, every new best and every line the root tells.
class LineRecorder : public DebugLines {
public:
    void NewBest(Square move, Value) override { bests.push_back(move); }
    bool WantsLines() override { return wants; }
    void BestLine(const Square* moves, int count, int width, int height) override {
        EXPECT_EQ(width, boardWidth);
        EXPECT_EQ(height, boardHeight);
        told.emplace_back(moves, moves + count);
    }

    bool wants = true;
    int boardWidth = 0, boardHeight = 0;
    std::vector<Square> bests;
    std::vector<std::vector<Square>> told;
};

std::string Text(const std::vector<Square>& line) {
    std::string text;
    for (Square s : line) text += "(" + std::to_string(s.x) + "," + std::to_string(s.y) + ")";
    return text;
}

class LineTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        ctx.reporter = &recorder;
    }

    Value Search(int maxDepth, Square& move, bool wants = true,
                 const LineTrigger& trigger = LineTrigger{}) {
        ctx.stop = 0;
        manualClock = ManualClock{};
        Watch();
        lineTrigger = trigger;
        lineTrigger.search = &ctx;
        capturedLines.clear();
        recorder.bests.clear();
        recorder.wants = wants;
        recorder.boardWidth = pos.Width();
        recorder.boardHeight = pos.Height();
        recorder.told.clear();
        move = NO_SQUARE;
        return Root(move, maxDepth);
    }

    // The last line told: it starts with the move chosen, and plays empty squares of the board,
    // each once.
    std::vector<Square> LastLine(Square move) {
        if (recorder.told.empty()) {
            ADD_FAILURE() << "no line told";
            return {};
        }
        std::vector<Square> line = recorder.told.back();
        EXPECT_FALSE(line.empty());
        if (line.empty()) return line;
        EXPECT_EQ(line[0], move) << Text(line);
        for (size_t i = 0; i < line.size(); i++) {
            EXPECT_TRUE(pos.OnBoard(line[i]) && pos.IsEmpty(line[i])) << Text(line);
            EXPECT_EQ(std::count(line.begin(), line.begin() + i, line[i]), 0) << Text(line);
        }
        EXPECT_EQ(Text(line), Text({ctx.line.moves, ctx.line.moves + ctx.line.length}));
        return line;
    }

    // The evaluation where the line ends, from the engine's side: the root's score, when the line
    // is the one whose leaf gave it.
    Value ValueAtTheEnd(const std::vector<Square>& line) {
        Player p = Player::ENGINE;
        for (Square s : line) {
            pos.Place(s, p);
            p = ~p;
        }
        Value end = EvaluatePosition(pos, p);
        for (auto s = line.rbegin(); s != line.rend(); ++s) pos.TakeBack(*s);
        return p == Player::ENGINE ? end : -end;
    }

    LineRecorder recorder;
};

// x plays (5,4): a four along the row, which o must block at (6,4), and a three along the column
// that o cannot stop from becoming an open four at (5,1).
// clang-format off
const char* const FOUR_THREE =
    ". . . . . . . . ."
    ". . . . . . . . ."
    ". . . . . x . . ."
    ". . . . . x . . ."
    ". o x x x . . . ."
    ". . . . . . . . ."
    ". . . . . o . . ."
    ". . . . . . . . ."
    "o . . . . . . . o";
// clang-format on

TEST_F(LineTest, AForcedWinIsToldAsTheWholeSequence) {
    SetBoardFromText(pos, 9, 9, FOUR_THREE);
    Square move;
    EXPECT_EQ(Search(MAX_SEARCH_DEPTH, move), WinIn(5));
    EXPECT_EQ(Text(LastLine(move)), Text({{5, 4}, {6, 4}, {5, 1}}));
}

// The same searches with and without lines: the same DEBUG lines, statistics, scores and moves.
// With lines, the line of a score short of a win reaches the leaf whose value the root backed
// up; without, it is the move alone.
TEST_F(LineTest, KeepingLinesChangesNoSearch) {
    const struct {
        const char* name;
        Drawing board;
        int rule;
        int depth;
    } cases[] = {
        {"quiet", QUIET_EARLY_GAME, 0, 8},
        {"quiet, exact five", QUIET_EARLY_GAME, 1, 8},
        {"quiet, renju", QUIET_EARLY_GAME, 4, 8},
        {"quiet, caro", QUIET_EARLY_GAME, 8, 8},
        {"centre pair", CENTRE_PAIR, 0, 10},
        {"an open three to answer",
         {15,
          15,
          {5, 5},
          5,
          ". o o o ."
          ". . x . ."
          ". x . . ."},
         0,
         8},
        {"a four and a three", {9, 9, {0, 0}, 9, FOUR_THREE}, 0, 8},
        {"rectangle",
         {12,
          17,
          {4, 6},
          4,
          ". o . ."
          "x x o ."
          ". x . o"},
         0,
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pos.SetRule(PlayedRule(c.rule));
        SetBoard(pos, c.board);
        std::string before = BoardToText(pos);
        Square plain, lined;
        Value plainScore = Search(c.depth, plain, false);
        std::vector<std::string> plainLines = capturedLines;
        SearchStats plainStats = ctx.stats;
        std::vector<Square> alone = LastLine(plain);
        EXPECT_EQ(alone.size(), 1u) << Text(alone);

        Value linedScore = Search(c.depth, lined, true);
        EXPECT_EQ(BoardToText(pos), before);
        EXPECT_EQ(linedScore, plainScore);
        EXPECT_EQ(lined, plain);
        EXPECT_EQ(capturedLines, plainLines);
        EXPECT_EQ(ctx.stats.nodeCount, plainStats.nodeCount);
        EXPECT_EQ(ctx.stats.cutoffCount, plainStats.cutoffCount);
        EXPECT_EQ(ctx.stats.evalCalls, plainStats.evalCalls);
        EXPECT_EQ(ctx.stats.genCalls, plainStats.genCalls);
        EXPECT_EQ(ctx.stats.threatCalls, plainStats.threatCalls);
        std::vector<Square> line = LastLine(lined);
        if (linedScore < SCORE_DECISIVE) {
            EXPECT_GE(int(line.size()), ctx.depthReached) << Text(line);
            EXPECT_EQ(ValueAtTheEnd(line), linedScore) << Text(line);
        }
        // Each new best is told with its line, and nothing else is.
        ASSERT_EQ(recorder.told.size(), recorder.bests.size());
        for (size_t i = 0; i < recorder.bests.size(); i++)
            EXPECT_EQ(recorder.told[i][0], recorder.bests[i]);
    }
}

// o has two open threes far apart, x only fours that o blocks before playing one of them.
// clang-format off
const Drawing TWO_THREES_AGAINST_FOURS = {15, 15, {0, 0}, 15,
    ". . . . . . . . . . . . . . ."
    ". . o o o . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    "o x x x . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . o . . . . ."
    ". . . . . . . . . o . . . . ."
    ". . . . . . o . . o . . . . ."
    ". . . . . . x . . . . . . . ."
    ". . . . . . x . . . . . . . ."
    ". . . . . . x . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . ."
    ". . . . . . . . . . . . . . .",
};
// clang-format on

// A move the root chooses without a new best in an iteration is told as a line of its own, so the
// last line told always starts with the move: forced answers, a single move, and time-outs.
TEST_F(LineTest, TheLastLineStartsWithTheMoveChosen) {
    // clang-format off
    const char* const ownFive =
        ". . . . . . . . ."
        ". . . . . . . . ."
        ". . . . . . . . ."
        "o x x x x . . . ."
        ". . . . . . . . ."
        ". . o o o o . . ."
        ". . . . . . . . ."
        ". . . . . . . . ."
        ". . . . . . . . .";
    const char* const oneEmpty =
        "x x o o x"
        "o o x x o"
        "x x o o x"
        "o o x x o"
        "x x o o .";
    // clang-format on
    SetBoardFromText(pos, 9, 9, ownFive);
    Square move;
    Search(MAX_SEARCH_DEPTH, move);
    EXPECT_EQ(move, (Square{5, 3}));
    EXPECT_EQ(LastLine(move).size(), 1u);

    SetBoardFromText(pos, 9, 9, TWO_OPEN_THREES);
    EXPECT_EQ(Search(MAX_SEARCH_DEPTH, move), SCORE_TWO_FOURS);
    EXPECT_EQ(LastLine(move).size(), 1u);

    SetBoardFromText(pos, 5, 5, oneEmpty);
    Search(MAX_SEARCH_DEPTH, move);
    EXPECT_EQ(move, (Square{4, 4}));
    EXPECT_EQ(LastLine(move).size(), 1u);

    // Time out on the first root move: the first move, searched in no iteration that completed.
    SetBoard(pos, QUIET_EARLY_GAME);
    Search(MAX_SEARCH_DEPTH, move, true, {"DEBUG Move", 1, false, 100000});
    EXPECT_EQ(capturedLines.back(), "DEBUG Timeout");
    EXPECT_EQ(recorder.told.size(), 1u);
    EXPECT_EQ(LastLine(move).size(), 1u);

    // Time out after two root moves that lose: the next one, after the line of the first.
    SetBoard(pos, TWO_THREES_AGAINST_FOURS);
    Search(6, move, true, {"DEBUG Move", 2, false, 100000});
    EXPECT_EQ(capturedLines.back(), "DEBUG Timeout");
    ASSERT_EQ(recorder.told.size(), 2u);
    EXPECT_NE(recorder.told[0][0], move);
    EXPECT_EQ(LastLine(move).size(), 1u);
}

}  // namespace
