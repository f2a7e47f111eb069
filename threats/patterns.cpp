#include "threats/patterns.h"

PatternTable FIVE_FREE = {"xxxxg", "xxxgx", "xxgxx", "xgxxx", "gxxxx"};

PatternTable FOUR_FREE = {"_gxxxg_", "Ocxxxgc", "cgxxxcO", "*cxxgxc", "*cxgxxc"};

PatternTable FIVE_EXACT = {"ogxxxxo*", "*oxxxxgo", "oxgxxxo*", "oxxgxxo*",
                           "oxxxgxo*", "X_xxxxgo", "ogxxxx_X"};

PatternTable FOUR_EXACT = {"o_gxxxg_o", "*Ocxxxgco", "ocgxxxcO*", "ocgxxxc_X",
                           "X_cxxxgco", "ocxxgxco*", "ocxgxxco*"};

// Caro: a five counts unless the other player's stones close both its ends, and six or more
// always count. Each shape comes twice, open on the left, or closed on the left and open on the
// right, so that one five never gives two records.
PatternTable FIVE_CARO = {"nxxxxg*", "#xxxxgn", "nxxxgx*", "#xxxgxn", "nxxgxx*",
                          "#xxgxxn", "nxgxxx*", "#xgxxxn", "ngxxxx*", "#gxxxxn"};

// A four that one stone cannot stop: four in a row, empty at both ends, and neither five it can
// become closed at both ends, so the squares beyond may not hold the other player's stones.
PatternTable FOUR_CARO = {"ncgxxxcn", "ncxgxxcn", "ncxxgxcn", "ncxxxgcn"};

// Caro with exactly five: the ends may hold neither player's stones but one of the other's.
PatternTable FIVE_CARO_EXACT = {"-xxxxgo", "#xxxxg-", "-xxxgxo", "#xxxgx-", "-xxgxxo",
                                "#xxgxx-", "-xgxxxo", "#xgxxx-", "-gxxxxo", "#gxxxx-"};

PatternTable FOUR_CARO_EXACT = {"-cgxxxc-", "-cxgxxc-", "-cxxgxc-", "-cxxxgc-"};

const PatternSet FIVE_FREE_SET = {FIVE_FREE, 5, 5};
const PatternSet FOUR_FREE_SET = {FOUR_FREE, 5, 7};
const PatternSet FIVE_EXACT_SET = {FIVE_EXACT, 7, 8};
const PatternSet FOUR_EXACT_SET = {FOUR_EXACT, 7, 9};
const PatternSet FIVE_CARO_SET = {FIVE_CARO, 10, 7};
const PatternSet FOUR_CARO_SET = {FOUR_CARO, 4, 8};
const PatternSet FIVE_CARO_EXACT_SET = {FIVE_CARO_EXACT, 10, 7};
const PatternSet FOUR_CARO_EXACT_SET = {FOUR_CARO_EXACT, 4, 8};

const PatternSet* const ALL_PATTERN_SETS[PATTERN_SET_COUNT] = {
    &FIVE_FREE_SET, &FOUR_FREE_SET, &FIVE_EXACT_SET,      &FOUR_EXACT_SET,
    &FIVE_CARO_SET, &FOUR_CARO_SET, &FIVE_CARO_EXACT_SET, &FOUR_CARO_EXACT_SET};
