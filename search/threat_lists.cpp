#include "search/threat_lists.h"

#include <algorithm>

int CollectMoveSquares(int32_t* outX, int32_t* outY, const ThreatList& list, int count, int room) {
    int written = 0;
    for (int i = 0; i < count && written < room; i++) {
        outX[written] = list.records[i].moveX;
        outY[written] = list.records[i].moveY;
        written++;
    }
    return written;
}

int CollectReplySquares(int32_t* outX, int32_t* outY, const ThreatList& list, int count, int room) {
    int written = 0;
    for (int i = 0; i < count; i++) {
        const ThreatRecord& record = list.records[i];
        int replies = std::min(record.replyCount, MAX_REPLY_SQUARES);
        for (int r = 0; r < replies && written < room; r++) {
            outX[written] = record.replyX[r];
            outY[written] = record.replyY[r];
            written++;
        }
    }
    return written;
}

bool FindCommonReplies(const ThreatList& list, int count, int32_t* outX, int32_t* outY,
                       int& commonCount) {
    if (count < 2) return false;
    const ThreatRecord& first = list.records[0];
    int firstCount = std::min(first.replyCount, MAX_REPLY_SQUARES);
    bool keep[MAX_REPLY_SQUARES];
    for (int w = 0; w < firstCount; w++) keep[w] = true;
    for (int i = 1; i < count; i++) {
        const ThreatRecord& record = list.records[i];
        for (int w = 0; w < firstCount; w++) {
            if (!keep[w]) continue;
            bool found = false;
            for (int r = 0; r < record.replyCount && !found; r++)
                found = record.replyX[r] == first.replyX[w] && record.replyY[r] == first.replyY[w];
            if (!found) keep[w] = false;
        }
    }
    commonCount = 0;
    for (int w = 0; w < firstCount; w++) {
        if (!keep[w]) continue;
        outX[commonCount] = first.replyX[w];
        outY[commonCount] = first.replyY[w];
        commonCount++;
    }
    return commonCount > 0;
}
