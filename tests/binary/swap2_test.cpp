// SWAP2BOARD through the real binary: the proposal, the answers to three and five stones, the
// plainly lopsided positions, stops while the engine weighs, and a game that goes on untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/square.h"
#include "harness/engine_process.h"

namespace {

struct Option {
    std::string text;
    long value;
};

// What the engine writes for one SWAP2BOARD: the options it weighed and its answer.
struct Reply {
    std::vector<Option> options;
    std::string answer;
    std::string lines;  // everything before the answer, for messages
};

bool IsSwap2Chatter(const std::string& line) {
    return line.rfind("DEBUG ", 0) == 0 || line.rfind("MESSAGE swap2 ", 0) == 0;
}

// The reply's lines from here on; `seen` holds those a test has read already.
std::optional<Reply> ReadReply(EngineProcess& engine, int timeoutMs, const std::string& seen = "") {
    Reply reply;
    std::optional<std::string> answer = engine.ReadUntil(
        [](const std::string& line) { return !IsSwap2Chatter(line); }, timeoutMs, &reply.lines);
    if (!answer) return std::nullopt;
    reply.lines = seen + reply.lines;
    reply.answer = *answer;
    std::istringstream in(reply.lines);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("MESSAGE swap2 ", 0) != 0) continue;
        size_t blank = line.rfind(' ');
        reply.options.push_back({line.substr(14, blank - 14), std::atol(line.c_str() + blank)});
    }
    return reply;
}

// "x,y x,y ..." as squares; nullopt unless every word is one.
std::optional<std::vector<Square>> Squares(const std::string& text) {
    std::vector<Square> squares;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        Square s;
        int used = 0;
        if (std::sscanf(word.c_str(), "%d,%d%n", &s.x, &s.y, &used) != 2 ||
            used != int(word.size()))
            return std::nullopt;
        squares.push_back(s);
    }
    if (text.empty() || text.front() == ' ' || text.back() == ' ' ||
        text.find("  ") != std::string::npos)
        return std::nullopt;
    return squares;
}

std::string Listing(const std::vector<Square>& stones) {
    std::string text = "SWAP2BOARD\n";
    for (const Square& s : stones) text += std::to_string(s.x) + "," + std::to_string(s.y) + "\n";
    return text + "DONE\n";
}

int Prompt() { return ScaledMs(3000); }

// A fresh engine on a board of width x height with the given turn time and INFO lines.
void StartEngine(EngineProcess& engine, int width, int height, int timeoutTurn,
                 const std::vector<std::string>& info = {}) {
    engine.SendLine("RECTSTART " + std::to_string(width) + "," + std::to_string(height));
    ASSERT_EQ(engine.ReadLine(Prompt()), "OK");
    engine.SendLine("INFO timeout_turn " + std::to_string(timeoutTurn));
    for (const std::string& line : info) engine.SendLine(line);
}

// The answer is well formed for the listing, legal on the board, and the option of highest value
// among those weighed, each said once before it.
void ExpectSoundReply(const Reply& reply, const std::vector<Square>& listed, int width,
                      int height) {
    SCOPED_TRACE(reply.lines + reply.answer);
    ASSERT_FALSE(reply.options.empty());
    long best = reply.options[0].value;
    for (const Option& option : reply.options) best = std::max(best, option.value);
    auto answered = std::find_if(reply.options.begin(), reply.options.end(),
                                 [&](const Option& option) { return option.text == reply.answer; });
    ASSERT_NE(answered, reply.options.end()) << "the answer was not weighed";
    EXPECT_EQ(answered->value, best);

    const long stone = reply.options.size() > 1 ? reply.options[1].value : 0;
    for (size_t i = 0; i < reply.options.size(); i++) {
        const Option& option = reply.options[i];
        if (option.text == "SWAP") {
            // Black for the engine is worth minus what white's best square is worth.
            ASSERT_EQ(i, 0u);
            ASSERT_GE(reply.options.size(), 2u);
            EXPECT_EQ(option.value, -stone);
            EXPECT_NE(listed.size(), 0u);
            continue;
        }
        std::optional<std::vector<Square>> squares = Squares(option.text);
        ASSERT_TRUE(squares) << option.text;
        size_t expected = listed.empty() ? 3 : listed.size() == 3 && i >= 2 ? 2 : 1;
        ASSERT_EQ(squares->size(), expected) << option.text;
        // Proposals and pairs hand the colour to the opponent: never worth more than even.
        if (expected > 1) {
            EXPECT_LE(option.value, 0) << option.text;
        }
        // Two more stones are weighed only when the colours are even.
        if (expected == 2) {
            EXPECT_EQ(stone, 0) << option.text;
        }
        std::vector<Square> taken = listed;
        for (const Square& s : *squares) {
            EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x < width && s.y < height) << option.text;
            EXPECT_EQ(std::count(taken.begin(), taken.end(), s), 0) << option.text;
            taken.push_back(s);
            if (listed.empty()) {
                EXPECT_LE(std::abs(s.x - width / 2), 4) << option.text;
                EXPECT_LE(std::abs(s.y - height / 2), 4) << option.text;
            }
        }
    }
}

