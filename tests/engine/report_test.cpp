// The realtime lines' squares as Yixin-Board labels them, and the PV line written from a search's
// line only while the thinking is shown.
#include "engine/report.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/match.h"
#include "core/output.h"
#include "support/gui_labels.h"

namespace {

// A board as the GUI's `start W H` gives it: W columns and H rows; the engine's square is the
// GUI's row (from the top) and column.
struct GuiBoard {
    int columns, rows;
};

TEST(GuiSquareLabel, CornersAndCentresOfEveryShape) {
    const struct {
        GuiBoard board;
        Square square;
        const char* label;
    } cases[] = {
        // The GUI draws row 1 at the bottom and column A at the left.
        {{15, 15}, {0, 0}, "a15"},  {{15, 15}, {0, 14}, "o15"}, {{15, 15}, {14, 0}, "a1"},
        {{15, 15}, {14, 14}, "o1"}, {{15, 15}, {7, 7}, "h8"},   {{15, 15}, {6, 8}, "i9"},
        {{20, 20}, {0, 0}, "a20"},  {{20, 20}, {0, 19}, "t20"}, {{20, 20}, {19, 0}, "a1"},
        {{20, 20}, {19, 19}, "t1"}, {{17, 12}, {0, 0}, "a12"},  {{17, 12}, {0, 16}, "q12"},
        {{17, 12}, {11, 0}, "a1"},  {{17, 12}, {11, 16}, "q1"}, {{12, 17}, {0, 11}, "l17"},
        {{12, 17}, {16, 11}, "l1"}, {{22, 22}, {0, 21}, "v22"}, {{22, 22}, {21, 0}, "a1"},
        {{22, 10}, {9, 21}, "v1"},  {{22, 10}, {0, 21}, "v10"}, {{5, 5}, {2, 2}, "c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.board.columns) + "x" + std::to_string(c.board.rows) + " " +
                     std::to_string(c.square.x) + "," + std::to_string(c.square.y));
        EXPECT_EQ(GuiSquareLabel(c.square, c.board.rows), c.label);
    }
}

// Every square of every board the GUI offers, as it reads the label back: the same square, and
// no two squares share a label.
TEST(GuiSquareLabel, ReadsBackAsTheGuiReadsIt) {
    for (int columns = 5; columns <= 22; columns++)
        for (int rows = 5; rows <= 22; rows++) {
            std::set<std::string> seen;
            for (int x = 0; x < rows; x++)
                for (int y = 0; y < columns; y++) {
                    std::string label = GuiSquareLabel({x, y}, rows);
                    std::optional<Square> back = ReadGuiLabel(label, rows, columns);
                    ASSERT_TRUE(back) << label << " on " << columns << "x" << rows;
                    EXPECT_EQ(back->x, x) << label;
                    EXPECT_EQ(back->y, y) << label;
                    EXPECT_TRUE(seen.insert(label).second) << label;
                }
        }
}

std::vector<std::string> written;
void Keep(const char* line) { written.emplace_back(line); }

class RealtimeLineTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMatchState();
        written.clear();
        SetLineSink(Keep);
    }
    void TearDown() override {
        SetLineSink(nullptr);
        ResetMatchState();
    }
};

TEST_F(RealtimeLineTest, PvIsTheLineInLabels) {
    const Square line[] = {{7, 7}, {6, 8}, {6, 7}, {11, 16}};
    RealtimeLines realtime;
    EXPECT_TRUE(realtime.WantsLines());
    realtime.BestLine(line, 3, 15, 15);
    realtime.BestLine(line + 3, 1, 12, 17);
    realtime.NewBest({7, 7}, 42);
    EXPECT_EQ(written,
              (std::vector<std::string>{"MESSAGE REALTIME PV h8 i9 h9", "MESSAGE REALTIME PV q1",
                                        "MESSAGE REALTIME BEST 7,7", "MESSAGE REALTIME VAL 42"}));
}

// The engine's lines ask the search for its lines, and write them, only while the thinking is
// shown; a search's DEBUG lines never change.
TEST_F(RealtimeLineTest, EngineLinesWantLinesOnlyWhileTheThinkingIsShown) {
    const Square line[] = {{7, 7}, {6, 8}};
    EngineLines lines;
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        MatchState.realtime.store(shown);
        written.clear();
        EXPECT_EQ(lines.WantsLines(), shown);
        lines.NewBest({7, 7}, 5);
        lines.BestLine(line, 2, 15, 15);
        lines.MoveSearched({7, 7}, 5);
        std::vector<std::string> expected;
        if (shown)
            expected = {"MESSAGE REALTIME BEST 7,7", "MESSAGE REALTIME VAL 5",
                        "MESSAGE REALTIME PV h8 i9"};
        expected.push_back("DEBUG Move [7, 7] : 5");
        if (shown) expected.push_back("MESSAGE REALTIME DONE 7,7");
        EXPECT_EQ(written, expected);
    }
}

}  // namespace
