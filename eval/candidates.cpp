#include "eval/candidates.h"

#include "eval/packed_lines.h"
#include "eval/tracked_board.h"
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

// The best SIZE of the squares offered, best first. Squares are offered in rising order. A square
// enters only when it scores strictly more than the last entry, and moves up past every entry
// scoring strictly less, so among equal scores the square offered first keeps the better place.
// Score and order travel as one key, the order below the score: against a new square's score
// shifted up, a key is less exactly when its score is.
template <int SIZE>
struct BestSquares {
    static constexpr int64_t ORDER_SPAN = int64_t(1) << 32;
    int64_t keys[SIZE];
    int32_t floor = SCORE_NONE;  // the last entry's score: a square must beat it to enter
    int filled = 0;

    BestSquares() {
        for (int64_t& key : keys) key = Bar(SCORE_NONE);
    }
    static int64_t Bar(int32_t score) { return int64_t(score) * ORDER_SPAN; }
    static int OrderOf(int64_t key) { return int(key & (ORDER_SPAN - 1)); }

    // Whether the square would enter the list.
    bool Admits(int32_t score) const { return score > floor; }

    void Offer(int32_t score, int order) {
        if (score <= floor) return;
        int64_t bar = Bar(score);
        if (filled < SIZE) filled++;
        int i = SIZE - 1;
        for (; i > 0 && keys[i - 1] < bar; i--) keys[i] = keys[i - 1];
        keys[i] = bar + order;
        floor = int32_t(keys[SIZE - 1] >> 32);
    }
};

// Bit y of the entry for column x: (x, y) is empty and has a stone within d squares in x and
// in y, as HasStoneNear tells, for the whole board at once.
static void NearSquares(const uint32_t* occupied, uint32_t* near, int d) {
    int width = MatchState.width, height = MatchState.height;
    uint32_t inPlay = height >= 32 ? ~0u : (1u << height) - 1;
    if (d < 0) {
        for (int x = 0; x < width; x++) near[x] = 0;
        return;
    }
    // The columns of x - d .. x + d joined, then spread along y. Distances up to NEAR_PAD read a
    // zero-padded copy without bound checks.
    constexpr int NEAR_PAD = 5;
    if (d == 2) {
        // The search's own distance, unrolled: each column spread along y first, then five
        // spread columns joined.
        uint32_t spread[MAX_BOARD_SIDE + 4];
        spread[0] = spread[1] = spread[width + 2] = spread[width + 3] = 0;
        for (int x = 0; x < width; x++) {
            uint32_t c = occupied[x];
            spread[x + 2] = c | c << 1 | c >> 1 | c << 2 | c >> 2;
        }
        for (int x = 0; x < width; x++) {
            uint32_t wide =
                spread[x] | spread[x + 1] | spread[x + 2] | spread[x + 3] | spread[x + 4];
            near[x] = wide & inPlay & ~occupied[x];
        }
        return;
    }
    if (d <= NEAR_PAD) {
        uint32_t padded[MAX_BOARD_SIDE + 2 * NEAR_PAD] = {};
        for (int x = 0; x < width; x++) padded[x + NEAR_PAD] = occupied[x];
        for (int x = 0; x < width; x++) {
            const uint32_t* from = padded + NEAR_PAD + x - d;
            uint32_t columns = 0;
            for (int i = 0; i <= 2 * d; i++) columns |= from[i];
            uint32_t wide = columns;
            for (int j = 1; j <= d; j++) wide |= columns << j | columns >> j;
            near[x] = wide & inPlay & ~occupied[x];
        }
        return;
    }
    for (int x = 0; x < width; x++) {
        uint32_t columns = 0;
        for (int i = x - d; i <= x + d; i++)
            if (i >= 0 && i < width) columns |= occupied[i];
        uint32_t spread = columns;
        for (int j = 1; j <= d && j < MAX_BOARD_SIDE; j++) spread |= columns << j | columns >> j;
        near[x] = spread & inPlay & ~occupied[x];
    }
}

// The squares near stones, scanned by x, then y, each offered with its score for p unless
// skipped: ties keep the square found first. RESTRICTED (renju black) skips the squares p may
// not play; the check is compiled out of every other call.
template <bool RESTRICTED, typename ScoreOf>
int SelectCandidates(int32_t* outX, int32_t* outY, const uint32_t* occupied, int d, int p,
                     ScoreOf score) {
    BestSquares<CANDIDATE_COUNT> best;
    uint32_t near[MAX_BOARD_SIDE];
    NearSquares(occupied, near, d);
    int width = MatchState.width;
    for (int x = 0; x < width; x++)
        for (uint32_t bits = near[x]; bits; bits &= bits - 1) {
            int y = __builtin_ctz(bits);
            int32_t s = score(x, y);
            int order = SquareIndex(x, y);
            // Only a square that would enter the list is worth the renju check.
            if (RESTRICTED && (!best.Admits(s) || IsForbidden(x, y, p))) continue;
            best.Offer(s, order);
        }
    for (int i = 0; i < best.filled; i++) {
        int square = best.OrderOf(best.keys[i]);
        outX[i] = square / MAX_BOARD_SIDE;
        outY[i] = square % MAX_BOARD_SIDE;
    }
    return best.filled;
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
        auto scoreOf = [&](int x, int y) { return score[SquareIndex(x, y)]; };
        filled = RestrictedPlayer(p)
                     ? SelectCandidates<true>(outX, outY, Tracked.occupied, d, p, scoreOf)
                     : SelectCandidates<false>(outX, outY, Tracked.occupied, d, p, scoreOf);
    } else {
        static PackedLines packed;
        PackLines(packed, p);
        filled = SelectCandidates<false>(outX, outY, packed.occupied, d, p,
                                         [&](int x, int y) { return ScorePacked(packed, x, y); });
    }
    SearchStats.genMillis += StatsTick() - start;
    return filled;
}

int RankMoves(int32_t* outX, int32_t* outY, int p, const int32_t* inX, const int32_t* inY, int n) {
    SearchStats.genCalls++;
    uint64_t start = StatsTick();
    BestSquares<RANKED_COUNT> best;
    bool tracked = p == CELL_OWN || p == CELL_OPP;
    if (tracked) {
        TrackIfUntrusted();
        ApplyScores(p);
    }
    bool restricted = RestrictedPlayer(p);
    for (int i = 0; i < n; i++) {
        int x = inX[i], y = inY[i];
        if (!OnBoard(x, y) || Board[x][y] != CELL_EMPTY) continue;
        int32_t s = tracked ? TrackedScore(p, x, y) : ScoreStone(x, y, p);
        if (restricted && (!best.Admits(s) || IsForbidden(x, y, p))) continue;
        best.Offer(s, i);
    }
    for (int i = 0; i < best.filled; i++) {
        int from = best.OrderOf(best.keys[i]);
        outX[i] = inX[from];
        outY[i] = inY[from];
    }
    SearchStats.genMillis += StatsTick() - start;
    return best.filled;
}
