// The real pbrain-kelo driven as Yixin-Board drives it: the GUI's own command sequences (its
// start, games, analyses, stop, rule switch, swap2 steps from both sides, a non-square board),
// every line read as the GUI reads it, and after each step the engine's board (SHOWBOARD) held
// equal to the GUI's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/player.h"
#include "core/rule.h"
#include "core/square.h"
#include "harness/engine_process.h"
#include "harness/referee.h"
#include "support/board_text.h"
#include "support/gui_labels.h"

namespace {

// The GUI's hash setting means something only to the plus brain, whose table it sizes.
std::string MaxHashSizeLine() {
    return TestingPlusBrain() ? "MESSAGE INFO MAX_HASH_SIZE 20" : "MESSAGE INFO MAX_HASH_SIZE 1";
}

struct SquareOrder {
    bool operator()(Square a, Square b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};
using Squares = std::set<Square, SquareOrder>;

int Prompt() { return ScaledMs(3000); }

// How the GUI reads an engine line: its parser tries these prefixes in this order, on the line
// upper-cased, and takes anything else for a move.
enum class Read { OK, SWAP2, REALTIME, INFO, SHOWN, FORBID, MOVE };

Read ReadAsGui(std::string line) {
    for (char& c : line) c = char(std::toupper(static_cast<unsigned char>(c)));
    auto starts = [&](const char* prefix) { return line.rfind(prefix, 0) == 0; };
    if (starts("OK")) return Read::OK;
    for (const char* swap2 : {"MOVE1", "MOVE2", "MOVE3", "MOVE4", "MOVE5", "SWAP1 NO", "SWAP1 YES",
                              "SWAP2 NO", "SWAP2 YES"})
        if (starts((std::string("MESSAGE SWAP2 ") + swap2).c_str())) return Read::SWAP2;
    if (starts("MESSAGE REALTIME")) return Read::REALTIME;
    if (starts("MESSAGE INFO")) return Read::INFO;
    if (starts("MESSAGE") || starts("DETAIL") || starts("DEBUG") || starts("ERROR") ||
        starts("UNKNOWN"))
        return Read::SHOWN;
    if (starts("FORBID")) return Read::FORBID;
    return Read::MOVE;
}

bool IsComplaint(const std::string& line) {
    return line.rfind("ERROR", 0) == 0 || line.rfind("UNKNOWN", 0) == 0;
}

// The GUI's levels: a time per turn, its unlimited level, and an unlimited one with a node budget.
std::vector<std::string> TimedLevel(int turnMs) {
    return {"INFO timeout_turn " + std::to_string(turnMs),
            "INFO timeout_match 100000000",
            "INFO time_left 100000000",
            "INFO max_node 500000000",
            "INFO max_depth 225",
            "INFO time_increment 0"};
}

std::vector<std::string> UnlimitedLevel(int maxNode = -1) {
    return {"INFO max_node " + std::to_string(maxNode),
            "INFO timeout_match 100000000",
            "INFO time_left 100000000",
            "INFO timeout_turn 2000000",
            "INFO max_depth 225",
            "INFO time_increment 0"};
}

enum GuiRule { FREESTYLE = 0, STANDARD = 1, RENJU = 2 };

// The GUI's side of the exchange: its board as the moves played in order (black first, squares
// as the engine names them: x is the GUI's row), the colour it last told the engine it plays,
// and every engine line read.
class YixinGui {
public:
    YixinGui(int columns, int rows, GuiRule rule, const std::vector<std::string>& level)
        : columns(columns), rows(rows) {
        // init_engine, then the rule menu's set_rule.
        Send({"info show_detail 1", "yxshowinfo", "START " + Size()});
        ExpectLines({"MESSAGE INFO MAX_THREAD_NUM 1", MaxHashSizeLine(), "OK"});
        Send(level);
        Send({"INFO caution_factor 1", "INFO thread_num 1", "INFO hash_size 0", "INFO pondering 0",
              "INFO vcthread 0", "INFO rule " + std::to_string(rule)});
        ShowForbidden();
        Send({"yxquerydatabaseall", "done", "info usedatabase 1"});
        ExpectLine("FORBID .");
    }

    ~YixinGui() {
        engine.SendLine("END");
        EXPECT_EQ(engine.WaitExit(Prompt()), 0);
    }

    void Send(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) engine.SendLine(line);
    }

    // "start W H", the listing command, the stones with 1 for the side to move, done: the engine
    // then holds the side to move.
    void SendPosition(const std::string& command) {
        Send({"start " + Size(), command});
        for (size_t i = 0; i < path.size(); i++)
            engine.SendLine(std::to_string(path[i].x) + "," + std::to_string(path[i].y) + "," +
                            (path.size() % 2 == i % 2 ? "1" : "2"));
        engine.SendLine("done");
        engineBlack = path.size() % 2 == 0;
        ExpectLine("OK");
    }

    // The player's stone, sent alone as the GUI sends it once the engine is in step.
    void Turn(Square s) {
        engineBlack = path.size() % 2 == 1;
        Play(s);
        Send({"INFO time_left 100000000",
              "turn " + std::to_string(s.x) + "," + std::to_string(s.y)});
    }

    // The database query the GUI sends after every move, while the engine may think.
    void QueryDatabase() {
        engine.SendLine("yxquerydatabaseall");
        for (const Square& s : path)
            engine.SendLine(std::to_string(s.x) + "," + std::to_string(s.y));
        engine.SendLine("done");
    }

    // The forbidden marks: the position by yxboard, then yxshowforbid.
    void ShowForbidden() {
        SendPosition("yxboard");
        engine.SendLine("yxshowforbid");
    }

    // The square, or the first free one after it in the engine's scan order.
    Square Free(Square s) const {
        for (int i = s.x * columns + s.y;; i = (i + 1) % (rows * columns)) {
            Square at{i / columns, i % columns};
            if (std::count(path.begin(), path.end(), at) == 0) return at;
        }
    }

    void Play(Square s) {
        ASSERT_TRUE(s.x >= 0 && s.x < rows && s.y >= 0 && s.y < columns)
            << s.x << "," << s.y << " is off the GUI's board";
        ASSERT_EQ(std::count(path.begin(), path.end(), s), 0)
            << s.x << "," << s.y << " is taken on the GUI's board";
        path.push_back(s);
    }

    // Lines up to the first the GUI takes for a move, which it plays; none may complain.
    Square ReadMove(int timeoutMs) {
        for (;;) {
            std::optional<std::string> line = engine.ReadLine(timeoutMs);
            if (!line) {
                ADD_FAILURE() << "no move within " << timeoutMs << " ms";
                return NO_SQUARE;
            }
            lines.push_back(*line);
            EXPECT_FALSE(IsComplaint(*line)) << *line;
            if (ReadAsGui(*line) != Read::MOVE) continue;
            Square s = NO_SQUARE;
            int used = 0;
            EXPECT_EQ(std::sscanf(line->c_str(), "%d,%d%n", &s.x, &s.y, &used), 2) << *line;
            EXPECT_EQ(used, int(line->size())) << *line;
            Play(s);
            return s;
        }
    }

    // The next line that is no line of a search's progress: DEBUG, realtime, evaluation and
    // swap2 option lines are passed over, and `diagnostic` lines (SHOWBOARD's) kept.
    std::string ReadAnswer(int timeoutMs, const char* diagnostic = "DEBUG board ") {
        for (;;) {
            std::optional<std::string> line = engine.ReadLine(timeoutMs);
            if (!line) return "(nothing within " + std::to_string(timeoutMs) + " ms)";
            lines.push_back(*line);
            auto starts = [&](const char* prefix) { return line->rfind(prefix, 0) == 0; };
            if (starts(diagnostic) || !(starts("DEBUG ") || ReadAsGui(*line) == Read::REALTIME ||
                                        starts("MESSAGE Evalute") || starts("MESSAGE swap2 ")))
                return *line;
        }
    }

    void ExpectLine(const std::string& expected) { EXPECT_EQ(ReadAnswer(Prompt()), expected); }

    void ExpectLines(const std::vector<std::string>& expected) {
        for (const std::string& line : expected) ExpectLine(line);
    }

    // Nothing more is written: above all no line the GUI would take for a move.
    void ExpectQuiet() {
        while (!engine.Quiet(ScaledMs(150))) {
            std::optional<std::string> line = engine.ReadLine(0);
            if (!line) break;
            ADD_FAILURE() << "unexpected line " << *line;
        }
    }

    // The engine's board equals the GUI's, its own stones those of the colour it was told.
    void ExpectEngineBoard() {
        engine.SendLine("showboard");
        std::string line = ReadAnswer(Prompt());
        std::istringstream in(line);
        std::string debug, board, blackWord, whose, cells;
        int width = 0, height = 0;
        in >> debug >> board >> width >> height >> blackWord >> whose >> cells;
        ASSERT_EQ(debug + " " + board, "DEBUG board") << line;
        ASSERT_EQ(width, rows);
        ASSERT_EQ(height, columns);
        std::string expected;
        for (int x = 0; x < rows; x++) {
            if (x > 0) expected += '/';
            for (int y = 0; y < columns; y++) {
                auto at = std::find(path.begin(), path.end(), Square{x, y});
                if (at == path.end()) {
                    expected += '.';
                } else {
                    bool black = (at - path.begin()) % 2 == 0;
                    expected += black == engineBlack ? 'o' : 'x';
                }
            }
        }
        EXPECT_EQ(cells, expected) << "the engine's board (o its own) differs from the GUI's";
        if (!path.empty()) {
            EXPECT_EQ(whose, engineBlack ? "own" : "opp") << line;
        }
    }

