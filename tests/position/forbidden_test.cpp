// Renju's forbidden squares: the engine's fast check and the referee's plain one on drawn
// boards, under every symmetry of the board and with the colours swapped; the fast check
// against the judge's positions; and the two checks equal on random boards.
#include "position/forbidden.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness/referee.h"
#include "position/position.h"
#include "support/board_text.h"
#include "support/renju_positions.h"

namespace {

using Check = bool (*)(const Position&, Player, Square);

// Both checks are brought to one signature so that each drawing can run through them in the same
// loop; the name tells them apart in a failure message.
struct Checker {
    const char* name;
    Check check;
};

bool Fast(const Position& pos, Player black, Square s) { return IsForbidden(pos, black, s); }

// The referee's view is built again on every call. That is fine for one square a board, but the
// random test below, which asks about every empty square, builds it once for each board instead.
bool Plain(const Position& pos, Player black, Square s) {
    return IsForbiddenPlain(RefereeView(pos), black, s);
}

const Checker CHECKERS[] = {{"fast", Fast}, {"plain", Plain}};

// Black is 'x'; '*' marks the empty square asked about.
struct DrawnCase {
    // The board text is read row by row from the top with spaces ignored, so it must hold exactly
    // width times height other characters, one of them the star. The name appears in failure
    // messages.
    const char* name;
    int width, height;
    const char* board;
    bool forbidden;
};

// Two fours on one line count when each has its own completing square: in ". x x x . * . x x x ."
// the stone at 5 makes five with 4 filled (1 to 5) and again with 6 filled (5 to 9). With a fourth
// stone at 10, filling 6 makes six, so only one four is left and the move is allowed. A straight
// four completes at both ends but is still a single four.
const DrawnCase DRAWN[] = {
    {"double three", 9, 9,
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . x . . ."
     ". . . . . x . . ."
     ". . . x . * x . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . .",
     true},
    {"a three whose only completing square is an overline is no three", 9, 9,
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . x . . . ."
     ". . . . x x . . ."
     ". . . . x x . . ."
     ". . . x . * x . ."
     ". . . . x . . . ."
     ". . . . x . . . ."
     ". . . . . . . . .",
     false},
    {"a three whose only completing square makes five is no three", 9, 9,
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . x . . . ."
     ". . . . x x . . ."
     ". . . . x x . . ."
     ". . . x . * x . ."
     ". . . . x . . . ."
     ". . . . . . . . ."
     ". . . . . . . . .",
     false},
    {"a three with one completing square forbidden and one allowed", 9, 9,
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . x . ."
     ". . . . . x x . ."
     ". . . . . x x . ."
     ". . . x x * . . ."
     ". . . . . . x . ."
     ". . . . . . x . ."
     ". . . . . . . . .",
     true},
    {"a three blocked at one end is no three", 9, 9,
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . x . . . ."
     ". . . . x . . . ."
     ". o x x * . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . .",
     false},
    {"a three against the edge is no three", 9, 9,
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . x . . . . . ."
     ". . x . . . . . ."
     "x x * . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . .",
     false},
    {"four and three", 9, 9,
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . x . . . ."
     ". . . . x . . . ."
     ". x x x * . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . .",
     false},
    {"double four on two lines", 9, 9,
     ". . . . . . . . ."
     ". . . . x . . . ."
     ". . . . x . . . ."
     ". . . . x . . . ."
     ". x x x * . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . .",
     true},
    {"five beside a double four", 9, 9,
     ". . . . . . . . ."
     ". x . . x . . . ."
     ". . x . x . . . ."
     ". . . x x . . . ."
     "x x x x * . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . .",
     false},
    {"five beside an overline", 9, 9,
     ". . . . x . . . ."
     ". . . . x . . . ."
     ". . . . x . . . ."
     ". . . . x . . . ."
     "x x x x * . . . ."
     ". . . . x . . . ."
     ". . . . . . . . ."
     ". . . . . . . . ."
     ". . . . . . . . .",
     false},
    {"double four on one line: three, gap, move, gap, three", 11, 1, ". x x x . * . x x x .", true},
    {"double four on one line: two, gap, move and one, gap, two", 10, 1, ". x x . * x . x x .",
     true},
    {"double four on one line: two, gap, one and move, gap, two", 10, 1, ". x x . x * . x x .",
     true},
    {"double four on one line: one, gap, move and two, gap, one", 9, 1, ". x . * x x . x .", true},
    {"double four on one line: one, gap, two around the move, gap, one", 9, 1, ". x . x * x . x .",
     true},
    {"double four on one line: one, gap, two and move, gap, one", 9, 1, ". x . x x * . x .", true},
    {"one line, the second five would be six", 12, 1, ". x x x . * . x x x x .", false},
    {"one line, the second five would be six (two and two)", 11, 1, ". x x . * x . x x x .", false},
    {"straight four", 8, 1, ". . x x * x . .", false},
    {"overline", 8, 1, ". x x * x x x .", true},
    {"overline between the edges", 6, 1, "x x x * x x", true},
    {"other player's stone cuts an overline", 8, 1, "x o x x * x x x", true},
    {"winning-line stone cuts an overline into a five", 8, 1, "x w x x * x x .", false},
};

// The drawing under symmetry t (bit 0 mirrors x, bit 1 mirrors y, bit 2 swaps x and y), and
// the colours swapped if asked.
std::string Transform(const DrawnCase& c, int t, bool swapColours, int& width, int& height,
                      int& starX, int& starY) {
    // Dropping the spaces first makes a cell's index y * width + x, which the loops below rely on.
    std::string cells;
    for (const char* p = c.board; *p; p++)
        if (*p != ' ') cells += *p;
    // Swapping x and y turns a drawing of 11 by 1 into one of 1 by 11, so the output's sides swap
    // as well.
    width = t & 4 ? c.height : c.width;
    height = t & 4 ? c.width : c.height;
    std::string out(cells.size(), '.');
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) {
            // The mirrors use the drawing's own sides and so must come before the swap. With t = 5
            // on a 12 by 1 drawing, a star at (5,0) is mirrored to (6,0) and then swapped to
            // (0,6); on the new board, 1 wide, that is index 6.
            int tx = t & 1 ? c.width - 1 - x : x, ty = t & 2 ? c.height - 1 - y : y;
            if (t & 4) std::swap(tx, ty);
            char cell = cells[y * c.width + x];
            // Only the two players' stones trade places. Winning-line stones belong to neither
            // colour and stay, as does the star.
            if (swapColours && cell == 'x')
                cell = 'o';
            else if (swapColours && cell == 'o')
                cell = 'x';
            // The star's square is handed back in the new coordinates and written as empty, since
            // the checks are asked about a stone not yet placed.
            if (cell == '*') starX = tx, starY = ty, cell = '.';
            out[ty * width + tx] = cell;
        }
    return out;
}

