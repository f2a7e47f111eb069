#include "threats/patterns.h"

#include "protocol/match.h"

PatternTable FIVE_FREE = {"xxxxg", "xxxgx", "xxgxx", "xgxxx", "gxxxx"};

PatternTable FOUR_FREE = {"_gxxxg_", "Ocxxxgc", "cgxxxcO", "*cxxgxc", "*cxgxxc"};

PatternTable FIVE_EXACT = {"ogxxxxo*", "*oxxxxgo", "oxgxxxo*", "oxxgxxo*",
                           "oxxxgxo*", "X_xxxxgo", "ogxxxx_X"};

PatternTable FOUR_EXACT = {"o_gxxxg_o", "*Ocxxxgco", "ocgxxxcO*", "ocgxxxc_X",
                           "X_cxxxgco", "ocxxgxco*", "ocxgxxco*"};

PatternSet FiveThreatTable() {
    if (MatchState.rule.load(std::memory_order_relaxed) == 1) return {FIVE_EXACT, 7, 8};
    return {FIVE_FREE, 5, 5};
}

PatternSet FourThreatTable() {
    if (MatchState.rule.load(std::memory_order_relaxed) == 1) return {FOUR_EXACT, 7, 9};
    return {FOUR_FREE, 5, 7};
}