    std::string Size() const { return std::to_string(columns) + " " + std::to_string(rows); }

    EngineProcess engine;
    int columns, rows;
    std::vector<Square> path;
    bool engineBlack = true;
    std::vector<std::string> lines;
};

std::vector<Square> Moves(std::initializer_list<Square> moves) { return moves; }

// The squares a FORBID line names; nullopt unless it is exactly the GUI's form.
std::optional<Squares> ForbiddenIn(const std::string& line) {
    if (line.rfind("FORBID ", 0) != 0 || line.back() != '.' || (line.size() - 8) % 4 != 0)
        return std::nullopt;
    Squares squares;
    for (size_t i = 7; i + 1 < line.size(); i += 4) {
        std::string digits = line.substr(i, 4);
        if (!std::all_of(digits.begin(), digits.end(), ::isdigit)) return std::nullopt;
        squares.insert({std::stoi(digits.substr(0, 2)), std::stoi(digits.substr(2, 2))});
    }
    return squares;
}

// What the test referee forbids to black on the GUI's board.
Squares ForbiddenByReferee(const YixinGui& gui) {
    RefereeBoard board(gui.rows, gui.columns);
    for (size_t i = 0; i < gui.path.size(); i++)
        board.Set(gui.path[i], i % 2 == 0 ? CELL_OWN : CELL_OPP);
    Squares squares;
    for (int x = 0; x < gui.rows; x++)
        for (int y = 0; y < gui.columns; y++)
            if (IsForbiddenPlain(board, Player::ENGINE, {x, y})) squares.insert({x, y});
    return squares;
}

// The engine plays white against a player whose moves the GUI sends: the first move of a game
// and every move after a reset by board, the rest by turn alone, with the database query after
// each move while the engine thinks. Also on a board of 15 columns and 10 rows.
TEST(YixinGui, GamesStayInStep) {
    for (auto [columns, rows] : {std::pair{15, 15}, std::pair{15, 10}}) {
        SCOPED_TRACE(std::to_string(columns) + " columns, " + std::to_string(rows) + " rows");
        YixinGui gui(columns, rows, FREESTYLE, TimedLevel(300));
        const std::vector<Square> player = {{4, 7}, {5, 8}, {3, 9}, {6, 4}, {2, 2}, {8, 13}};
        for (size_t i = 0; i < player.size(); i++) {
            Square s = gui.Free(player[i]);
            if (i == 0) {
                gui.Play(s);
                gui.SendPosition("board");
            } else {
                gui.Turn(s);
            }
            gui.QueryDatabase();
            gui.ReadMove(ScaledMs(3000));
            gui.QueryDatabase();
            gui.ExpectQuiet();
            gui.ExpectEngineBoard();
        }
    }
}

// The GUI's board sizes run from 10 to 22 a side; in GUI mode every size of 5 to 22 is taken, by
// START and RECTSTART too, and larger ones are refused as before. Outside GUI mode the same
// commands keep the protocol's sizes (tests/binary/protocol_test.cpp).
TEST(YixinGui, SizesUpToTwentyTwoInGuiMode) {
    EngineProcess engine;
    engine.SendLine("yxshowinfo");
    EXPECT_EQ(engine.ReadLine(Prompt()), "MESSAGE INFO MAX_THREAD_NUM 1");
    EXPECT_EQ(engine.ReadLine(Prompt()), MaxHashSizeLine());
    const struct {
        const char* command;
        const char* reply;
        const char* board;  // SHOWBOARD's size afterwards: the engine's x first
    } cases[] = {
        {"start 22 22", "OK", "22 22"},
        {"start 21 22", "OK", "22 21"},
        {"start 22 10", "OK", "10 22"},
        {"START 21", "OK", "21 21"},
        {"RECTSTART 22,5", "OK", "22 5"},
        {"start 23 22", "ERROR size of the board", "22 5"},
        {"START 23", "ERROR size of the board", "22 5"},
        {"start 22 4", "ERROR size of the board", "22 5"},
    };
    for (const auto& c : cases) {
        engine.SendLine(c.command);
        EXPECT_EQ(engine.ReadLine(Prompt()), std::string(c.reply)) << c.command;
        engine.SendLine("SHOWBOARD");
        std::optional<std::string> board = engine.ReadLine(Prompt());
        ASSERT_TRUE(board) << c.command;
        EXPECT_EQ(board->rfind(std::string("DEBUG board ") + c.board + " ", 0), 0u)
            << c.command << ": " << *board;
    }
    engine.SendLine("END");
    EXPECT_EQ(engine.WaitExit(Prompt()), 0);
}

// The largest boards, 22 by 22 and 21 columns by 22 rows, played as the GUI plays them: the
// engine's move in the far corner, the only block of a four; its forbidden marks with rows and
// columns of two digits, as the referee rules on the GUI's board; and its board equal to the
// GUI's after every move.
TEST(YixinGui, TheLargestBoardsArePlayedLikeTheOthers) {
    for (auto [columns, rows] : {std::pair{22, 22}, std::pair{21, 22}}) {
        SCOPED_TRACE(std::to_string(columns) + " columns, " + std::to_string(rows) + " rows");
        // The GUI's last row and column: the engine's largest x and y.
        const int x = rows - 1, y = columns - 1;
        {
            YixinGui gui(columns, rows, FREESTYLE, TimedLevel(300));
            // Black's four along the GUI's last row, closed by white at one end.
            gui.path =
                Moves({{x, y - 4}, {x, y - 5}, {x, y - 3}, {0, 0}, {x, y - 2}, {0, 2}, {x, y - 1}});
            gui.SendPosition("board");
            gui.QueryDatabase();
            EXPECT_EQ(gui.ReadMove(ScaledMs(3000)), (Square{x, y}));
            gui.ExpectQuiet();
            gui.ExpectEngineBoard();
            gui.Turn(gui.Free({x - 1, y}));
            gui.ReadMove(ScaledMs(3000));
            gui.ExpectEngineBoard();
        }
        {
            // Black's two pairs meet on (20,20), a double three where the board runs a square past
            // it both ways; with 21 columns the last column closes one of them.
            YixinGui gui(columns, rows, RENJU, TimedLevel(300));
            gui.path =
                Moves({{20, 18}, {0, 0}, {20, 19}, {0, 2}, {18, 20}, {2, 0}, {19, 20}, {2, 2}});
            gui.ShowForbidden();
            std::optional<Squares> marked = ForbiddenIn(gui.ReadAnswer(Prompt()));
            ASSERT_TRUE(marked);
            EXPECT_EQ(*marked, ForbiddenByReferee(gui));
            bool doubleThree = columns == 22;
            EXPECT_EQ(marked->count({20, 20}), doubleThree ? 1u : 0u);
            gui.SendPosition("board");
            Square move = gui.ReadMove(ScaledMs(3000));
            if (doubleThree) {
                EXPECT_NE(move, (Square{20, 20}));
            }
            gui.ExpectEngineBoard();
            gui.engine.SendLine("yxshowforbid");
            marked = ForbiddenIn(gui.ReadAnswer(Prompt()));
            ASSERT_TRUE(marked);
            EXPECT_EQ(*marked, ForbiddenByReferee(gui));
        }
    }
}

// Analyses from the command box: the position by yxboard, the request, then the game goes on
// by turn alone from the board the GUI then holds.
TEST(YixinGui, AnalysesLeaveTheEngineInStep) {
    YixinGui gui(15, 15, FREESTYLE, TimedLevel(600));
    gui.path = Moves({{7, 7}, {7, 8}, {8, 7}});

    gui.Send({"info nbestsym 0"});
    gui.SendPosition("yxboard");
    gui.engine.SendLine("yxnbest 3");
    Squares listed;
    Square first = NO_SQUARE;
    for (int i = 1; i <= 3; i++) {
        std::string line = gui.ReadAnswer(ScaledMs(3000));
        Square s;
        int rank = 0, value = 0, depth = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "MESSAGE nbest %d: %d,%d value %d depth %d", &rank,
                              &s.x, &s.y, &value, &depth),
                  5)
            << line;
        EXPECT_EQ(rank, i);
        EXPECT_TRUE(listed.insert(s).second) << line << " was listed before";
        EXPECT_EQ(std::count(gui.path.begin(), gui.path.end(), s), 0) << line;
        EXPECT_GT(depth, 0) << line;
        if (i == 1) first = s;
    }
    EXPECT_EQ(gui.ReadMove(Prompt()), first) << "the best move is answered as the move";
    gui.ExpectQuiet();
    gui.ExpectEngineBoard();
    gui.Turn(gui.Free({6, 6}));
    gui.ReadMove(ScaledMs(3000));
    gui.ExpectEngineBoard();

    // Balance: one move, then a move and its reply, each answered as the GUI plays it.
    gui.SendPosition("yxboard");
    gui.engine.SendLine("yxbalanceone 0");
    gui.ReadMove(ScaledMs(3000));
    gui.ExpectQuiet();
    gui.ExpectEngineBoard();
    gui.SendPosition("yxboard");
    gui.engine.SendLine("yxbalancetwo 0");
    gui.ReadMove(ScaledMs(3000));
    gui.ReadMove(Prompt());
    gui.ExpectQuiet();
    gui.ExpectEngineBoard();
    gui.Turn(gui.Free({10, 10}));
    gui.ReadMove(ScaledMs(3000));
    gui.ExpectEngineBoard();
}

