#include "eval/candidates.h"

#include <algorithm>

#include "core/bits.h"
#include "core/score.h"
#include "core/simd.h"
#include "eval/evaluate.h"
#include "position/forbidden.h"

// The best SIZE of the squares offered, best first. Squares are offered in rising order. A square
// enters only when it scores strictly more than the last entry, and moves up past every entry
// scoring strictly less, so among equal scores the square offered first keeps the better place.
// Score and order travel as one key, the order below the score: against a new square's score
// shifted up, a key is less exactly when its score is.
template <int SIZE>
struct BestSquares {
    static constexpr int64_t ORDER_SPAN = int64_t(1) << 32;
    int64_t keys[SIZE];
    int32_t floor;  // the last entry's score: a square must beat it to enter
    int filled = 0;

    // Only squares scoring more than `least` may enter.
    explicit BestSquares(int32_t least = SCORE_NONE) : floor(least) {
        for (int64_t& key : keys) key = Bar(least);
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

    // The squares of the list, best first, when orders are square indices; returns how many.
    int Write(Square* out) const {
        for (int i = 0; i < filled && i < SIZE; i++) out[i] = SquareAt(OrderOf(keys[i]));
        return filled;
    }
};

// Bit y of the entry for column x: (x, y) is empty and has a stone within d squares in x and
// in y, for the whole board at once.
static void NearSquares(const Position& pos, uint32_t* near, int d) {
    int width = pos.Width(), height = pos.Height();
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
            uint32_t c = pos.Column(x);
            spread[x + 2] = c | c << 1 | c >> 1 | c << 2 | c >> 2;
        }
        for (int x = 0; x < width; x++) {
            uint32_t wide =
                spread[x] | spread[x + 1] | spread[x + 2] | spread[x + 3] | spread[x + 4];
            near[x] = wide & inPlay & ~pos.Column(x);
        }
        return;
    }
    if (d <= NEAR_PAD) {
        uint32_t padded[MAX_BOARD_SIDE + 2 * NEAR_PAD] = {};
        for (int x = 0; x < width; x++) padded[x + NEAR_PAD] = pos.Column(x);
        for (int x = 0; x < width; x++) {
            const uint32_t* from = padded + NEAR_PAD + x - d;
            uint32_t columns = 0;
            for (int i = 0; i <= 2 * d; i++) columns |= from[i];
            uint32_t wide = columns;
            for (int j = 1; j <= d; j++) wide |= columns << j | columns >> j;
            near[x] = wide & inPlay & ~pos.Column(x);
        }
        return;
    }
    for (int x = 0; x < width; x++) {
        uint32_t columns = 0;
        for (int i = x - d; i <= x + d; i++)
            if (i >= 0 && i < width) columns |= pos.Column(i);
        uint32_t spread = columns;
        for (int j = 1; j <= d && j < MAX_BOARD_SIDE; j++) spread |= columns << j | columns >> j;
        near[x] = spread & inPlay & ~pos.Column(x);
    }
}

// Bit y: square y of the column scores more than floor. Most near squares score no more than the
// list's last entry once it is full; comparing a column at once spares each of them a branch
// that no predictor can learn.
[[gnu::always_inline]] static inline uint32_t ScoresAbove(const MoveScore* column,
                                                          MoveScore floor) {
#ifdef KELO_SSE2
    constexpr int ROWS = Position::SCORE_ROWS;
    static_assert(ROWS % 8 == 0 && ROWS <= 32);  // sixteen, then eight
    __m128i bar = _mm_set1_epi32(floor);
    auto four = [&](int y) {
        __m128i scores = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + y));
        return _mm_cmpgt_epi32(scores, bar);
    };
    // The comparisons narrowed to a byte a square, so that one mask reads sixteen of them.
    auto eight = [&](int y) { return _mm_packs_epi32(four(y), four(y + 4)); };
    uint32_t above = 0;
    int y = 0;
    for (; y + 16 <= ROWS; y += 16)
        above |= uint32_t(_mm_movemask_epi8(_mm_packs_epi16(eight(y), eight(y + 8)))) << y;
    if (y < ROWS)
        above |= uint32_t(_mm_movemask_epi8(_mm_packs_epi16(eight(y), _mm_setzero_si128()))) << y;
    return above;
#else
    uint32_t above = 0;
    for (int y = 0; y < MAX_BOARD_SIDE; y++) above |= uint32_t(column[y] > floor) << y;
    return above;
#endif
}

