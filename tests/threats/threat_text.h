// Threat records written out for comparison.
#pragma once

#include <string>
#include <vector>

#include "threats/finder.h"
#include "threats/patterns.h"

// "move (3,7) gain (4,7) replies (4,7) five"; the move is left out when not set.
inline std::string Describe(const ThreatRecord& r) {
    auto square = [](Square s) {
        std::string text = "(";
        text += std::to_string(s.x);
        text += ",";
        text += std::to_string(s.y);
        text += ")";
        return text;
    };
    std::string text;
    if (r.move != NO_SQUARE) {
        text += "move ";
        text += square(r.move);
        text += " ";
    }
    text += "gain ";
    text += square(r.gain);
    text += " replies";
    // The bound on the array keeps a wrong replyCount from reading past it; the count itself is
    // then printed below, so the comparison fails visibly.
    for (int i = 0; i < r.replyCount && i < MAX_REPLY_SQUARES; i++) {
        text += " ";
        text += square(r.replies[i]);
    }
    if (r.replyCount < 0 || r.replyCount > MAX_REPLY_SQUARES) {
        text += " (replyCount ";
        text += std::to_string(r.replyCount);
        text += ")";
    }
    // An unknown kind gets a text of its own, so that it cannot pass for a five or a four.
    text += r.kind == THREAT_FIVE ? " five" : r.kind == THREAT_FOUR ? " four" : " kind?";
    return text;
}

// Keeps order and duplicates, as the tests compare both. A count above THREAT_LIST_CAPACITY yields
// no more lines than the list can hold.
inline std::vector<std::string> Describe(const ThreatList& list, int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count && i < THREAT_LIST_CAPACITY; i++)
        lines.push_back(Describe(list.records[i]));
    return lines;
}
