// The plus brain's value tables: what a line code and a square class are worth to their player,
// one value per combination of four line codes made of them, the weight the evaluation gives the
// side to move's, and the move ranking's own tables of the same kind for the side to move's
// square and the other's. The defaults are the build's copy of the tuning tool's data file
// (tools/tune/plus-values.txt).
#pragma once

#include <cstdint>

#include "plus/patterns.h"

struct PlusValues {
    int16_t line[LINE_CODE_COUNT];      // by line code, summed over a square's four lines
    int16_t bonus[SQUARE_CLASS_COUNT];  // by square class
    int ownShare;                       // per cent: the side to move's sum against the other's
    // A move's rank: by line code and by class of its square, for the side to move [0] and for
    // the other [1].
    int16_t rankLine[2][LINE_CODE_COUNT];
    int16_t rankClass[2][SQUARE_CLASS_COUNT];
};

// The values the build embedded.
const PlusValues& DefaultPlusValues();

// The value of a square's combination of line codes for its player, in the evaluation's sum.
extern int16_t ComboValue[1 << 16];

// Fills ComboValue from the defaults unless SetPlusValues came first; safe to call more than
// once, from one thread.
void InitPlusValues();
// A move's rank from its square's combination for the side to move [0] and for the other [1].
extern int16_t RankValue[2][1 << 16];

// Replaces the values ComboValue is made of: by line code and by square class.
void SetPlusValues(const int16_t* line, const int16_t* bonus);
// Replaces the move ranking's tables.
void SetPlusRanks(const int16_t (&line)[2][LINE_CODE_COUNT],
                  const int16_t (&bonus)[2][SQUARE_CLASS_COUNT]);
// The ranking made of ComboValue instead: `own` times the side's value, `other` times the other's.
void SetPlusRanksFromValues(int own, int other);