// Eight symmetries, two colourings and two checkers make 32 answers for each drawing, all of which
// must equal the one verdict written beside it.
TEST(ForbiddenTest, DrawnBoardsUnderEverySymmetryAndBothColours) {
    for (const DrawnCase& c : DRAWN)
        for (int t = 0; t < 8; t++)
            for (bool swapColours : {false, true}) {
                // The star's square starts off the board because Transform writes it only on
                // meeting a star.
                int width, height, x = -1, y = -1;
                std::string board = Transform(c, t, swapColours, width, height, x, y);
                Position pos;
                SetBoardFromText(pos, width, height, board.c_str());
                // Black follows the stones: once the colours are swapped, the drawing's 'x' stones
                // are 'o' on the board, so the player asked about changes too and the verdict
                // stays the same.
                Player black = swapColours ? Player::OPPONENT : Player::ENGINE;
                for (const Checker& checker : CHECKERS)
                    EXPECT_EQ(checker.check(pos, black, {x, y}), c.forbidden)
                        << checker.name << ": " << c.name << ", symmetry " << t
                        << (swapColours ? ", colours swapped" : "") << ", square " << x << "," << y
                        << "\n"
                        << BoardToText(pos);
            }
}

// Shapes against the far edges of a board, drawn for its bottom right corner: the last row and
// column are squares, and what lies past them closes a line as the other player's stone does.
const DrawnCase CORNERS[] = {
    {"double three a square from the edge", 6, 6,
     ". . . . . ."
     ". . . . . ."
     "x x * . . ."
     ". . x . . ."
     ". . x . . ."
     ". . . . . .",
     true},
    {"the edge closes one of the threes", 6, 6,
     ". . . . . ."
     ". . . . . ."
     ". . . . . ."
     "x x * . . ."
     ". . x . . ."
     ". . x . . .",
     false},
    {"overline into the corner", 6, 1, "x x * x x x", true},
    {"exactly five into the corner", 6, 1, ". x * x x x", false},
    {"double four against the edge", 1, 9, "x x x . * . x x x", true},
};

