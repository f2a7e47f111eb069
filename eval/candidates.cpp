#include "eval/candidates.h"

#include "eval/packed_lines.h"
#include "eval/tracked_board.h"
#include "protocol/match.h"
#include "search/score.h"
#include "search/stats.h"

int HasStoneNear(int x, int y, int d) {
    if (!OnBoard(x, y) || Board[x][y] != CELL_EMPTY) return 0;
    for (int i = -d; i <= d; i++)
        for (int j = -d; j <= d; j++)
            if (OnBoard(x + i, y + j) && Board[x + i][y + j] != CELL_EMPTY) return 1;
    return 0;
}

// Puts the square into the list when it beats the last entry: it moves up past every entry
// scoring strictly less, so among equal scores the square offered first keeps the better place.
static void InsertScored(int32_t* scores, int32_t* outX, int32_t* outY, int size, int& filled,
                         int32_t s, int x, int y) {
    if (s <= scores[size - 1]) return;
    if (filled < size) filled++;
    int k = size - 1;
    for (; k > 0 && scores[k - 1] < s; k--) {
        scores[k] = scores[k - 1];
        outX[k] = outX[k - 1];
        outY[k] = outY[k - 1];
    }
    scores[k] = s;
    outX[k] = x;
    outY[k] = y;
}

// Bit y of the entry for column x: (x, y) is empty and has a stone within d squares in x and
// in y, as HasStoneNear tells, for the whole board at once.
static void NearSquares(const uint32_t* occupied, uint32_t* near, int d) {
    int width = MatchState.width, height = MatchState.height;
    uint32_t inPlay = height >= 32 ? ~0u : (1u << height) - 1;
    // Each column spread along y first, then the spread columns x - d .. x + d joined.
    uint32_t spread[MAX_BOARD_SIDE];
    for (int x = 0; x < width; x++) {
        uint32_t column = occupied[x], wide = column;
        for (int j = 1; j <= d && j < MAX_BOARD_SIDE; j++) wide |= column << j | column >> j;
        spread[x] = wide;
    }
    for (int x = 0; x < width; x++) {
        int lo = x - d < 0 ? 0 : x - d, hi = x + d >= width ? width - 1 : x + d;
        uint32_t columns = 0;
        for (int i = lo; i <= hi; i++) columns |= spread[i];
        near[x] = columns & inPlay & ~occupied[x];
    }
}

// The squares near stones, scanned by x, then y, each offered with its score for p unless
// skipped: ties keep the square found first.
template <typename ScoreOf>
int SelectCandidates(int32_t* outX, int32_t* outY, const uint32_t* occupied, int d, ScoreOf score) {
    int32_t scores[CANDIDATE_COUNT];
    for (int32_t& s : scores) s = SCORE_NONE;
    int filled = 0;
    uint32_t near[MAX_BOARD_SIDE];
    NearSquares(occupied, near, d);
    for (int x = 0; x < MatchState.width; x++)
        for (uint32_t bits = near[x]; bits; bits &= bits - 1) {
            int y = __builtin_ctz(bits);
            InsertScored(scores, outX, outY, CANDIDATE_COUNT, filled, score(x, y), x, y);
        }
    return filled;
}

int GenerateCandidates(int32_t* outX, int32_t* outY, int p, int d) {
    SearchStats.genCalls++;
    uint64_t start = StatsTick();
    int filled;
    if (p == CELL_OWN || p == CELL_OPP) {
        // The scores kept up to date on the tracked board: a selection, not a rebuild.
        TrackIfUntrusted();
        ApplyScores(p);
        const int32_t* score = Tracked.score[p - 1];
        filled = SelectCandidates(outX, outY, Tracked.occupied, d,
                                  [&](int x, int y) { return score[SquareIndex(x, y)]; });
    } else {
        static PackedLines packed;
        PackLines(packed, p);
        filled = SelectCandidates(outX, outY, packed.occupied, d,
                                  [&](int x, int y) { return ScorePacked(packed, x, y); });
    }
    SearchStats.genMillis += StatsTick() - start;
    return filled;
}

int RankMoves(int32_t* outX, int32_t* outY, int p, const int32_t* inX, const int32_t* inY, int n) {
    SearchStats.genCalls++;
    uint64_t start = StatsTick();
    int32_t scores[RANKED_COUNT];
    for (int32_t& s : scores) s = SCORE_NONE;
    int filled = 0;
    bool tracked = p == CELL_OWN || p == CELL_OPP;
    if (tracked) {
        TrackIfUntrusted();
        ApplyScores(p);
    }
    for (int i = 0; i < n; i++) {
        int x = inX[i], y = inY[i];
        if (!OnBoard(x, y) || Board[x][y] != CELL_EMPTY) continue;
        int32_t s = tracked ? TrackedScore(p, x, y) : ScoreStone(x, y, p);
        InsertScored(scores, outX, outY, RANKED_COUNT, filled, s, x, y);
    }
    SearchStats.genMillis += StatsTick() - start;
    return filled;
}
