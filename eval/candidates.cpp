#include "eval/candidates.h"

#include "eval/packed_lines.h"
#include "protocol/match.h"
#include "search/score.h"
#include "search/stats.h"
#include "threats/forbidden.h"

int HasStoneNear(int x, int y, int d) {
    if (!OnBoard(x, y) || Board[x][y] != CELL_EMPTY) return 0;
    for (int i = -d; i <= d; i++)
        for (int j = -d; j <= d; j++)
            if (OnBoard(x + i, y + j) && Board[x + i][y + j] != CELL_EMPTY) return 1;
    return 0;
}

// Puts a square that beats the last entry into its place, then bubbles it up. Swaps only on
// strictly less, so among equal scores the square offered first keeps the better place.
static void InsertScored(int32_t* scores, int32_t* outX, int32_t* outY, int size, int& filled,
                         int32_t s, int x, int y) {
    if (filled < size) filled++;
    scores[size - 1] = s;
    outX[size - 1] = x;
    outY[size - 1] = y;
    // The entries above stay sorted, so the pass can stop at the first pair in order.
    for (int k = size - 2; k >= 0 && scores[k] < scores[k + 1]; k--) {
        int32_t ts = scores[k], tx = outX[k], ty = outY[k];
        scores[k] = scores[k + 1];
        outX[k] = outX[k + 1];
        outY[k] = outY[k + 1];
        scores[k + 1] = ts;
        outX[k + 1] = tx;
        outY[k + 1] = ty;
    }
}

// Bit y of the entry for column x: (x, y) is empty and has a stone within d squares in x and
// in y, as HasStoneNear tells, for the whole board at once.
static void NearSquares(const uint32_t* occupied, uint32_t* near, int d) {
    int width = MatchState.width, height = MatchState.height;
    uint32_t inPlay = height >= 32 ? ~0u : (1u << height) - 1;
    for (int x = 0; x < width; x++) {
        uint32_t columns = 0;
        for (int i = x - d; i <= x + d; i++)
            if (i >= 0 && i < width) columns |= occupied[i];
        uint32_t spread = columns;
        for (int j = 1; j <= d && j < MAX_BOARD_SIDE; j++) spread |= columns << j | columns >> j;
        near[x] = spread & inPlay & ~occupied[x];
    }
}

// The near squares into the list, in the order of a scan by x, then y: ties keep the square found
// first. RESTRICTED (renju black) leaves out forbidden squares; the check is compiled out of
// every other call.
template <bool RESTRICTED>
static void ScoreNearSquares(const PackedLines& packed, const uint32_t* near, int p,
                             int32_t* scores, int32_t* outX, int32_t* outY, int& filled) {
    for (int x = 0; x < MatchState.width; x++)
        for (uint32_t bits = near[x]; bits; bits &= bits - 1) {
            int y = __builtin_ctz(bits);
            int32_t s = ScorePacked(packed, x, y);
            // Only a square that would enter the list is worth the renju check.
            if (s <= scores[CANDIDATE_COUNT - 1] || (RESTRICTED && IsForbidden(x, y, p))) continue;
            InsertScored(scores, outX, outY, CANDIDATE_COUNT, filled, s, x, y);
        }
}

int GenerateCandidates(int32_t* outX, int32_t* outY, int p, int d) {
    SearchStats.genCalls++;
    uint64_t start = StatsTick();
    int32_t scores[CANDIDATE_COUNT];
    for (int32_t& s : scores) s = SCORE_NONE;
    int filled = 0;
    static PackedLines packed;
    PackLines(packed, p);
    uint32_t near[MAX_BOARD_SIDE];
    NearSquares(packed.occupied, near, d);
    if (RestrictedPlayer(p))
        ScoreNearSquares<true>(packed, near, p, scores, outX, outY, filled);
    else
        ScoreNearSquares<false>(packed, near, p, scores, outX, outY, filled);
    SearchStats.genMillis += StatsTick() - start;
    return filled;
}

int RankMoves(int32_t* outX, int32_t* outY, int p, const int32_t* inX, const int32_t* inY, int n) {
    SearchStats.genCalls++;
    uint64_t start = StatsTick();
    int32_t scores[RANKED_COUNT];
    for (int32_t& s : scores) s = SCORE_NONE;
    int filled = 0;
    bool restricted = RestrictedPlayer(p);
    for (int i = 0; i < n; i++) {
        int x = inX[i], y = inY[i];
        if (!OnBoard(x, y) || Board[x][y] != CELL_EMPTY) continue;
        int32_t s = ScoreStone(x, y, p);
        if (s <= scores[RANKED_COUNT - 1] || (restricted && IsForbidden(x, y, p))) continue;
        InsertScored(scores, outX, outY, RANKED_COUNT, filled, s, x, y);
    }
    SearchStats.genMillis += StatsTick() - start;
    return filled;
}
