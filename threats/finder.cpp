#include "threats/finder.h"

#include "protocol/match.h"
#include "search/stats.h"

// Tests pattern against the window starting at (sx, sy) in direction d. With moveMode one empty
// "x" square is admitted and becomes the move, and the window counts only if it has one.
static bool MatchWindow(const char* pattern, int length, int sx, int sy, int d, int player,
                        bool moveMode, ThreatRecord& record) {
    int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
    int other = OtherPlayer(player);
    record.moveX = record.moveY = -1;
    record.gainX = record.gainY = -1;
    record.replyCount = 0;
    for (int l = 0; l < length; l++) {
        int x = sx + l * dx, y = sy + l * dy;
        bool on = OnBoard(x, y);
        int32_t cell = on ? Board[x][y] : CELL_EMPTY;
        switch (pattern[l]) {
        case 'x':
            if (!on) return false;
            if (cell == player) break;
            if (moveMode && cell == CELL_EMPTY && record.moveX < 0) {
                record.moveX = x;
                record.moveY = y;
                break;
            }
            return false;
        case 'X':
            if (!on || cell != player) return false;
            break;
        case 'o':
            if (on && cell == player) return false;
            break;
        case 'O':
            if (on && cell != other) return false;
            break;
        case '_':
            if (!on || cell != CELL_EMPTY) return false;
            break;
        case 'g':
            if (!on || cell != CELL_EMPTY) return false;
            record.gainX = x;
            record.gainY = y;
            [[fallthrough]];
        case 'c':
            if (!on || cell != CELL_EMPTY) return false;
            if (record.replyCount < MAX_REPLY_SQUARES) {
                record.replyX[record.replyCount] = x;
                record.replyY[record.replyCount] = y;
                record.replyCount++;
            }
            break;
        case '*':
            break;
        default:
            return false;
        }
    }
    return !moveMode || record.moveX >= 0;
}

static void TryWindow(const char* pattern, int length, int sx, int sy, int d, int player,
                      bool moveMode, int kind, ThreatList& list, int& listCount) {
    // A full list keeps what it has: later matches are dropped, never written past the end.
    if (listCount < 0 || listCount >= THREAT_LIST_CAPACITY) return;
    ThreatRecord& record = list.records[listCount];
    if (!MatchWindow(pattern, length, sx, sy, d, player, moveMode, record)) return;
    record.kind = kind;
    listCount++;
}

static void ScanBoard(const char* const* table, int patternCount, int patternLength,
                      ThreatList& list, int& listCount, int player, bool moveMode, int kind) {
    int L = patternLength;
    for (int sx = -L; sx < MatchState.width + L; sx++)
        for (int sy = -L; sy < MatchState.height + L; sy++)
            for (int d = 0; d < 4; d++)
                for (int p = 0; p < patternCount; p++)
                    TryWindow(table[p], L, sx, sy, d, player, moveMode, kind, list, listCount);
}

static void ScanThrough(const char* const* table, int patternCount, int patternLength,
                        ThreatList& list, int& listCount, int player, bool moveMode, int kind,
                        int x, int y) {
    for (int d = 0; d < 4; d++) {
        int dx = LINE_STEPS[d][0], dy = LINE_STEPS[d][1];
        for (int k = patternLength - 1; k >= 0; k--)
            for (int p = 0; p < patternCount; p++)
                if (table[p][k] == 'x')
                    TryWindow(table[p], patternLength, x - k * dx, y - k * dy, d, player,
                              moveMode, kind, list, listCount);
    }
}

void FindThreats(const char* const* table, int patternCount, int patternLength, ThreatList& list,
                 int& listCount, int player, int kind) {
    uint64_t start = StatsTick();
    SearchStats.threatCalls++;
    ScanBoard(table, patternCount, patternLength, list, listCount, player, false, kind);
    SearchStats.threatMillis += StatsTick() - start;
}

void FindThreatsNear(const char* const* table, int patternCount, int patternLength,
                     ThreatList& list, int& listCount, int player, int kind, int x, int y) {
    uint64_t start = StatsTick();
    SearchStats.threatCalls++;
    if (x < 0 || y < 0) {
        FindThreats(table, patternCount, patternLength, list, listCount, player, kind);
        return;
    }
    ScanThrough(table, patternCount, patternLength, list, listCount, player, false, kind, x, y);
    SearchStats.threatMillis += StatsTick() - start;
}

void FindThreatMoves(const char* const* table, int patternCount, int patternLength,
                     ThreatList& list, int& listCount, int player) {
    uint64_t start = StatsTick();
    SearchStats.threatCalls++;
    ScanBoard(table, patternCount, patternLength, list, listCount, player, true, THREAT_FIVE);
    SearchStats.threatMillis += StatsTick() - start;
}

void FindThreatMovesNear(const char* const* table, int patternCount, int patternLength,
                         ThreatList& list, int& listCount, int player, int x, int y) {
    uint64_t start = StatsTick();
    SearchStats.threatCalls++;
    if (x < 0 || y < 0) {
        FindThreatMoves(table, patternCount, patternLength, list, listCount, player);
        return;
    }
    ScanThrough(table, patternCount, patternLength, list, listCount, player, true, THREAT_FIVE, x,
                y);
    SearchStats.threatMillis += StatsTick() - start;
}
