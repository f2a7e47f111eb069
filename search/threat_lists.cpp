#include "search/threat_lists.h"

int CollectMoveSquares(int32_t* outX, int32_t* outY, const ThreatList& list, int count) {
    if (count <= 0) return 0;
    for (int i = 0; i < count; i++) {
        outX[i] = list.records[i].moveX;
        outY[i] = list.records[i].moveY;
    }
    return count;
}

int CollectReplySquares(int32_t* outX, int32_t* outY, const ThreatList& list, int count) {
    int written = 0;
    for (int i = 0; i < count; i++) {
        const ThreatRecord& record = list.records[i];
        for (int r = 0; r < record.replyCount; r++) {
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
    bool keep[MAX_REPLY_SQUARES];
    for (int w = 0; w < first.replyCount; w++) keep[w] = true;
    for (int i = 1; i < count; i++) {
        const ThreatRecord& record = list.records[i];
        for (int w = 0; w < first.replyCount; w++) {
            if (!keep[w]) continue;
            bool found = false;
            for (int r = 0; r < record.replyCount && !found; r++)
                found = record.replyX[r] == first.replyX[w] && record.replyY[r] == first.replyY[w];
            if (!found) keep[w] = false;
        }
    }
    commonCount = 0;
    for (int w = 0; w < first.replyCount; w++) {
        if (!keep[w]) continue;
        outX[commonCount] = first.replyX[w];
        outY[commonCount] = first.replyY[w];
        commonCount++;
    }
    return commonCount > 0;
}