// The near squares scored in `score` (a column of scores per x), offered by x, then y.
template <int SIZE>
static void OfferNearSquares(BestSquares<SIZE>& best, int width, const uint32_t* near,
                             const MoveScore* score) {
    for (int x = 0; x < width; x++) {
        if (!near[x]) continue;
        const MoveScore* column = score + Position::ScoreIndex({x, 0});
        for (uint32_t bits = near[x] & ScoresAbove(column, best.floor); bits; bits &= bits - 1) {
            int y = __builtin_ctz(bits);
            best.Offer(column[y], SquareIndex({x, y}));
        }
    }
}

// How far below a player's last list's last score the next list starts its bar.
constexpr MoveScore HINT_MARGIN = 64;

// The list of a player's next node rarely ends lower than the last one ended, less a margin.
// Starting the bar there spares the many squares that would enter the list only to be pushed out
// again. A full list proves the bar harmless: every square it kept out scores below SIZE others.
// Otherwise the list is chosen again without a bar.
template <int SIZE>
static BestSquares<SIZE> BestNearSquares(int width, const uint32_t* near, const MoveScore* score,
                                         MoveScore& hint) {
    BestSquares<SIZE> hinted(hint);
    OfferNearSquares(hinted, width, near, score);
    if (hinted.filled == SIZE) {
        hint = std::max(SCORE_NONE, hinted.floor - HINT_MARGIN);
        return hinted;
    }
    BestSquares<SIZE> best;
    OfferNearSquares(best, width, near, score);
    hint = best.filled == SIZE ? std::max(SCORE_NONE, best.floor - HINT_MARGIN) : SCORE_NONE;
    return best;
}

// How many of the best squares renju black's list takes before it asks which are forbidden: few
// of the best are, and a larger pool costs more in entries pushed out than it saves in rescans.
constexpr int RESTRICTED_POOL = CANDIDATE_COUNT + 2;

// What one list reads of the position: the player's scores and the near squares.
struct ListSource {
    ListSource(const Position& pos, Player p) : pos(pos), p(p), score(pos.Scores(p)) {}
    const Position& pos;
    Player p;
    const MoveScore* score;
    // Written for the columns of the board alone, and read only there.
    uint32_t near[MAX_BOARD_SIDE];
};

// The candidates of a player renju restricts: the best squares of all, then the first `enough`
// of them black may play. Judging every square that would enter the list cost
// four times as many forbidden checks. Only when the pool runs short of allowed squares while
// squares were left out of it is the whole list judged square by square.
static int SelectRestricted(const ListSource& in, int enough, MoveScore& hint, Square* out) {
    const Position& pos = in.pos;
    BestSquares<RESTRICTED_POOL> pool =
        BestNearSquares<RESTRICTED_POOL>(pos.Width(), in.near, in.score, hint);
    int filled = 0;
    for (int i = 0; i < pool.filled && filled < enough; i++) {
        Square square = SquareAt(pool.OrderOf(pool.keys[i]));
        if (IsForbidden(pos, in.p, square)) continue;
        out[filled++] = square;
    }
    if (filled == enough || pool.filled < RESTRICTED_POOL) return filled;

    BestSquares<CANDIDATE_COUNT> best;
    for (int x = 0; x < pos.Width(); x++)
        for (uint32_t bits = in.near[x]; bits; bits &= bits - 1) {
            Square square = {x, __builtin_ctz(bits)};
            int order = SquareIndex(square);
            MoveScore s = in.score[Position::ScoreIndex(square)];
            // Only a square that would enter the list is worth the renju check.
            if (!best.Admits(s) || IsForbidden(pos, in.p, square)) continue;
            best.Offer(s, order);
        }
    return std::min(best.Write(out), enough);
}

// How many near squares renju black may play, `allowed` among them, counting up to `wanted`. Any
// such squares count, not only the best: squares away from black's stones are judged at once.
static int CountAllowed(const ListSource& in, int wanted, Square allowed) {
    int count = 1;
    for (int i = 0; i < in.pos.Width() && count < wanted; i++) {
        uint32_t bits =
            in.near[i] & ScoresAbove(in.score + Position::ScoreIndex({i, 0}), SCORE_NONE);
        if (i == allowed.x) bits &= ~(1u << allowed.y);
        for (; bits && count < wanted; bits &= bits - 1)
            count += !IsForbidden(in.pos, in.p, {i, __builtin_ctz(bits)});
    }
    return count;
}

// Caro: whether the best of a list makes a five, as then some squares may: a square that makes
// one scores it as won, yet the five may win nothing there. Such squares are rare, and lists
// that hold one are chosen again square by square with the evaluation's discount taken off.
template <int SIZE>
static bool CaroFiveFirst(const Position& pos, const BestSquares<SIZE>& best) {
    return best.filled > 0 && (best.keys[0] >> 32) > SCORE_DECISIVE && IsCaro(pos.GameRule());
}

