#include "threats/patterns.h"

#include "protocol/match.h"

PatternTable FIVE_FREE = {"xxxxg", "xxxgx", "xxgxx", "xgxxx", "gxxxx"};

PatternTable FOUR_FREE = {"_gxxxg_", "Ocxxxgc", "cgxxxcO", "*cxxgxc", "*cxgxxc"};

PatternTable FIVE_EXACT = {"ogxxxxo*", "*oxxxxgo", "oxgxxxo*", "oxxgxxo*",
                           "oxxxgxo*", "X_xxxxgo", "ogxxxx_X"};

PatternTable FOUR_EXACT = {"o_gxxxg_o", "*Ocxxxgco", "ocgxxxcO*", "ocgxxxc_X",
                           "X_cxxxgco", "ocxxgxco*", "ocxgxxco*"};

const PatternSet FIVE_FREE_SET = {FIVE_FREE, 5, 5};
const PatternSet FOUR_FREE_SET = {FOUR_FREE, 5, 7};
const PatternSet FIVE_EXACT_SET = {FIVE_EXACT, 7, 8};
const PatternSet FOUR_EXACT_SET = {FOUR_EXACT, 7, 9};

PatternSet FiveThreatTable() {
    if (MatchState.rule.load(std::memory_order_relaxed) == 1) return FIVE_EXACT_SET;
    return FIVE_FREE_SET;
}

PatternSet FourThreatTable() {
    if (MatchState.rule.load(std::memory_order_relaxed) == 1) return FOUR_EXACT_SET;
    return FOUR_FREE_SET;
}