// Best moves are distinct and leave out what was listed, a forced answer included: with a five
// to block, the block comes first and the rest lose.
TEST(YixinGui, BestMovesListEveryForcedAnswerOnce) {
    YixinGui gui(15, 15, FREESTYLE, TimedLevel(400));
    gui.path = Moves({{7, 3}, {0, 0}, {7, 4}, {0, 2}, {7, 5}, {0, 4}, {7, 6}});
    gui.SendPosition("yxboard");
    gui.engine.SendLine("yxnbest 2");
    std::vector<std::string> answers = {gui.ReadAnswer(ScaledMs(3000)),
                                        gui.ReadAnswer(ScaledMs(3000))};
    Square blocks[2];
    int values[2];
    for (int i = 0; i < 2; i++) {
        int rank, depth;
        ASSERT_EQ(std::sscanf(answers[i].c_str(), "MESSAGE nbest %d: %d,%d value %d depth %d",
                              &rank, &blocks[i].x, &blocks[i].y, &values[i], &depth),
                  5)
            << answers[i];
    }
    const Squares fives = {{7, 2}, {7, 7}};
    EXPECT_TRUE(fives.count(blocks[0]) && fives.count(blocks[1]) && blocks[0] != blocks[1])
        << answers[0] << " / " << answers[1];
    EXPECT_LT(values[1], -900000) << "the second block leaves the other five";
    EXPECT_EQ(gui.ReadMove(Prompt()), blocks[0]);
    gui.ExpectEngineBoard();
}

// The unlimited level thinks until stopped, and the stop is answered at once; while idle a stop
// does nothing. A node budget with the same turn limit stops the search by itself.
TEST(YixinGui, StopEndsTheUnlimitedLevel) {
    {
        YixinGui gui(15, 15, FREESTYLE, UnlimitedLevel());
        gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
        gui.SendPosition("board");
        gui.QueryDatabase();
        EXPECT_EQ(gui.engine.ReadUntil(IsMoveLine, 2000), std::nullopt)
            << "the unlimited level answered before it was stopped";
        gui.engine.SendLine("yxstop");
        gui.ReadMove(ScaledMs(1000));
        gui.engine.SendLine("yxstop");
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();
    }
    {
        // A stop inside best moves: those weighed so far, then the move.
        YixinGui gui(15, 15, FREESTYLE, UnlimitedLevel());
        gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
        gui.SendPosition("yxboard");
        gui.engine.SendLine("yxnbest 5");
        EXPECT_EQ(gui.engine.ReadUntil(IsMoveLine, 1000), std::nullopt);
        gui.engine.SendLine("yxstop");
        Square move = gui.ReadMove(ScaledMs(1000));
        auto first = std::find_if(gui.lines.begin(), gui.lines.end(), [](const std::string& l) {
            return l.rfind("MESSAGE nbest 1: ", 0) == 0;
        });
        ASSERT_NE(first, gui.lines.end());
        EXPECT_EQ(first->substr(17, first->find(' ', 17) - 17),
                  std::to_string(move.x) + "," + std::to_string(move.y));
        gui.ExpectEngineBoard();
    }
    {
        YixinGui gui(15, 15, FREESTYLE, UnlimitedLevel(10000));
        gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
        gui.SendPosition("board");
        gui.ReadMove(ScaledMs(5000));
        gui.ExpectEngineBoard();
    }
}

// An analysis line "MESSAGE <kind> x,y ... value v ...": its squares in order and its value.
struct Listing {
    std::vector<Square> squares;
    int value = 0;
};

std::vector<Listing> ListedAs(const std::vector<std::string>& lines, const std::string& kind) {
    std::vector<Listing> found;
    for (const std::string& line : lines) {
        if (line.rfind("MESSAGE " + kind + " ", 0) != 0) continue;
        std::istringstream in(line.substr(9 + kind.size()));
        Listing listing;
        std::string word;
        while (in >> word) {
            Square s;
            if (word == "value") {
                in >> listing.value;
            } else if (std::sscanf(word.c_str(), "%d,%d", &s.x, &s.y) == 2) {
                listing.squares.push_back(s);
            }
        }
        found.push_back(listing);
    }
    return found;
}

// The squares of the last realtime PV line, read as the GUI labels them.
std::vector<Square> LastLine(const std::vector<std::string>& lines, int rows, int columns) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->rfind("MESSAGE REALTIME PV ", 0) == 0)
            return ReadGuiLine(line->substr(20), rows, columns).value_or(std::vector<Square>{});
    return {};
}

bool Shown(const std::vector<std::string>& lines, const char* kind, Square s) {
    std::string line = std::string("MESSAGE REALTIME ") + kind + " " + std::to_string(s.x) + "," +
                       std::to_string(s.y);
    return std::count(lines.begin(), lines.end(), line) > 0;
}

// Lines until the deadline, read as the GUI reads them: none may be a move.
void ThinkFor(YixinGui& gui, int timeoutMs) {
    std::string before;
    EXPECT_EQ(gui.engine.ReadUntil(IsMoveLine, timeoutMs, &before), std::nullopt)
        << "the unlimited level answered before it was stopped";
    std::istringstream in(before);
    for (std::string line; std::getline(in, line);) gui.lines.push_back(line);
}

// On the unlimited level an analysis deepens all its candidates in turns: a stop after a short
// while answers from every one, each shown by the realtime lines as it was weighed, and the line
// last shown is the answer's.
TEST(YixinGui, AnalysesOnTheUnlimitedLevelWeighEveryCandidate) {
    {
        YixinGui gui(15, 15, FREESTYLE, UnlimitedLevel());
        gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
        gui.Send({"info nbestsym 0"});
        gui.SendPosition("yxboard");
        gui.engine.SendLine("yxnbest 3");
        ThinkFor(gui, ScaledMs(1500));
        gui.engine.SendLine("yxstop");
        Square move = gui.ReadMove(ScaledMs(1000));
        std::vector<Listing> best = ListedAs(gui.lines, "nbest");
        ASSERT_EQ(best.size(), 3u) << "one line for each of the best moves asked for";
        Squares distinct;
        for (size_t i = 0; i < best.size(); i++) {
            ASSERT_FALSE(best[i].squares.empty());
            Square s = best[i].squares[0];
            EXPECT_TRUE(distinct.insert(s).second) << s.x << "," << s.y << " listed twice";
            EXPECT_EQ(std::count(gui.path.begin(), gui.path.end() - 1, s), 0);
            EXPECT_TRUE(Shown(gui.lines, "DONE", s)) << s.x << "," << s.y << " never shown";
        }
        EXPECT_EQ(best[0].squares[0], move) << "the first of the best is the move";
        EXPECT_TRUE(Shown(gui.lines, "BEST", move));
        std::vector<Square> line = LastLine(gui.lines, 15, 15);
        ASSERT_FALSE(line.empty()) << "no line shown";
        EXPECT_EQ(line[0], move) << "the line shown is the answer's";
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();
    }
    for (const char* command : {"yxbalanceone 0", "yxbalancetwo 0"}) {
        SCOPED_TRACE(command);
        bool two = std::string(command) == "yxbalancetwo 0";
        YixinGui gui(15, 15, FREESTYLE, UnlimitedLevel());
        gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
        gui.SendPosition("yxboard");
        gui.engine.SendLine(command);
        ThinkFor(gui, ScaledMs(1500));
        gui.engine.SendLine("yxstop");
        Square first = gui.ReadMove(ScaledMs(1000));
        Square second = two ? gui.ReadMove(Prompt()) : NO_SQUARE;
        std::vector<Listing> weighed = ListedAs(gui.lines, "balance");
        Squares firsts;
        const Listing* nearest = nullptr;
        for (const Listing& listing : weighed) {
            ASSERT_EQ(listing.squares.size(), two ? 2u : 1u);
            firsts.insert(listing.squares[0]);
            EXPECT_TRUE(Shown(gui.lines, "DONE", listing.squares[0]));
            if (!nearest || std::abs(listing.value) < std::abs(nearest->value)) nearest = &listing;
        }
        EXPECT_GT(firsts.size(), 1u) << "a stop answered from one candidate only";
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->squares[0], first) << "the answer is the pair nearest the target";
        if (two) {
            EXPECT_EQ(nearest->squares[1], second);
        }
        std::vector<Square> line = LastLine(gui.lines, 15, 15);
        ASSERT_GE(line.size(), two ? 2u : 1u) << "no line shown";
        EXPECT_EQ(line[0], first) << "the line shown is the answer's";
        if (two) {
            EXPECT_EQ(line[1], second);
        }
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();
    }
}