// Black, white, black, ... as listed.
const std::vector<Square> BALANCED_THREE = {{7, 7}, {8, 7}, {7, 10}};
const std::vector<Square> BALANCED_FIVE = {{7, 7}, {8, 7}, {7, 10}, {8, 8}, {6, 9}};

TEST(Swap2, AnswersOfEveryKindAreSoundAndComeWithinTheTurn) {
    const struct {
        const char* name;
        int width, height, rule;
        std::vector<Square> listed;
    } cases[] = {
        {"proposal on 15 x 15", 15, 15, 0, {}},
        {"proposal on 20 x 20 under renju", 20, 20, 4, {}},
        {"proposal on the smallest board", 5, 5, 1, {}},
        {"proposal on a narrow board", 5, 12, 0, {}},
        {"three stones", 15, 15, 0, BALANCED_THREE},
        {"three stones under caro", 15, 15, 8, BALANCED_THREE},
        {"five stones", 15, 15, 0, BALANCED_FIVE},
        {"five stones under renju", 15, 15, 4, BALANCED_FIVE},
    };
    const int turn = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        StartEngine(engine, c.width, c.height, turn, {"INFO rule " + std::to_string(c.rule)});
        engine.Send(Listing(c.listed));
        // The answer comes within the turn's time; the deadline leaves room for a loaded machine.
        std::optional<Reply> reply = ReadReply(engine, turn + ScaledMs(1500));
        ASSERT_TRUE(reply);
        ExpectSoundReply(*reply, c.listed, c.width, c.height);
        if (c.listed.empty()) {
            // Several proposals share the turn (all of them, on a clock the test moves: below).
            EXPECT_GE(reply->options.size(), 2u);
        }
        engine.SendLine("END");
        EXPECT_EQ(engine.ReadLine(Prompt()), std::nullopt);
        EXPECT_EQ(engine.WaitExit(Prompt()), 0);
    }
}

// On a plainly lopsided position the engine takes the strong side, under freestyle and renju.
TEST(Swap2, LopsidedPositionsGiveTheStrongSide) {
    const struct {
        const char* name;
        std::vector<Square> listed;
        bool swaps;
    } cases[] = {
        {"two central black stones against a white corner stone", {{7, 7}, {0, 0}, {8, 7}}, true},
        {"a central white stone against two black corner stones",
         {{0, 0}, {7, 7}, {14, 14}},
         false},
        {"black's open three against two white corner stones",
         {{6, 7}, {0, 0}, {7, 7}, {14, 0}, {8, 7}},
         true},
        {"two central white stones against three black corner stones",
         {{0, 0}, {7, 7}, {14, 14}, {8, 7}, {0, 14}},
         false},
    };
    for (int rule : {0, 4}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", rule " + std::to_string(rule));
            EngineProcess engine;
            StartEngine(engine, 15, 15, 1000, {"INFO rule " + std::to_string(rule)});
            engine.Send(Listing(c.listed));
            std::optional<Reply> reply = ReadReply(engine, ScaledMs(4000));
            ASSERT_TRUE(reply);
            ExpectSoundReply(*reply, c.listed, 15, 15);
            if (c.swaps) {
                EXPECT_EQ(reply->answer, "SWAP");
            } else {
                EXPECT_EQ(Squares(reply->answer).value_or(std::vector<Square>{}).size(), 1u);
            }
            ASSERT_GE(reply->options.size(), 2u);
            EXPECT_GT(std::max(reply->options[0].value, reply->options[1].value), 0);
            engine.SendLine("END");
            EXPECT_EQ(engine.WaitExit(Prompt()), 0);
        }
    }
}

// When the search sees no difference (a budget of one node scores every position 0), three
// stones get two more and five stones the sixth: the engine places stones on a tie.
TEST(Swap2, EvenColoursHandTheChoiceBackWithTwoMoreStones) {
    EngineProcess engine;
    StartEngine(engine, 15, 15, 1000000, {"INFO max_node 1"});
    engine.Send(Listing(BALANCED_THREE));
    std::optional<Reply> three = ReadReply(engine, Prompt());
    ASSERT_TRUE(three);
    ExpectSoundReply(*three, BALANCED_THREE, 15, 15);
    std::optional<std::vector<Square>> pair = Squares(three->answer);
    ASSERT_TRUE(pair);
    ASSERT_EQ(pair->size(), 2u);
    EXPECT_EQ(three->answer, three->options[2].text) << "the first pair of the best value";

    std::vector<Square> five = BALANCED_THREE;
    five.insert(five.end(), pair->begin(), pair->end());
    engine.Send(Listing(five));
    std::optional<Reply> sixth = ReadReply(engine, Prompt());
    ASSERT_TRUE(sixth);
    ExpectSoundReply(*sixth, five, 15, 15);
    EXPECT_EQ(sixth->options.size(), 2u);
    EXPECT_EQ(sixth->answer, sixth->options[1].text);
    engine.SendLine("END");
    EXPECT_EQ(engine.WaitExit(Prompt()), 0);
}

