/*
 * Turns an INFO rule value into one Rule, the first matching test deciding.
 */
#include "core/rule.h"

Rule PlayedRule(int32_t info, bool guiNumbering) {
    if (guiNumbering && info == GUI_RULE_RENJU) return Rule::RENJU;
    bool exact = info & RULE_BIT_EXACT_FIVE;
    // 12 (8 + 4) gives RENJU, 9 (8 + 1) CARO_EXACT; -1 skips both tests and gives EXACT_FIVE.
    if (info >= 0 && (info & RULE_BIT_RENJU)) return Rule::RENJU;
    if (info >= 0 && (info & RULE_BIT_CARO)) return exact ? Rule::CARO_EXACT : Rule::CARO;
    return exact ? Rule::EXACT_FIVE : Rule::FREESTYLE;
}