// A stop sent with the request still answers at once, from the first candidate at least.
TEST(YixinGui, AStopAtTheStartOfAnAnalysisStillAnswers) {
    struct Case {
        const char* command;
        const char* listing;
        int moves;
    };
    for (Case c : {Case{"yxnbest 3", "nbest", 1}, Case{"yxbalanceone 0", "balance", 1},
                   Case{"yxbalancetwo 0", "balance", 2}}) {
        SCOPED_TRACE(c.command);
        YixinGui gui(15, 15, FREESTYLE, UnlimitedLevel());
        gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
        gui.SendPosition("yxboard");
        gui.Send({c.command, "yxstop"});
        Square first = gui.ReadMove(ScaledMs(1000));
        if (c.moves == 2) gui.ReadMove(Prompt());
        std::vector<Listing> listed = ListedAs(gui.lines, c.listing);
        ASSERT_FALSE(listed.empty());
        bool named = false;
        for (const Listing& listing : listed)
            named = named || (!listing.squares.empty() && listing.squares[0] == first);
        EXPECT_TRUE(named) << "the move is none of those listed";
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();
    }
}

// Balance two's second stone is a reply: after a first stone that makes a four it blocks the
// five, and it never loses at once. The engine's closed three (x, its stones; the player's o)
// can become a four two ways; neither side can force a win.
TEST(YixinGui, BalanceTwoRepliesBlockTheFour) {
    // clang-format off
    const char* rows =
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . o . . . . . . . ."
        ". . . . o x x x . . . . . . ."
        ". . . . . . . o . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . ."
        ". . . . . . . . . . . . . . .";
    // clang-format on
    std::vector<Square> own, opp;
    int at = 0;
    for (const char* c = rows; *c; c++) {
        if (*c == ' ') continue;
        Square s{at % 15, at / 15};
        if (*c == 'x') own.push_back(s);
        if (*c == 'o') opp.push_back(s);
        at++;
    }
    ASSERT_EQ(own.size(), opp.size());
    // The five each four would complete, by the square that makes the four.
    const std::vector<std::pair<Square, Square>> fours = {{{8, 7}, {9, 7}}, {{9, 7}, {8, 7}}};
    for (int target : {0, 300, -300}) {
        SCOPED_TRACE("target " + std::to_string(target));
        YixinGui gui(15, 15, FREESTYLE, TimedLevel(1500));
        for (size_t i = 0; i < own.size(); i++) gui.path.insert(gui.path.end(), {own[i], opp[i]});
        gui.SendPosition("yxboard");
        gui.engine.SendLine("yxbalancetwo " + std::to_string(target));
        Square first = gui.ReadMove(ScaledMs(5000));
        Square second = gui.ReadMove(Prompt());
        std::vector<Listing> pairs = ListedAs(gui.lines, "balance");
        EXPECT_GT(pairs.size(), 1u);
        for (const Listing& pair : pairs) {
            ASSERT_EQ(pair.squares.size(), 2u);
            EXPECT_LT(pair.value, 900000) << "a second stone that loses at once";
            for (auto [four, five] : fours)
                if (pair.squares[0] == four) {
                    EXPECT_EQ(pair.squares[1], five) << "a four left open";
                }
        }
        for (auto [four, five] : fours)
            if (first == four) {
                EXPECT_EQ(second, five);
            }
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();
    }
}

// On a timed level balance two weighs its pairs in rounds, as deep as the turn lets every pair
// go: the realtime lines start more than one round before the answer, which comes within the
// turn and is the listed pair nearest the target, no pair listed twice.
TEST(YixinGui, BalanceTwoOnATimedLevelGoesInRounds) {
    for (int target : {0, 300, -300}) {
        SCOPED_TRACE("target " + std::to_string(target));
        YixinGui gui(15, 15, FREESTYLE, TimedLevel(ScaledMs(2000)));
        gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
        gui.SendPosition("yxboard");
        gui.engine.SendLine("yxbalancetwo " + std::to_string(target));
        Square first = gui.ReadMove(ScaledMs(3000));
        Square second = gui.ReadMove(Prompt());
        EXPECT_GE(std::count(gui.lines.begin(), gui.lines.end(), "MESSAGE REALTIME REFRESH"), 2)
            << "one round only";
        std::vector<Listing> pairs = ListedAs(gui.lines, "balance");
        ASSERT_GT(pairs.size(), 1u);
        const Listing* nearest = nullptr;
        std::vector<std::pair<Square, Square>> listed;
        for (const Listing& pair : pairs) {
            ASSERT_EQ(pair.squares.size(), 2u);
            std::pair<Square, Square> squares{pair.squares[0], pair.squares[1]};
            EXPECT_EQ(std::count(listed.begin(), listed.end(), squares), 0) << "listed twice";
            listed.push_back(squares);
            if (!nearest || std::abs(pair.value - target) < std::abs(nearest->value - target))
                nearest = &pair;
        }
        EXPECT_EQ(nearest->squares[0], first);
        EXPECT_EQ(nearest->squares[1], second);
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();
    }
}

// A position where black's only winning square is a double four (a white stone closes each
// line at one end), black to move.
const std::vector<Square> DOUBLE_FOUR = {{7, 4}, {7, 3},  {4, 7}, {3, 7},  {7, 5}, {14, 14},
                                         {5, 7}, {0, 14}, {7, 6}, {14, 0}, {6, 7}, {12, 12}};
constexpr Square DOUBLE_FOUR_SQUARE = {7, 7};

// The squares of a PV line's text as the GUI reads labels: each empty on its board before the
// move, none twice; nullopt unless the text is exactly the GUI's labels.
std::optional<std::vector<Square>> PvSquares(const YixinGui& gui, const std::string& line,
                                             const std::vector<Square>& before) {
    const std::string prefix = "MESSAGE REALTIME PV ";
    if (line.rfind(prefix, 0) != 0) return std::nullopt;
    std::optional<std::vector<Square>> squares =
        ReadGuiLine(line.substr(prefix.size()), gui.rows, gui.columns);
    if (!squares) return std::nullopt;
    for (size_t i = 0; i < squares->size(); i++) {
        Square s = (*squares)[i];
        EXPECT_EQ(std::count(before.begin(), before.end(), s), 0) << line << ": a taken square";
        EXPECT_EQ(std::count(squares->begin(), squares->begin() + i, s), 0) << line;
    }
    return squares;
}

// The last PV line written before the move.
std::string LastPv(const YixinGui& gui) {
    for (auto line = gui.lines.rbegin(); line != gui.lines.rend(); ++line)
        if (line->rfind("MESSAGE REALTIME PV", 0) == 0) return *line;
    return "(no PV line)";
}

// With show_detail the GUI's realtime lines frame every root move searched, each new best with
// its value and its line in the GUI's labels; without it there are none, and the DEBUG lines
// are the same.
TEST(YixinGui, RealtimeLinesFrameTheRootMoves) {
    std::vector<std::string> debugLines[2];
    for (int detail : {1, 0}) {
        SCOPED_TRACE("show_detail " + std::to_string(detail));
        YixinGui gui(15, 15, FREESTYLE, TimedLevel(100000));
        gui.Send({"INFO max_depth 8", "info show_detail " + std::to_string(detail)});
        // The player threatens a double four: the root moves that leave it are lost.
        gui.path.assign(DOUBLE_FOUR.begin(), DOUBLE_FOUR.end() - 1);
        gui.SendPosition("board");
        std::vector<Square> before = gui.path;
        Square played = gui.ReadMove(ScaledMs(20000));
        Squares open, done;
        Square best = NO_SQUARE;
        int refreshes = 0, loses = 0;
        for (size_t i = 0; i < gui.lines.size(); i++) {
            const std::string& line = gui.lines[i];
            Square s;
            int value;
            if (line.rfind("DEBUG ", 0) == 0 && line.rfind("DEBUG Speed", 0) != 0)
                debugLines[detail].push_back(line);
            if (line == "MESSAGE REALTIME REFRESH") {
                EXPECT_TRUE(open.empty());
                refreshes++;
            } else if (std::sscanf(line.c_str(), "MESSAGE REALTIME POS %d,%d", &s.x, &s.y) == 2) {
                EXPECT_TRUE(open.empty()) << "one root move at a time";
                open.insert(s);
            } else if (std::sscanf(line.c_str(), "MESSAGE REALTIME DONE %d,%d", &s.x, &s.y) == 2) {
                EXPECT_EQ(open.count(s), 1u) << line;
                open.erase(s);
                done.insert(s);
            } else if (std::sscanf(line.c_str(), "MESSAGE REALTIME LOSE %d,%d", &s.x, &s.y) == 2) {
                EXPECT_EQ(done.count(s), 1u) << line;
                loses++;
            } else if (std::sscanf(line.c_str(), "MESSAGE REALTIME BEST %d,%d", &s.x, &s.y) == 2) {
                EXPECT_EQ(done.count(s), 1u) << line;
                best = s;
                ASSERT_LT(i + 2, gui.lines.size());
                EXPECT_EQ(std::sscanf(gui.lines[i + 1].c_str(), "MESSAGE REALTIME VAL %d", &value),
                          1);
                std::optional<std::vector<Square>> pv = PvSquares(gui, gui.lines[i + 2], before);
                ASSERT_TRUE(pv) << gui.lines[i + 2];
                EXPECT_EQ(pv->front(), s) << gui.lines[i + 2];
            }
        }
        if (detail) {
            EXPECT_GE(refreshes, 2);
            EXPECT_GT(loses, 0);
            EXPECT_EQ(best, played) << "the last best move is the one played";
            std::optional<std::vector<Square>> pv = PvSquares(gui, LastPv(gui), before);
            ASSERT_TRUE(pv) << LastPv(gui);
            EXPECT_EQ(pv->front(), played) << LastPv(gui);
        } else {
            EXPECT_EQ(refreshes + loses + int(done.size()), 0);
        }
    }
    EXPECT_EQ(debugLines[0], debugLines[1]);
}