// Each shape under every symmetry in the corner its edges then face, on the largest boards, square
// and not, for both colours.
TEST(ForbiddenTest, ShapesInTheCornersOfTheLargestBoards) {
    // Boards with one side a square shorter put the far edges at different distances in x and y,
    // so a check that took one side for the other would show up here.
    const int sizes[][2] = {{MAX_BOARD_SIDE, MAX_BOARD_SIDE},
                            {MAX_BOARD_SIDE - 1, MAX_BOARD_SIDE},
                            {MAX_BOARD_SIDE, MAX_BOARD_SIDE - 1}};
    for (const auto& size : sizes)
        for (const DrawnCase& c : CORNERS)
            for (int t = 0; t < 8; t++)
                for (bool swapColours : {false, true}) {
                    int width, height, x = -1, y = -1;
                    std::string drawn = Transform(c, t, swapColours, width, height, x, y);
                    // Where the drawing's bottom right corner went decides the board's corner.
                    int farX = t & 1 ? 0 : c.width - 1, farY = t & 2 ? 0 : c.height - 1;
                    // The corner goes through the same mirrors and then the same swap as the cells
                    // in Transform; another order would push shapes against the wrong edge. For
                    // the 1 by 9 drawing with t = 4, (0,8) becomes (8,0).
                    if (t & 4) std::swap(farX, farY);
                    // A corner still on the drawing's far side moves the drawing to the board's
                    // far side; a mirrored one leaves it at 0. A side of length 1 has its near and
                    // far ends in one place and always goes to the far edge.
                    Square at = {farX == width - 1 ? size[0] - width : 0,
                                 farY == height - 1 ? size[1] - height : 0};
                    Position pos(size[0], size[1]);
                    DrawRows(pos, at, drawn.c_str(), width);
                    // Transform gives the star within the drawing, so the drawing's offset on the
                    // board has to be added.
                    Square square = {at.x + x, at.y + y};
                    Player black = swapColours ? Player::OPPONENT : Player::ENGINE;
                    for (const Checker& checker : CHECKERS)
                        EXPECT_EQ(checker.check(pos, black, square), c.forbidden)
                            << checker.name << ": " << c.name << ", symmetry " << t
                            << (swapColours ? ", colours swapped" : "") << ", square " << square
                            << "\n"
                            << BoardToText(pos);
                }
}

// The first answer shows that the line of six does make its end square forbidden, so the second
// can only be false because a stone already stands there.
TEST(ForbiddenTest, OccupiedSquaresAreNeverForbidden) {
    Position pos;
    SetBoardFromText(pos, 8, 1, ". x x x x x x .");
    for (const Checker& checker : CHECKERS) {
        EXPECT_TRUE(checker.check(pos, Player::ENGINE, {0, 0})) << checker.name;  // a seventh
        EXPECT_FALSE(checker.check(pos, Player::ENGINE, {3, 0})) << checker.name;
    }
}

