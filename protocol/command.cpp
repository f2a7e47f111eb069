#include "protocol/command.h"

#include <climits>
#include <istream>

#include "core/match.h"
#include "core/output.h"
#include "engine/swap2.h"
#include "engine/think.h"
#include "position/position.h"

#ifndef KELO_VERSION
#define KELO_VERSION "0.0.0"
#endif

const char* const ABOUT_TEXT = "name=\"kelo\", version=\"" KELO_VERSION
                               "\", author=\"Kelo developers\", country=\"International\"";

bool ReadCommandLine(std::istream& input, char (&line)[COMMAND_LINE_SIZE]) {
    std::streambuf* buffer = input.rdbuf();
    int kept = 0;
    for (;;) {
        int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) return false;
        if (kept < COMMAND_LINE_SIZE) line[kept++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    // The last kept character gives way to the terminator: the line feed, or the 256th character.
    line[--kept] = 0;
    if (kept > 0 && line[kept - 1] == '\r') line[--kept] = 0;
    return true;
}

static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

static const char* SkipSpace(const char* text) {
    while (IsSpace(*text)) ++text;
    return text;
}

const char* ParseInt(const char* text, int& value) {
    text = SkipSpace(text);
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return nullptr;
    long long magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (*text - '0');
    if (negative)
        value =
            magnitude > -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-magnitude);
    else
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    return text;
}

// The argument after a matched word, or nullptr when the line does not start with the word.
static const char* MatchWord(const char* line, const char* word) {
    for (; *word; ++line, ++word)
        if (*line == 0 || Lower(*line) != *word) return nullptr;
    return SkipSpace(line);
}

static bool EqualsIgnoringCase(const char* text, const char* word) {
    const char* rest = text;
    for (; *word; ++rest, ++word)
        if (*rest == 0 || Lower(*rest) != *word) return false;
    return *rest == 0;
}

// "%d,%d": the comma must follow the first number directly.
static bool ReadPair(const char* text, Square& square) {
    text = ParseInt(text, square.x);
    if (!text || *text != ',') return false;
    return ParseInt(text + 1, square.y) != nullptr;
}

static bool ReadValidPair(const char* text, Square& square) {
    return ReadPair(text, square) && Board.OnBoard(square);
}

// A board of the largest size when no START has set one, said with an OK line.
static void EnsureBoardSize() {
    if (Board.Width() != 0) return;
    Board.Resize(MAX_BOARD_SIDE, MAX_BOARD_SIDE);
    MatchState.moveCount = 1;
    WriteLine("OK");
}

// The size START or RECTSTART asks for, a width of 0 being the largest board (said with an OK
// line, as EnsureBoardSize says it). A refused size leaves the previous one, so no later command
// can address a cell outside the storage; an accepted one starts a new game on an empty board.
static void FinishStart(int width, int height) {
    if (width == 0) {
        width = height = MAX_BOARD_SIDE;
        MatchState.moveCount = 1;
        WriteLine("OK");
    }
    if (width < 5 || width > MAX_BOARD_SIDE || height < 5 || height > MAX_BOARD_SIDE) {
        WriteLine("ERROR size of the board");
        return;
    }
    Board.Resize(width, height);
    MatchState.moveCount = 1;
    WriteLine("OK");
}

// An INFO value; 0 when the text after the key holds no number.
static int InfoValue(const char* text) {
    int value = 0;
    ParseInt(text, value);  // leaves value alone on failure
    return value;
}

static void CommandInfo(const char* key) {
    // Only these keys change what the engine does; every other key (max_memory, timeout_match,
    // game_type, folder, or any unknown one) is accepted and ignored.
    const char* rest;
    if ((rest = MatchWord(key, "timeout_turn")))
        MatchState.timeoutTurn.store(InfoValue(rest), std::memory_order_relaxed);
    else if ((rest = MatchWord(key, "time_left")))
        MatchState.timeLeft.store(InfoValue(rest), std::memory_order_relaxed);
    else if ((rest = MatchWord(key, "rule")))
        MatchState.rule.store(PlayedRule(InfoValue(rest)), std::memory_order_relaxed);
    else if ((rest = MatchWord(key, "max_depth")))
        MatchState.maxDepth.store(InfoValue(rest), std::memory_order_relaxed);
    else if ((rest = MatchWord(key, "max_node")))
        MatchState.maxNode.store(InfoValue(rest), std::memory_order_relaxed);
}

static void CommandStart(const char* argument) {
    int first = 0, second = 0;
    int read = 0;
    if (const char* rest = ParseInt(argument, first)) read = ParseInt(rest, second) ? 2 : 1;
    StopSearch();
    int width = Board.Width(), height = Board.Height();
    if (read == 2) {
        width = first;
        height = second;
    } else if (read == 1) {
        width = height = first;
    }
    FinishStart(width, height);
}

static void CommandRectStart(const char* argument) {
    int width = 0, height = 0;
    const char* rest = ParseInt(argument, width);
    if (rest) rest = SkipSpace(rest);
    if (!rest || *rest != ',' || !ParseInt(rest + 1, height)) {
        WriteLine("ERROR bad RECTSTART parameters");
        return;
    }
    StopSearch();
    FinishStart(width, height);
}