// A forced win on a board of 17 columns and 12 rows: the engine's four along its row, the
// player's forced block, and the open four the engine's three then makes. The PV names them in
// the GUI's labels (letters for the columns, rows counted from the bottom), the first the move
// then played. On a fixed reply too the line is the move.
TEST(YixinGui, PvIsTheWinningLineInTheGuisLabels) {
    {
        YixinGui gui(17, 12, FREESTYLE, TimedLevel(20000));
        // The engine (black, first of each pair) on its row 5 and its column 7.
        gui.path = Moves(
            {{5, 4}, {5, 3}, {5, 5}, {7, 7}, {5, 6}, {0, 16}, {3, 7}, {11, 0}, {4, 7}, {11, 16}});
        std::vector<Square> before = gui.path;
        gui.SendPosition("board");
        EXPECT_EQ(gui.ReadMove(ScaledMs(20000)), (Square{5, 7}));
        std::optional<std::vector<Square>> pv = PvSquares(gui, LastPv(gui), before);
        ASSERT_TRUE(pv) << LastPv(gui);
        if (TestingPlusBrain()) {
            // The plus brain plays the four at once and may tell the move alone.
            ASSERT_FALSE(pv->empty());
            EXPECT_EQ(pv->front(), (Square{5, 7}));
        } else {
            EXPECT_EQ(LastPv(gui), "MESSAGE REALTIME PV h7 i7 h10");
            EXPECT_EQ(*pv, Moves({{5, 7}, {5, 8}, {2, 7}}));
        }
        gui.ExpectEngineBoard();
    }
    {
        YixinGui gui(15, 15, FREESTYLE, TimedLevel(20000));
        gui.path = Moves({{7, 7}});
        gui.SendPosition("board");
        Square reply = gui.ReadMove(ScaledMs(5000));
        std::optional<std::vector<Square>> pv = PvSquares(gui, LastPv(gui), {{7, 7}});
        ASSERT_TRUE(pv) << LastPv(gui);
        EXPECT_EQ(*pv, Moves({reply}));
    }
}

// The GUI's renju (its rule 2) forbids the double four to the engine as black; its freestyle
// does not. Choosing a rule sends the old rule, then the new.
TEST(YixinGui, RenjuIsItsRuleTwo) {
    for (GuiRule rule : {FREESTYLE, RENJU}) {
        SCOPED_TRACE("GUI rule " + std::to_string(rule));
        YixinGui gui(15, 15, FREESTYLE, TimedLevel(1000));
        gui.Send({"INFO rule 0", "INFO rule " + std::to_string(rule)});
        gui.path = DOUBLE_FOUR;
        gui.ShowForbidden();
        std::optional<Squares> marked = ForbiddenIn(gui.ReadAnswer(Prompt()));
        ASSERT_TRUE(marked);
        if (rule == RENJU) {
            EXPECT_EQ(*marked, ForbiddenByReferee(gui));
            EXPECT_EQ(marked->count(DOUBLE_FOUR_SQUARE), 1u);
        } else {
            EXPECT_TRUE(marked->empty());
        }
        gui.SendPosition("board");
        Square move = gui.ReadMove(ScaledMs(4000));
        if (rule == RENJU)
            EXPECT_NE(move, DOUBLE_FOUR_SQUARE);
        else
            EXPECT_EQ(move, DOUBLE_FOUR_SQUARE);
        gui.ExpectEngineBoard();
    }
}

// The engine plays white under renju; after each of its moves the GUI asks for the marks alone,
// with white's stone just played: black is the player who opened, whatever the count.
TEST(YixinGui, ForbiddenMarksAfterTheEnginesMoves) {
    YixinGui gui(15, 15, RENJU, TimedLevel(300));
    gui.path = Moves({{7, 4}, {7, 3}, {4, 7}, {3, 7}, {7, 5}, {14, 14}, {5, 7}, {0, 14}, {7, 6}});
    gui.SendPosition("board");
    for (Square player : {Square{12, 3}, Square{2, 12}}) {
        gui.ReadMove(ScaledMs(3000));
        gui.engine.SendLine("yxshowforbid");
        std::optional<Squares> marked = ForbiddenIn(gui.ReadAnswer(Prompt()));
        ASSERT_TRUE(marked);
        EXPECT_EQ(*marked, ForbiddenByReferee(gui));
        gui.ExpectEngineBoard();
        gui.Turn(gui.Free(player));
    }
    gui.ReadMove(ScaledMs(3000));
    gui.ExpectEngineBoard();
}

