/*
 * Flattens threat records into plain square arrays and intersects their replies. The two
 * collectors stop at room, so a caller can append one's output behind the other's by passing the
 * space left. The intersection takes no room: out must hold MAX_REPLY_SQUARES.
 */
#include "search/threat_lists.h"

#include <algorithm>

int CollectMoveSquares(Square* out, const ThreatList& list, int count, int room) {
    int written = 0;
    for (int i = 0; i < count && written < room; i++) out[written++] = list.records[i].move;
    return written;
}

int CollectReplySquares(Square* out, const ThreatList& list, int count, int room) {
    int written = 0;
    for (int i = 0; i < count; i++) {
        const ThreatRecord& record = list.records[i];
        int replies = std::min(record.replyCount, MAX_REPLY_SQUARES);
        for (int r = 0; r < replies && written < room; r++) out[written++] = record.replies[r];
    }
    return written;
}

bool FindCommonReplies(const ThreatList& list, int count, Square* out, int& commonCount) {
    if (count < 2) return false;
    const ThreatRecord& first = list.records[0];
    int firstCount = std::min(first.replyCount, MAX_REPLY_SQUARES);
    bool keep[MAX_REPLY_SQUARES];
    for (int w = 0; w < firstCount; w++) keep[w] = true;
    for (int i = 1; i < count; i++) {
        const ThreatRecord& record = list.records[i];
        for (int w = 0; w < firstCount; w++) {
            // A square that one record lacks stays out, whatever later records hold.
            if (!keep[w]) continue;
            bool found = false;
            for (int r = 0; r < record.replyCount && !found; r++)
                found = record.replies[r] == first.replies[w];
            if (!found) keep[w] = false;
        }
    }
    commonCount = 0;
    // Replies a, b, c against c, a leave a, c.
    for (int w = 0; w < firstCount; w++)
        if (keep[w]) out[commonCount++] = first.replies[w];
    // False here means no shared square, with commonCount already set to 0, unlike the early
    // return.
    return commonCount > 0;
}
