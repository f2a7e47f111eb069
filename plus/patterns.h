// The plus brain's pattern tables: what a stone on a square makes along one line, read from the
// ten squares around it, and what the four lines of a square make together.
#pragma once

#include <cstdint>

// Ten neighbours along a line, five each side, one base-3 digit each: 0 empty, 1 the player's
// stone, 2 blocked (the other player's stone, a winning-line stone or off the board). Digit i is
// the square i - 5 steps away for i < 5 and i - 4 steps away above.
constexpr int LINE_NEIGHBOURS = 10;
constexpr int LINE_KEYS = 59049;  // 3^10

constexpr int NeighbourDigit(int k) { return k < 0 ? k + 5 : k + 4; }

// Caro's fives need what closes their ends: its keys take two bits a neighbour, 3 a wall (off the
// board or a winning-line stone, which closes nothing) and 2 the other player's stone alone.
constexpr int CARO_KEY_BITS = 2;
constexpr int CARO_LINE_KEYS = 1 << 2 * LINE_NEIGHBOURS;

// What the player's stone on the square makes along the line, weakest first.
enum LineCode : uint8_t {
    L_DEAD,        // no five through the square can ever be made
    L_NONE,        // a five is still possible, nothing more
    L_TWO,         // one more stone makes a three
    L_OPEN_TWO,    // one more stone makes an open three
    L_THREE,       // one more stone makes a four
    L_OPEN_THREE,  // one more stone makes an open four
    L_FOUR,        // one square completes a five
    L_OPEN_FOUR,   // no one stone of the other player's stops every five
    L_FIVE,
    L_OVERLINE,  // six or more, where only exactly five counts
    LINE_CODE_COUNT
};

// What a square makes for a player over its four lines, weakest first.
enum SquareClass : uint8_t {
    C_NONE,
    C_TWO,        // a two
    C_OPEN_TWO,   // an open two
    C_TWO_TWO,    // two open twos
    C_THREE,      // a closed three
    C_THREE_TWO,  // closed threes or a closed three and an open two together
    C_OPEN_THREE,
    C_OPEN_THREE_PLUS,  // an open three and a closed three or open two
    C_THREE_THREE,      // two open threes
    C_FOUR,             // a four, nothing more
    C_FOUR_THREE,       // a four and an open three
    C_WIN_NEXT,         // an open four or two fours: a five next move cannot be stopped
    C_FIVE,
    SQUARE_CLASS_COUNT
};

// Line tables: [exact][key], exact when only exactly five wins for the player.
extern uint8_t LineTable[2][LINE_KEYS];
// Caro's, [exact][caro key]: a five closed at both ends by the other player is none, and a four
// whose fives one stone can close or take is no open four.
extern uint8_t CaroLineTable[2][CARO_LINE_KEYS];

// The class of four line codes, indexed by ComboIndex.
extern uint8_t ComboClass[1 << 16];
// Whether renju's black may be forbidden there: two fours, two open threes or an overline, and
// no five.
extern bool ComboSuspect[1 << 16];

constexpr int ComboIndex(const uint8_t codes[4]) {
    return codes[0] | codes[1] << 4 | codes[2] << 8 | codes[3] << 12;
}

// Fill the tables; safe to call more than once, from one thread. Caro's are filled only when a
// caro game first needs them.
void InitPlusPatterns();
void InitCaroPatterns();