// Swap2 with the engine as first player: it proposes three stones on an emptied board; the
// player adds two; the engine chooses its colour, and the game goes on from the GUI's board.
TEST(YixinGui, Swap2WithTheEngineFirst) {
    const struct {
        const char* name;
        std::vector<Square> added;  // the player's fourth (white) and fifth (black) stones
        bool takesBlack;
    } cases[] = {
        {"a weak white stone and a strong black one", {{0, 0}, {-1, 0}}, true},
        {"a strong white stone and a weak black one", {{-1, 0}, {14, 14}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YixinGui gui(15, 15, STANDARD, TimedLevel(1000));
        // The last game's stones, which the GUI's new game does not send.
        gui.path = Moves({{3, 3}, {4, 4}});
        gui.SendPosition("board");
        gui.ReadMove(ScaledMs(3000));
        gui.path.clear();
        gui.engine.SendLine("yxswap2step1");
        for (int i = 1; i <= 3; i++) {
            std::string line = gui.ReadAnswer(ScaledMs(4000));
            Square s;
            int n;
            ASSERT_EQ(std::sscanf(line.c_str(), "MESSAGE SWAP2 MOVE%d %d %d", &n, &s.x, &s.y), 3)
                << line;
            EXPECT_EQ(n, i);
            gui.Play(s);
        }
        gui.engineBlack = true;
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();

        // The player's two stones; -1 names the square beside the proposal's last stone.
        for (Square s : c.added) gui.Play(s.x < 0 ? Square{gui.path[2].x, gui.path[2].y + 1} : s);
        gui.SendPosition("yxboard");
        gui.engine.SendLine("yxswap2step3");
        std::string choice = gui.ReadAnswer(ScaledMs(4000));
        ASSERT_EQ(choice, c.takesBlack ? "MESSAGE SWAP2 SWAP2 YES" : "MESSAGE SWAP2 SWAP2 NO");
        gui.engineBlack = c.takesBlack;
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();
        if (c.takesBlack) {
            // The player plays white's sixth stone by turn alone.
            gui.Turn(gui.Free({10, 4}));
        } else {
            gui.SendPosition("board");
        }
        gui.ReadMove(ScaledMs(3000));
        gui.ExpectEngineBoard();
    }
}

// Swap2 with the engine second: the player proposes three stones, and the engine takes black,
// stays white and plays the fourth when asked, or adds two stones and hands the choice back;
// the player then keeps black, or takes white and plays the sixth stone by turn alone.
TEST(YixinGui, Swap2WithTheEngineSecond) {
    const struct {
        const char* name;
        std::vector<Square> three;
        std::vector<std::string> info;
        const char* answer;
        bool playerTakesWhite;
    } cases[] = {
        {"strong black stones", {{7, 7}, {0, 0}, {8, 7}}, {}, "MESSAGE SWAP2 SWAP1 YES", false},
        {"weak black stones", {{0, 0}, {7, 7}, {14, 14}}, {}, "MESSAGE SWAP2 SWAP1 NO", false},
        {"even stones, the player keeps black",
         {{7, 7}, {8, 7}, {7, 10}},
         {"INFO max_node 1"},
         "MESSAGE SWAP2 MOVE4",
         false},
        {"even stones, the player takes white",
         {{7, 7}, {8, 7}, {7, 10}},
         {"INFO max_node 1"},
         "MESSAGE SWAP2 MOVE4",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YixinGui gui(15, 15, STANDARD, TimedLevel(1000));
        gui.Send(c.info);
        gui.path = c.three;
        gui.SendPosition("yxboard");
        gui.engine.SendLine("yxswap2step2");
        std::string answer = gui.ReadAnswer(ScaledMs(4000));
        ASSERT_EQ(answer.rfind(c.answer, 0), 0u) << answer;
        if (answer == "MESSAGE SWAP2 SWAP1 YES") {
            // The engine is black; the player plays white's fourth and the GUI resets by board.
            gui.engineBlack = true;
            gui.ExpectEngineBoard();
            gui.Play(gui.Free({3, 3}));
            gui.SendPosition("board");
        } else if (answer == "MESSAGE SWAP2 SWAP1 NO") {
            gui.ExpectEngineBoard();
            gui.SendPosition("board");
        } else {
            Square fourth, fifth;
            ASSERT_EQ(
                std::sscanf(answer.c_str(), "MESSAGE SWAP2 MOVE4 %d %d", &fourth.x, &fourth.y), 2);
            std::string next = gui.ReadAnswer(Prompt());
            ASSERT_EQ(std::sscanf(next.c_str(), "MESSAGE SWAP2 MOVE5 %d %d", &fifth.x, &fifth.y), 2)
                << next;
            gui.Play(fourth);
            gui.Play(fifth);
            gui.ExpectQuiet();
            gui.ExpectEngineBoard();
            if (c.playerTakesWhite) {
                gui.Turn(gui.Free({3, 3}));
            } else {
                gui.SendPosition("board");
            }
        }
        gui.ReadMove(ScaledMs(3000));
        gui.ExpectQuiet();
        gui.ExpectEngineBoard();
    }
}

// The commands of features the engine does not have are taken with what follows them, write
// nothing the GUI would read as a move, and stop no search.
TEST(YixinGui, UnsupportedCommandsLeaveTheSearchAlone) {
    YixinGui gui(15, 15, FREESTYLE, TimedLevel(1500));
    gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
    gui.SendPosition("board");
    auto sent = std::chrono::steady_clock::now();
    gui.Send({"yxhashclear",
              "yxshowhashusage",
              "yxhashdump",
              "hash.dat",
              "yxhashload",
              "hash.dat",
              "yxsetdatabase",
              "db.txt",
              "yxquerydatabaseone",
              "7,7",
              "done",
              "yxsetbestmovedatabase",
              "7,7",
              "done",
              "yxclearbestmovedatabase",
              "done",
              "yxdeletedatabaseall nonwl",
              "7,7",
              "done",
              "yxdeletedatabaseone",
              "done",
              "yxeditlabeldatabase 7 7 65",
              "7,7",
              "done",
              "yxedittvddatabase 1 65 0 0",
              "done",
              "yxdbtopos",
              "a.pos",
              "yxdbtotxt",
              "a.txt",
              "yxtxttodb",
              "a.txt",
              "yxdbcheck",
              "yxdbfix",
              "yxblock",
              "3,3",
              "done",
              "yxblockundo",
              "3,3",
              "done",
              "yxblockreset",
              "yxblockpath",
              "7,7",
              "done",
              "yxblockpathundo",
              "done",
              "yxblockpathreset",
              "yxsearchdefend",
              "yxsoosorvstep1",
              "yxsoosorvstep2",
              "7,7",
              "done",
              "yxdraw",
              "yxresign",
              "yxforbid del 1 2 0",
              "yxprintfeature",
              "info start_depth 4"});
    EXPECT_NE(gui.ReadMove(ScaledMs(4000)), NO_SQUARE);
    // A stop would have answered at once; the search of a quiet position ends at the earliest
    // once 1 / 2.5 of its 1.4 s is used.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(400));
    gui.ExpectQuiet();
    gui.ExpectEngineBoard();
}

// Yixin-Board's own state as main.c keeps it, and what it does with every engine line: the side
// the computer plays (1 black, 2 white, 3 both), whether it waits for the computer's move
// (isthinking, set by every board or turn it sends and by its second and third swap2 steps,
// cleared by the next move line or the step's answer), the move lines it will drop (isneedomit: one
// for each new game, undo or position typed in while it waits), and whether its next request lists
// the whole board (isneedrestart). A move line not dropped is played on its board whoever asked; on
// a taken square the GUI ends the game without a word. After playing it, the GUI asks for the marks
// (renju, the computer not black), queries its database and, when the computer is to move, asks for
// its move.
class GuiModel {
public:
    GuiModel(int computer, GuiRule rule, const std::vector<std::string>& level)
        : gui(15, 15, rule, level), computer(computer), rule(rule) {}

    // The exchange, shown when a case fails.
    ~GuiModel() {
        if (!::testing::Test::HasFailure()) return;
        std::string text;
        for (const std::string& line : exchange) text += line + "\n";
        std::printf("the exchange:\n%s", text.c_str());
    }

    void Out(const std::string& line) {
        exchange.push_back("> " + line);
        gui.engine.SendLine(line);
    }
    void QueryDatabase() {
        Out("yxquerydatabaseall");
        for (const Square& s : gui.path) Out(std::to_string(s.x) + "," + std::to_string(s.y));
        Out("done");
    }

    int Count() const { return int(gui.path.size()); }
    bool ComputerToMove() const {
        return ((computer & 1) && Count() % 2 == 0) || ((computer & 2) && Count() % 2 == 1);
    }

    // The board as main.c lists it: 1 for the side to move.
    void SendBoard(const char* command) {
        Out("start 15 15");
        Out(command);
        for (int i = 0; i < Count(); i++)
            Out(std::to_string(gui.path[i].x) + "," + std::to_string(gui.path[i].y) + "," +
                (Count() % 2 == i % 2 ? "1" : "2"));
        Out("done");
    }
    // show_forbid: only when the player is black and to move.
    void ShowForbid() {
        if ((computer & 1) || Count() % 2) return;
        SendBoard("yxboard");
        Out("yxshowforbid");
    }
    void RequestMove() {
        thinking = true;
        restart = false;
        Out("INFO time_left 100000000");
        SendBoard("board");
    }

    void OnLine(const std::string& line) {
        gui.lines.push_back(line);
        if (line.rfind("DEBUG ", 0) != 0 && ReadAsGui(line) != Read::REALTIME)
            exchange.push_back("< " + line);
        EXPECT_FALSE(IsComplaint(line)) << line;
        if (line.rfind("MESSAGE nbest ", 0) == 0) nbest.push_back(line);
        if (line.rfind("DEBUG board ", 0) == 0) boardLine = line;
        if (line.rfind("FORBID", 0) == 0) forbids++;
        if (ReadAsGui(line) == Read::SWAP2) OnSwap2(line);
        if (ReadAsGui(line) != Read::MOVE) return;
        Square s = NO_SQUARE;
        EXPECT_EQ(std::sscanf(line.c_str(), "%d,%d", &s.x, &s.y), 2) << line;
        if (omit > 0) {
            omit--;
            dropped++;
            return;
        }
        played++;
        playedMoves.push_back(s);
        thinking = false;
        bool legal = s.x >= 0 && s.x < 15 && s.y >= 0 && s.y < 15 &&
                     std::count(gui.path.begin(), gui.path.end(), s) == 0;
        if (!legal) {
            ADD_FAILURE() << line << " is no free square: the GUI ends the game";
            over = true;
            return;
        }
        gui.path.push_back(s);
        if (rule == RENJU && !(computer & 1)) Out("yxshowforbid");
        QueryDatabase();
        if (ComputerToMove()) RequestMove();
    }

    // The lines of the second swap2 step, acted on whenever they come, whatever the GUI has done
    // since it asked: the two stones played, the GUI's wait ended, or the computer's move asked
    // for.
    void OnSwap2(const std::string& line) {
        swap2.push_back(line);
        Square s;
        int n = 0;
        if (std::sscanf(line.c_str(), "MESSAGE SWAP2 MOVE%d %d %d", &n, &s.x, &s.y) == 3) {
            EXPECT_EQ(std::count(gui.path.begin(), gui.path.end(), s), 0) << line;
            gui.path.push_back(s);
            if (n == 5) thinking = false;
        } else if (line == "MESSAGE SWAP2 SWAP1 NO") {
            RequestMove();
        } else {
            thinking = false;
        }
    }

    // Reads and handles the engine's lines for up to `ms`, or until `done` holds.
    void Pump(int ms, const std::function<bool()>& done = nullptr) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!(done && done())) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            std::optional<std::string> line = gui.engine.ReadLine(int(left.count()));
            if (!line) break;
            OnLine(*line);
        }
    }
    void PumpUntilPlayed(int moves, int ms) {
        Pump(ms, [&] { return played >= moves; });
        EXPECT_EQ(played, moves) << "engine moves played within " << ms << " ms";
    }

    // The engine's moves played up to `moves`, the unlimited level stopped first.
    void Answer(int moves, bool unlimited, int ms) {
        if (unlimited) {
            Pump(200);
            EXPECT_LT(played, moves) << "the unlimited level ended without a stop";
            StopThinking();
        }
        PumpUntilPlayed(moves, ms);
    }

    // A click on an empty square with the player to move (the board takes no clicks while the
    // GUI waits); with the computer to move, the same click asks for its move instead.
    void Click(Square s) {
        ASSERT_FALSE(thinking) << "the board takes no clicks while the GUI waits";
        if (ComputerToMove()) {
            RequestMove();
            QueryDatabase();
            return;
        }
        gui.Play(s);
        ShowForbid();
        if (ComputerToMove()) {
            if (restart) {
                RequestMove();
            } else {
                Out("INFO time_left 100000000");
                Out("turn " + std::to_string(s.x) + "," + std::to_string(s.y));
                thinking = true;
            }
        }
        QueryDatabase();
    }
    // new_game: the board emptied; while waiting, one move line to drop. It sends nothing.
    void ClearBoard() {
        if (thinking) omit++;
        thinking = false;
        restart = true;
    }
    void NewGame() {
        gui.path.clear();
        ClearBoard();
    }
    // change_piece(1), a right click: the last stone off, then marks, database, stop, database.
    void Undo() {
        gui.path.pop_back();
        ClearBoard();
        ShowForbid();
        QueryDatabase();
        Out("yxstop");
        QueryDatabase();
    }
    // Swap2 with the computer white: the player's third stone, the three listed and the second
    // step asked for, the GUI waiting for its answer as for a move.
    void ThirdStone(Square s) {
        ASSERT_EQ(Count(), 2);
        gui.Play(s);
        thinking = true;
        restart = false;
        Out("INFO time_left 100000000");
        SendBoard("yxboard");
        Out("yxswap2step2");
    }
    // The command box: nbest N, balance1 B, balance2 B. None touches isthinking.
    void TypeNbest(int n) {
        Out("info nbestsym 0");
        SendBoard("yxboard");
        Out("yxnbest " + std::to_string(n));
    }
    void TypeBalance(int which, int target) {
        SendBoard("yxboard");
        Out(std::string(which == 1 ? "yxbalanceone " : "yxbalancetwo ") + std::to_string(target));
    }
    // The rule menu: set_rule for the rule left, then for the rule chosen.
    void ChooseRule(GuiRule chosen) {
        for (GuiRule r : {rule, chosen}) {
            rule = r;
            Out("INFO rule " + std::to_string(r));
            restart = true;
            ShowForbid();
            QueryDatabase();
        }
    }
    // "thinking stop" and "thinking start" from the command box.
    void StopThinking() {
        Out("yxstop");
        QueryDatabase();
    }
    void StartThinking() {
        ASSERT_FALSE(thinking);
        int sides = computer;
        computer = Count() % 2 == 0 ? 1 : 2;
        Click({0, 0});
        computer = sides;
    }

    // The engine's board (SHOWBOARD, answered at once even while it thinks) holds the GUI's
    // stones, its own those of one colour.
    void ExpectInStep() {
        boardLine.clear();
        Out("showboard");
        Pump(Prompt(), [&] { return !boardLine.empty(); });
        ASSERT_FALSE(boardLine.empty()) << "no answer to SHOWBOARD";
        std::string cells = boardLine.substr(boardLine.rfind(' ') + 1);
        std::string asBlack, asWhite;  // the engine's stones ('o') black, or white
        for (int x = 0; x < 15; x++) {
            if (x > 0) asBlack += '/', asWhite += '/';
            for (int y = 0; y < 15; y++) {
                auto at = std::find(gui.path.begin(), gui.path.end(), Square{x, y});
                bool black = (at - gui.path.begin()) % 2 == 0;
                asBlack += at == gui.path.end() ? '.' : black ? 'o' : 'x';
                asWhite += at == gui.path.end() ? '.' : black ? 'x' : 'o';
            }
        }
        EXPECT_TRUE(cells == asBlack || cells == asWhite)
            << "the engine's board differs from the GUI's:\n"
            << cells << "\n"
            << asBlack;
    }

    // The first square a line of best moves names.
    Square FirstBest() const {
        Square s = NO_SQUARE;
        int rank = 0;
        if (!nbest.empty())
            std::sscanf(nbest[0].c_str(), "MESSAGE nbest %d: %d,%d", &rank, &s.x, &s.y);
        return s;
    }

    YixinGui gui;
    int computer;
    GuiRule rule;
    bool thinking = false, restart = true, over = false;
    int omit = 0;
    int played = 0, dropped = 0, forbids = 0;
    std::vector<Square> playedMoves;
    std::vector<std::string> nbest, swap2;
    std::string boardLine;
    std::vector<std::string> exchange;
};