// Every empty square of every position, forbidden and allowed alike, for black as either player.
TEST(ForbiddenTest, FastCheckMatchesTheJudge) {
    std::vector<RenjuPosition> positions = LoadRenjuPositions();
    // An exact count stops a data file that is missing or cut short from letting the loops below
    // pass with little or nothing compared.
    ASSERT_EQ(positions.size(), 100u);
    Position pos;
    for (const RenjuPosition& p : positions)
        for (Player black : PLAYERS) {
            // The same position is set up with black as the engine and then as the opponent, and
            // the judge's list holds for both.
            SetBoardFromPosition(pos, p, black);
            std::set<std::pair<int, int>> listed(p.forbidden.begin(), p.forbidden.end());
            for (int x = 0; x < p.size; x++)
                for (int y = 0; y < p.size; y++) {
                    if (!pos.IsEmpty({x, y})) continue;
                    // The comparison works both ways: a listed square must be forbidden, and an
                    // empty square that is not listed must be allowed.
                    EXPECT_EQ(IsForbidden(pos, black, {x, y}), listed.count({x, y}) == 1)
                        << p.name << " square " << x << "," << y << " black "
                        << testing::PrintToString(black);
                }
        }
}

// Random boards of every shape, sparse to crowded, with winning-line stones.
TEST(ForbiddenTest, FastCheckEqualsPlainOnRandomBoards) {
    // The fixed seed repeats the same boards from run to run, though another standard library may
    // draw different numbers from the distributions.
    std::mt19937 random(20240614);
    int forbiddenSeen = 0, failures = 0;
    Position pos;
    // The limit of five failures is looked at only between boards, so one bad board is still
    // reported in full and may go past it.
    for (int round = 0; round < 4000 && failures < 5; round++) {
        pos.Resize(std::uniform_int_distribution<int>(5, MAX_BOARD_SIDE)(random),
                   std::uniform_int_distribution<int>(5, MAX_BOARD_SIDE)(random));
        Player black = round % 2 ? Player::OPPONENT : Player::ENGINE;
        // The shares add up to at most 0.85, so even the most crowded boards keep about a seventh
        // of their squares empty, and only empty squares are compared.
        double blackShare = std::uniform_real_distribution<double>(0.1, 0.5)(random);
        double whiteShare = std::uniform_real_distribution<double>(0.0, 0.3)(random);
        // Every third round has winning-line stones while black changes every second round, so
        // both players meet them as black: round 0 as the engine, round 3 as the opponent.
        double winShare = round % 3 == 0 ? 0.05 : 0.0;
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        for (int x = 0; x < pos.Width(); x++)
            for (int y = 0; y < pos.Height(); y++) {
                // One draw is cut into bands, so the shares hold as given. With shares 0.3, 0.2
                // and 0.05, 0.28 is a black stone, 0.45 a white one, 0.53 a winning-line stone and
                // 0.6 empty.
                double r = draw(random);
                pos.Set({x, y}, r < blackShare                           ? StoneOf(black)
                                : r < blackShare + whiteShare            ? StoneOf(~black)
                                : r < blackShare + whiteShare + winShare ? CELL_WIN
                                                                         : CELL_EMPTY);
            }
        RefereeBoard plainBoard = RefereeView(pos);
        for (int x = 0; x < pos.Width(); x++)
            for (int y = 0; y < pos.Height(); y++) {
                if (!pos.IsEmpty({x, y})) continue;
                bool plain = IsForbiddenPlain(plainBoard, black, {x, y});
                // Counted from the plain check, so a fault in the fast one cannot hide a lack of
                // forbidden squares. The bound after the loops asks for more than 2.5 a board on
                // average over 4000 boards, which a run cut short by failures may miss as well.
                forbiddenSeen += plain;
                if (IsForbidden(pos, black, {x, y}) == plain) continue;
                ADD_FAILURE() << "square " << x << "," << y << " black "
                              << testing::PrintToString(black) << " plain " << plain << "\n"
                              << BoardToText(pos);
                failures++;
            }
    }
    // The boards must reach the rule at all: a generator that never makes a forbidden square
    // would let any check pass.
    EXPECT_GT(forbiddenSeen, 10000);
}

}  // namespace