// A command that waits ends the weighing: the answer comes from the options weighed so far, once,
// ahead of the command's own reply. ABOUT is answered at once and ends nothing.
TEST(Swap2, StopWhileWeighingStillAnswersOnce) {
    for (const char* command : {"START 15", "ABOUT", "TURN 3,3", "END"}) {
        SCOPED_TRACE(command);
        EngineProcess engine;
        // Ten proposals share 20 s: the first is weighed within 2 s, the last some 18 s later.
        StartEngine(engine, 15, 15, 20000);
        engine.Send(Listing({}));
        std::string seen;
        std::optional<std::string> weighed = engine.ReadUntil(
            [](const std::string& line) { return line.rfind("MESSAGE swap2 ", 0) == 0; },
            ScaledMs(5000), &seen);
        ASSERT_TRUE(weighed);
        seen += *weighed + "\n";
        engine.SendLine(command);
        if (std::string(command) == "ABOUT") {
            std::optional<std::string> about = engine.ReadUntil(
                [](const std::string& line) { return !IsSwap2Chatter(line); }, Prompt());
            ASSERT_TRUE(about);
            EXPECT_EQ(about->rfind("name=\"" + TestEngineName() + "\"", 0), 0u) << *about;
            engine.SendLine("START 15");
        }
        std::optional<Reply> reply = ReadReply(engine, Prompt(), seen);
        ASSERT_TRUE(reply);
        ExpectSoundReply(*reply, {}, 15, 15);
        // Stopped long before the ten proposals could all be weighed.
        EXPECT_LT(reply->options.size(), 5u);
        if (std::string(command) == "END") {
            EXPECT_EQ(engine.WaitExit(Prompt()), 0);
            EXPECT_EQ(engine.ReadLine(Prompt()), std::nullopt);
            continue;
        }
        if (std::string(command) == "TURN 3,3") {
            // The stone goes on the game's board, not the listing's, and the turn runs.
            std::string before;
            std::optional<std::string> move = engine.ReadUntil(IsMoveLine, Prompt(), &before);
            ASSERT_TRUE(move);
            EXPECT_EQ(before.find("swap2"), std::string::npos) << before;
        } else {
            EXPECT_EQ(engine.ReadLine(Prompt()), "OK");
        }
        engine.SendLine("END");
        std::optional<std::string> line;
        while ((line = engine.ReadLine(Prompt())))
            EXPECT_TRUE(IsSwap2Chatter(*line) || IsMoveLine(*line)) << *line;
        EXPECT_EQ(engine.WaitExit(Prompt()), 0);
    }
}

TEST(Swap2, StopRightBehindTheListingIsNeverLost) {
    for (int round = 0; round < 20; round++) {
        for (const std::vector<Square>& listed : {std::vector<Square>{}, BALANCED_THREE}) {
            std::string label =
                "round " + std::to_string(round) + ", " + std::to_string(listed.size()) + " stones";
            EngineProcess engine;
            StartEngine(engine, 15, 15, 1000000);
            engine.Send(Listing(listed) + "END\n");
            std::optional<Reply> reply = ReadReply(engine, Prompt());
            ASSERT_TRUE(reply) << label;
            ExpectSoundReply(*reply, listed, 15, 15);
            EXPECT_EQ(engine.WaitExit(Prompt()), 0) << label;
            EXPECT_EQ(engine.ReadLine(Prompt()), std::nullopt) << label;
        }
    }
}

// The swap2 board is the engine's own scratch: the game's stones, move count and last stone are
// as before, so the next turn plays exactly as it would have without the listing between.
TEST(Swap2, GameGoesOnAsIfNothingWasListed) {
    const std::vector<std::string> game = {"START 15", "INFO max_depth 8", "BEGIN", "TURN 8,9",
                                           "TURN 5,5"};
    std::vector<std::string> moves[2];
    for (int withSwap2 = 0; withSwap2 < 2; withSwap2++) {
        EngineProcess engine;
        engine.SendLine("INFO timeout_turn 1000000");
        for (const std::string& command : game) {
            engine.SendLine(command);
            if (command == "START 15") {
                ASSERT_EQ(engine.ReadLine(Prompt()), "OK");
            }
            if (command.rfind("INFO", 0) == 0 || command.rfind("START", 0) == 0) continue;
            std::string before;
            std::optional<std::string> move = engine.ReadUntil(IsMoveLine, Prompt(), &before);
            ASSERT_TRUE(move) << command;
            // The speed figures follow the clock; everything else repeats.
            std::istringstream lines(before + *move);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("DEBUG Speed: ", 0) != 0) moves[withSwap2].push_back(line);
            if (withSwap2 && command == "TURN 8,9") {
                // The listing covers the game's stones and those the next turns will play on.
                engine.Send(Listing({{7, 7}, {8, 9}, {5, 5}}));
                std::optional<Reply> reply = ReadReply(engine, Prompt());
                ASSERT_TRUE(reply);
            }
        }
        engine.SendLine("END");
        EXPECT_EQ(engine.WaitExit(Prompt()), 0);
    }
    EXPECT_EQ(moves[0], moves[1]);
}

}  // namespace