constexpr int COMPUTER_NONE = 0, COMPUTER_BLACK = 1, COMPUTER_WHITE = 2, COMPUTER_BOTH = 3;

// Four stones that no search decides within seconds: black to move.
const std::vector<Square> QUIET_FOUR = {{7, 7}, {8, 8}, {2, 12}, {7, 8}};

std::vector<std::pair<std::string, std::vector<std::string>>> TimedAndUnlimited(int turnMs) {
    return {{"timed", TimedLevel(turnMs)}, {"unlimited", UnlimitedLevel()}};
}

// Switching the rule while an analysis typed in runs: the GUI sends the old rule and then the new,
// each with the board re-sent by yxboard and a request for the marks (the player is black and to
// move), and counts no dropped line. Kelo answers each request for the marks at once from the
// board the analysis started from, writes no move line for the re-sent board and lets the
// analysis run on; its one move line comes when the analysis ends (by its time, or at Stop on the
// unlimited level), the GUI plays it, and the computer's move it then asks for follows.
TEST(YixinGui, RuleSwitchDuringAnAnalysisKeepsIt) {
    for (int analysis : {0, 1}) {
        for (const auto& [name, level] : TimedAndUnlimited(2500)) {
            SCOPED_TRACE(std::string(analysis == 0 ? "nbest 3, " : "balance1 0, ") + name);
            GuiModel g(COMPUTER_WHITE, FREESTYLE, level);
            g.gui.path = QUIET_FOUR;
            if (analysis == 0)
                g.TypeNbest(3);
            else
                g.TypeBalance(1, 0);
            g.Pump(100);
            g.ChooseRule(RENJU);
            g.Pump(Prompt(), [&] { return g.forbids >= 2; });
            EXPECT_EQ(g.forbids, 2);
            EXPECT_EQ(g.played, 0) << "a move line for a board re-sent with no change";
            g.ExpectInStep();
            bool unlimited = name == std::string("unlimited");
            g.Answer(1, unlimited, ScaledMs(12000));
            g.Answer(2, unlimited, ScaledMs(12000));
            EXPECT_FALSE(g.thinking);
            EXPECT_EQ(g.dropped, 0);
            if (analysis == 0) {
                EXPECT_EQ(g.playedMoves[0], g.FirstBest());
            }
            g.Pump(ScaledMs(150));
            EXPECT_EQ(g.played, 2);
            g.ExpectInStep();
        }
    }
}

// An analysis typed in while the engine thinks about its move: the GUI re-sends the same board
// by yxboard (the search goes on), then asks for the best moves, still waiting for the computer's
// move. Kelo withdraws the turn's search, which writes no move, and answers the analysis: its best
// move is the one move line, which the GUI takes for the computer's move.
TEST(YixinGui, AnAnalysisTypedWhileThinkingAnswersForTheMove) {
    for (const auto& [name, level] : TimedAndUnlimited(2500)) {
        SCOPED_TRACE(name);
        GuiModel g(COMPUTER_WHITE, FREESTYLE, level);
        g.gui.path = Moves({{7, 7}, {8, 8}});
        g.Click({9, 7});
        g.Pump(100);
        EXPECT_TRUE(g.thinking);
        g.TypeNbest(2);
        if (name == std::string("unlimited")) {
            g.Pump(300);
            EXPECT_EQ(g.played, 0);
            g.StopThinking();
        }
        g.PumpUntilPlayed(1, ScaledMs(12000));
        EXPECT_FALSE(g.thinking);
        EXPECT_EQ(g.playedMoves[0], g.FirstBest()) << "the analysis answers for the move";
        g.Pump(ScaledMs(300));
        EXPECT_EQ(g.played, 1) << "a second stone from the turn's search";
        g.ExpectInStep();
    }
}

// Undo while the engine thinks: the GUI drops one move line. With the computer white it re-lists
// the board (the player is black and to move); with it black only its database query shows the
// board. Either way the turn ends with its move line at once (dropped), Kelo's board becomes the
// GUI's, and the player's next stone brings the one answer.
TEST(YixinGui, UndoWhileThinkingWritesTheDroppedMoveAtOnce) {
    for (int computer : {COMPUTER_WHITE, COMPUTER_BLACK}) {
        for (const auto& [name, level] : TimedAndUnlimited(3000)) {
            SCOPED_TRACE(std::string(computer == COMPUTER_WHITE ? "white, " : "black, ") + name);
            GuiModel g(computer, FREESTYLE, level);
            // The player's stone leaves three stones, white to move, or four, black to move.
            g.gui.path = QUIET_FOUR;
            g.gui.path.resize(computer == COMPUTER_WHITE ? 2 : 3);
            g.Click(computer == COMPUTER_WHITE ? Square{9, 7} : QUIET_FOUR.back());
            g.Pump(150);
            EXPECT_TRUE(g.thinking);
            g.Undo();
            g.Pump(Prompt(), [&] { return g.dropped == 1; });
            EXPECT_EQ(g.dropped, 1) << "the dropped line comes at once";
            EXPECT_EQ(g.played, 0);
            g.ExpectInStep();
            g.Click({6, 6});
            g.Answer(1, name == std::string("unlimited"), ScaledMs(12000));
            EXPECT_EQ(g.dropped, 1);
            g.ExpectInStep();
        }
    }
}

// A new game while the engine thinks: the GUI drops one move line and sends nothing. On a timed
// level the turn's move comes by its time and is dropped; on the unlimited level the search runs
// on until the next command, the player's first stone, which ends it with the dropped line before
// the answer to the new board. Kelo's board, told nothing of the new game, is the GUI's again
// from that listing on.
TEST(YixinGui, NewGameWhileThinkingDropsOneMove) {
    for (const auto& [name, level] : TimedAndUnlimited(1500)) {
        SCOPED_TRACE(name);
        GuiModel g(COMPUTER_WHITE, FREESTYLE, level);
        g.gui.path = Moves({{7, 7}, {8, 8}});
        g.Click({9, 7});
        g.Pump(100);
        g.NewGame();
        if (name == std::string("timed")) {
            g.Pump(ScaledMs(6000), [&] { return g.dropped == 1; });
            EXPECT_EQ(g.dropped, 1);
        } else {
            g.Pump(300);
            EXPECT_EQ(g.dropped, 0);
        }
        g.Click({7, 7});
        g.PumpUntilPlayed(1, ScaledMs(6000));
        EXPECT_EQ(g.dropped, 1);
        EXPECT_EQ(g.Count(), 2);
        g.ExpectInStep();
    }
}