// A square's score for the lists under caro: the move score, less the discount where it makes a
// five.
static MoveScore CaroScore(const Position& pos, Player p, Square square) {
    MoveScore s = pos.Score(p, square);
    return s > SCORE_DECISIVE ? s - DeadFiveDiscount(pos, p, square) : s;
}

template <int SIZE>
[[gnu::noinline, gnu::cold]] static BestSquares<SIZE> CaroBestSquares(const ListSource& in) {
    BestSquares<SIZE> best;
    for (int x = 0; x < in.pos.Width(); x++)
        for (uint32_t bits = in.near[x]; bits; bits &= bits - 1) {
            Square square = {x, __builtin_ctz(bits)};
            best.Offer(CaroScore(in.pos, in.p, square), SquareIndex(square));
        }
    return best;
}

// RankMoves under caro once a square makes a five; renju restricts no one here.
[[gnu::noinline, gnu::cold]] static BestSquares<RANKED_COUNT> CaroRankedSquares(const Position& pos,
                                                                                Player p,
                                                                                const Square* in,
                                                                                int n) {
    BestSquares<RANKED_COUNT> best;
    for (int i = 0; i < n; i++) {
        const Square& square = in[i];
        if (!pos.OnBoard(square) || !pos.IsEmpty(square)) continue;
        best.Offer(CaroScore(pos, p, square), i);
    }
    return best;
}

// The first SIZE entries of the whole list.
template <int SIZE>
static int SelectCandidates(const ListSource& in, MoveScore& hint, ListHints& hints, Square* out) {
    if (IsRestricted(in.pos, in.p))
        return SelectRestricted(in, SIZE, hints.pool[PlayerIndex(in.p)], out);
    BestSquares<SIZE> best = BestNearSquares<SIZE>(in.pos.Width(), in.near, in.score, hint);
    if (CaroFiveFirst(in.pos, best)) best = CaroBestSquares<SIZE>(in);
    return best.Write(out);
}

// The first entry of the whole list, and its count no higher than `enough`, without ordering
// the rest: for a node whose moves are judged by their first.
static int SelectBest(const ListSource& in, int enough, ListHints& hints, Square* out) {
    int wanted = std::min(CANDIDATE_COUNT, enough);
    if (IsRestricted(in.pos, in.p)) {
        Square list[CANDIDATE_COUNT];
        int count = SelectRestricted(in, 1, hints.pool[PlayerIndex(in.p)], list);
        if (count == 0) return 0;
        out[0] = list[0];
        return CountAllowed(in, wanted, list[0]);
    }
    // Counted only until there are enough.
    int count = 0;
    for (int x = 0; x < in.pos.Width() && count < wanted; x++)
        count +=
            BitCount(in.near[x] & ScoresAbove(in.score + Position::ScoreIndex({x, 0}), SCORE_NONE));
    count = std::min(count, wanted);
    BestSquares<1> best;
    OfferNearSquares(best, in.pos.Width(), in.near, in.score);
    if (CaroFiveFirst(in.pos, best)) best = CaroBestSquares<1>(in);
    best.Write(out);
    return count;
}

int ListCandidates(const Position& pos, Player p, ListRequest request, ListHints& hints,
                   Square* out) {
    // The scores kept up to date on the position: a selection, not a rebuild.
    pos.ApplyScores(p);
    ListSource in(pos, p);
    NearSquares(pos, in.near, request.distance);
    if (request.excluded)
        for (int x = 0; x < pos.Width(); x++) in.near[x] &= ~request.excluded[x];
    int pl = PlayerIndex(p);
    switch (request.need) {
    case ListNeed::WHOLE:
        return SelectCandidates<CANDIDATE_COUNT>(in, hints.whole[pl], hints, out);
    case ListNeed::FIRST:
        return SelectCandidates<FIRST_CANDIDATES>(in, hints.first[pl], hints, out);
    default:
        return SelectBest(in, FIRST_CANDIDATES, hints, out);
    }
}

int RankMoves(const Position& pos, Player p, const Square* in, int n, Square* out) {
    BestSquares<RANKED_COUNT> best;
    pos.ApplyScores(p);
    bool restricted = IsRestricted(pos, p);
    for (int i = 0; i < n; i++) {
        const Square& square = in[i];
        if (!pos.OnBoard(square) || !pos.IsEmpty(square)) continue;
        MoveScore s = pos.Score(p, square);
        if (restricted && (!best.Admits(s) || IsForbidden(pos, p, square))) continue;
        best.Offer(s, i);
    }
    if (CaroFiveFirst(pos, best)) best = CaroRankedSquares(pos, p, in, n);
    for (int i = 0; i < best.filled; i++) out[i] = in[best.OrderOf(best.keys[i])];
    return best.filled;
}