// Puts a stone of `who` (a cell value) on an on-board square, or writes the error line a taken
// square calls for. A winning-line stone is not a move and leaves moveCount alone.
static void PlaceReceivedStone(Square square, Cell who) {
    if (!Board.IsEmpty(square)) {
        const char* owner = who == CELL_OWN   ? "my move"
                            : who == CELL_OPP ? "opponents's move"
                                              : "winning move";
        WriteLine("ERROR %s [%d,%d]", owner, square.x, square.y);
        return;
    }
    Board.Set(square, who);
    if (who == CELL_WIN) return;
    MatchState.moveCount++;
    if (who == CELL_OPP) MatchState.lastOpp = square;
}

// TURN and PLAY: a stone of `who` on the square the argument names. False, with the error line
// written, when the argument names no square of the board.
static bool PlaceNamedStone(const char* argument, Cell who, Square& square) {
    StopSearch();
    EnsureBoardSize();
    if (!ReadValidPair(argument, square)) {
        WriteLine("ERROR bad coordinates");
        return false;
    }
    PlaceReceivedStone(square, who);
    return true;
}

static void CommandTurn(const char* argument) {
    Square square;
    if (PlaceNamedStone(argument, CELL_OPP, square)) StartTurn();
}

static void CommandPlay(const char* argument) {
    Square square;
    if (PlaceNamedStone(argument, CELL_OWN, square)) WriteLine("%d,%d", square.x, square.y);
}

static void CommandBegin() {
    StopSearch();
    MatchState.moveCount = 1;
    EnsureBoardSize();
    StartTurn();
}

static DispatchResult CommandBoard(std::istream& input) {
    StopSearch();
    EnsureBoardSize();
    char line[COMMAND_LINE_SIZE];
    for (;;) {
        if (!ReadCommandLine(input, line)) return DISPATCH_END;
        Square square;
        int who;
        const char* rest = ParseInt(line, square.x);
        bool stone = rest && *rest == ',' && (rest = ParseInt(rest + 1, square.y)) &&
                     *rest == ',' && ParseInt(rest + 1, who) && Board.OnBoard(square) &&
                     who >= CELL_OWN && who <= CELL_WIN;
        if (!stone) break;
        PlaceReceivedStone(square, Cell(who));
    }
    if (!EqualsIgnoringCase(line, "done")) WriteLine("ERROR x,y,who or DONE expected after BOARD");
    StartTurn();
    return DISPATCH_CONTINUE;
}

// The stones of a swap2 opening, one "x,y" a line in the order played, then DONE. A bad line or
// a square listed twice ends the listing as BOARD's error does, but nothing is judged: an answer
// to part of a listing would answer a question the manager did not ask.
static DispatchResult CommandSwap2Board(std::istream& input) {
    StopSearch();
    EnsureBoardSize();
    bool listed[MAX_BOARD_SIDE][MAX_BOARD_SIDE] = {};
    Swap2Listing listing{};
    int count = 0;
    char line[COMMAND_LINE_SIZE];
    for (;;) {
        if (!ReadCommandLine(input, line)) return DISPATCH_END;
        if (EqualsIgnoringCase(line, "done")) break;
        Square square;
        const char* rest = ParseInt(line, square.x);
        bool stone = rest && *rest == ',' && (rest = ParseInt(rest + 1, square.y)) && *rest == 0 &&
                     Board.OnBoard(square) && !listed[square.x][square.y];
        if (!stone) {
            WriteLine("ERROR x,y or DONE expected after SWAP2BOARD");
            return DISPATCH_CONTINUE;
        }
        listed[square.x][square.y] = true;
        if (count < SWAP2_MAX_STONES) listing.stones[count] = square;
        count++;
    }
    if (count != 0 && count != 3 && count != 5) {
        WriteLine("ERROR SWAP2BOARD needs 0, 3 or 5 stones");
        return DISPATCH_CONTINUE;
    }
    listing.count = count;
    QueueSwap2(listing);
    StartTurn();
    return DISPATCH_CONTINUE;
}

static void CommandTakeback(const char* argument) {
    StopSearch();
    EnsureBoardSize();
    Square square;
    if (ReadValidPair(argument, square) && !Board.IsEmpty(square)) {
        Board.Set(square, CELL_EMPTY);
        WriteLine("OK");
    } else {
        WriteLine("ERROR bad coordinates");
    }
}

DispatchResult DispatchCommand(const char* line, std::istream& input) {
    const char* argument;
    if ((argument = MatchWord(line, "info"))) {
        CommandInfo(argument);
    } else if ((argument = MatchWord(line, "start"))) {
        CommandStart(argument);
    } else if ((argument = MatchWord(line, "rectstart"))) {
        CommandRectStart(argument);
    } else if ((argument = MatchWord(line, "turn"))) {
        CommandTurn(argument);
    } else if ((argument = MatchWord(line, "play"))) {
        CommandPlay(argument);
    } else if ((argument = MatchWord(line, "begin"))) {
        CommandBegin();
    } else if ((argument = MatchWord(line, "about"))) {
        WriteLine("%s", ABOUT_TEXT);
    } else if ((argument = MatchWord(line, "end"))) {
        StopSearch();
        return DISPATCH_END;
    } else if ((argument = MatchWord(line, "board"))) {
        return CommandBoard(input);
    } else if ((argument = MatchWord(line, "takeback"))) {
        CommandTakeback(argument);
    } else if ((argument = MatchWord(line, "swap2board"))) {
        return CommandSwap2Board(input);
    } else {
        WriteLine("UNKNOWN command");
    }
    return DISPATCH_CONTINUE;
}

void RunCommandLoop(std::istream& input) {
    char line[COMMAND_LINE_SIZE];
    while (ReadCommandLine(input, line))
        if (DispatchCommand(line, input) == DISPATCH_END) return;
}