// The computer set to neither side, "thinking start" asks for its move on the board as it is;
// the rule switched while it thinks re-sends the same board. Kelo keeps thinking, answers the
// marks at once, and its one move line comes at Stop: the GUI's awaited move.
TEST(YixinGui, APositionListedAgainKeepsTheTurn) {
    GuiModel g(COMPUTER_NONE, FREESTYLE, UnlimitedLevel());
    g.gui.path = QUIET_FOUR;
    g.StartThinking();
    g.Pump(200);
    EXPECT_TRUE(g.thinking);
    g.ChooseRule(STANDARD);
    g.Pump(Prompt(), [&] { return g.forbids >= 2; });
    EXPECT_EQ(g.forbids, 2);
    g.Pump(300);
    EXPECT_EQ(g.played, 0);
    g.ExpectInStep();
    g.StopThinking();
    g.PumpUntilPlayed(1, ScaledMs(3000));
    EXPECT_FALSE(g.thinking);
    g.Pump(ScaledMs(300));
    EXPECT_EQ(g.played, 1);
    g.ExpectInStep();
}

// The GUI leaves an analysis it typed in without counting a dropped line: the player places a
// stone (sent by turn, the computer's move asked for), or undoes one (with the computer black
// only the database query shows the board). Kelo withdraws the analysis: no move line of it, and
// for the stone the turn's one answer.
TEST(YixinGui, AnAnalysisTheGuiLeavesWritesNoMove) {
    {
        SCOPED_TRACE("a stone placed");
        GuiModel g(COMPUTER_WHITE, FREESTYLE, UnlimitedLevel());
        g.gui.path = Moves({{7, 7}, {8, 8}});
        g.Click({9, 7});
        g.StopThinking();
        g.PumpUntilPlayed(1, ScaledMs(3000));
        g.TypeNbest(3);
        g.Pump(300);
        g.Click(g.gui.Free({6, 10}));
        g.Pump(300);
        EXPECT_EQ(g.played, 1) << "the analysis's move line was played";
        g.ExpectInStep();
        g.StopThinking();
        g.PumpUntilPlayed(2, ScaledMs(3000));
        g.Pump(ScaledMs(300));
        EXPECT_EQ(g.played, 2);
        g.ExpectInStep();
    }
    for (int computer : {COMPUTER_WHITE, COMPUTER_BLACK}) {
        SCOPED_TRACE(computer == COMPUTER_WHITE ? "undo, computer white" : "undo, computer black");
        GuiModel g(computer, FREESTYLE, UnlimitedLevel());
        g.gui.path = QUIET_FOUR;
        g.TypeNbest(2);
        g.Pump(300);
        g.Undo();
        g.Pump(ScaledMs(500));
        EXPECT_EQ(g.played + g.dropped, 0) << "a move line of the analysis left";
        g.ExpectInStep();
    }
}

// Balance two with the computer on either side, both or neither, black or white to move. The GUI
// plays each line as a move: after the first it asks for the computer's move when the computer
// is to move next, and takes the second line for that move. Kelo writes the two lines only:
// - neither side: both played; nothing asked.
// - the first stone's side: both played; then the computer is to move, and its move is asked for
//   on the board with both stones: one more move.
// - the other side: the request after the first stone is answered by the second line already;
//   Kelo writes nothing to it, its board holding both stones, and the player's next stone (a
//   turn) brings one answer.
// - both: as the other side, then the request after the second stone: one more move, and the
//   game goes on.
TEST(YixinGui, BalanceTwoForEverySide) {
    const struct {
        const char* name;
        int computer;
        bool blackToMove;
        int answers;  // moves after the two lines, to the GUI's own requests
        bool playerMovesNext;
    } cases[] = {
        {"neither", COMPUTER_NONE, true, 0, false},
        {"black, black to move", COMPUTER_BLACK, true, 1, false},
        {"white, black to move", COMPUTER_WHITE, true, 0, true},
        {"black, white to move", COMPUTER_BLACK, false, 0, true},
        {"both", COMPUTER_BOTH, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiModel g(c.computer, FREESTYLE, TimedLevel(500));
        g.gui.path = QUIET_FOUR;
        if (!c.blackToMove) g.gui.path.push_back({6, 6});
        g.TypeBalance(2, 0);
        g.PumpUntilPlayed(2 + c.answers, ScaledMs(8000));
        if (c.computer == COMPUTER_BOTH) g.computer = COMPUTER_NONE;  // the self-play stopped
        g.Pump(ScaledMs(2000), [&] { return !g.thinking; });
        g.Pump(ScaledMs(300));
        // Both sides: the move asked for after the answer's move, before the self-play stopped.
        EXPECT_EQ(g.played, 2 + c.answers + (c.computer == COMPUTER_BOTH ? 1 : 0));
        EXPECT_FALSE(g.thinking);
        EXPECT_FALSE(g.over);
        g.ExpectInStep();
        if (c.playerMovesNext) {
            g.Click(g.gui.Free({3, 3}));
            g.PumpUntilPlayed(3, ScaledMs(4000));
            g.ExpectInStep();
        }
    }
}

// Swap2's second step left while the GUI waits for it: an undo (marks and database query show the
// two stones left at once) or a new game (nothing sent until the player's three new stones and
// the step asked again). The GUI counts a move line to drop and would play the step's own lines
// on its new board whenever they came. Kelo ends the step when it sees the new board and writes
// the one move line instead, which the GUI drops; the step asked again is answered as usual.
TEST(YixinGui, Swap2StepLeftWhileAwaitedWritesTheDroppedMove) {
    const std::vector<Square> three = {{0, 0}, {7, 7}, {14, 14}};
    for (bool undo : {true, false}) {
        for (const auto& [name, level] : TimedAndUnlimited(3000)) {
            if (!undo && name == std::string("timed")) continue;  // the step ends by its time
            SCOPED_TRACE(std::string(undo ? "undo, " : "new game, ") + name);
            GuiModel g(COMPUTER_WHITE, STANDARD, level);
            g.gui.path = {three[0], three[1]};
            g.ThirdStone(three[2]);
            g.Pump(150);
            EXPECT_TRUE(g.swap2.empty());
            if (undo) {
                g.Undo();
                g.Pump(Prompt(), [&] { return g.dropped == 1; });
                EXPECT_EQ(g.dropped, 1) << "the dropped line comes at once";
                g.Pump(ScaledMs(300));
                g.ExpectInStep();
            } else {
                g.NewGame();
                g.Pump(300);
                EXPECT_EQ(g.dropped, 0);
                g.gui.Play(three[0]);
                g.gui.Play(three[1]);
            }
            EXPECT_TRUE(g.swap2.empty()) << "a line of the step the GUI left";
            EXPECT_EQ(g.played, 0);
            g.ThirdStone(three[2]);
            if (name == std::string("unlimited")) {
                g.Pump(200);
                g.StopThinking();
            }
            g.Pump(ScaledMs(8000), [&] { return !g.swap2.empty(); });
            ASSERT_EQ(g.swap2.size(), 1u) << "the step's answer";
            EXPECT_EQ(g.dropped, 1);
            EXPECT_EQ(g.swap2[0], "MESSAGE SWAP2 SWAP1 NO");
            // The GUI asks for white's fourth stone: the game goes on.
            g.Answer(1, name == std::string("unlimited"), ScaledMs(8000));
            EXPECT_FALSE(g.thinking);
            EXPECT_EQ(g.Count(), 4);
            g.ExpectInStep();
        }
    }
}

// SHOWBOARD while the engine thinks is answered at once with the board the search started from,
// and the search goes on to the same end: under a node budget the same DEBUG lines and move as
// without it.
TEST(YixinGui, ShowBoardLeavesTheSearchAlone) {
    std::vector<std::string> debugLines[2];
    Square moves[2];
    for (int show : {0, 1}) {
        SCOPED_TRACE(show ? "with SHOWBOARD" : "without");
        YixinGui gui(15, 15, FREESTYLE, UnlimitedLevel(1000000));
        gui.path = Moves({{7, 7}, {8, 8}, {9, 7}});
        gui.SendPosition("board");
        for (int i = 0; show && i < 4; i++) gui.ExpectEngineBoard();
        moves[show] = gui.ReadMove(ScaledMs(20000));
        for (const std::string& line : gui.lines)
            if (line.rfind("DEBUG ", 0) == 0 && line.rfind("DEBUG Speed", 0) != 0 &&
                line.rfind("DEBUG board", 0) != 0)
                debugLines[show].push_back(line);
        gui.ExpectEngineBoard();
    }
    EXPECT_EQ(moves[0], moves[1]);
    EXPECT_EQ(debugLines[0], debugLines[1]);
    EXPECT_GT(debugLines[0].size(), 3u);
}

}  // namespace
