#include "engine/swap2.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "core/match.h"
#include "core/output.h"
#include "core/score.h"
#include "engine/answer.h"
#include "engine/time_share.h"
#include "eval/candidates.h"
#include "platform/platform.h"
#include "position/position.h"
#include "search/root.h"
#include "search/stats.h"
#include "search/time_limit.h"

namespace {

// Every position judged holds three or five stones and white is to move: the searches are for
// white. On the boards of the judging the engine's cells are white's. Black's two or three stones
// can make no forbidden square under renju.
constexpr Player WHITE = Player::ENGINE;
constexpr Player BLACK = Player::OPPONENT;

Player ColourOf(int index) { return index % 2 == 0 ? BLACK : WHITE; }

// Proposals as offsets from the centre (black, white, black), within 4 squares of it as real
// openings are. The spread shapes come first: this engine's search finds them nearest even. The
// last two fit the smallest boards.
struct Offset {
    int dx, dy;
};
const Offset PROPOSALS[][3] = {
    {{0, 0}, {1, 0}, {-1, -3}}, {{0, 0}, {1, -1}, {-3, -1}}, {{0, 0}, {1, 0}, {2, 3}},
    {{0, 0}, {1, 0}, {1, 3}},   {{0, 0}, {1, 1}, {0, 3}},    {{0, 0}, {1, 1}, {-2, 3}},
    {{0, 0}, {1, 1}, {4, 0}},   {{0, 0}, {1, 1}, {-3, 0}},   {{0, 0}, {1, 0}, {-2, 2}},
    {{0, 0}, {1, 1}, {2, -1}},
};

// Two more stones: the fourth from white's best squares, the fifth from black's after it.
constexpr int PAIR_FOURTHS = 2;
constexpr int PAIR_FIFTHS = 3;
constexpr int PAIR_DISTANCE = 2;  // candidates within this many squares of a stone

// What the search says of a position with white to move: white's best square and its score.
struct Judgement {
    Square square;
    int32_t score;
};

// The listing's stones on `board`, an empty board of the listing's size, or taken off again.
void PlaceListing(Position& board, const Swap2Listing& listing) {
    for (int i = 0; i < listing.count; i++) board.Set(listing.stones[i], StoneOf(ColourOf(i)));
}

void ClearListing(Position& board, const Swap2Listing& listing) {
    for (int i = 0; i < listing.count; i++) board.Set(listing.stones[i], CELL_EMPTY);
}

Judgement Judge(TimeShare& time, Position& board, const Swap2Listing& stones) {
    PlaceListing(board, stones);
    board.SetBlack(BLACK);
    Judgement judged{NO_SQUARE, 0};
    judged.score = SearchRoot(time.ctx, board, WHITE, judged.square, SearchDepth());
    Square s = judged.square;
    if (!board.OnBoard(s) || !board.IsEmpty(s)) {
        // White to move: renju forbids it nothing.
        bool onlyForbidden;
        judged.square = FallbackSquare(board, WHITE, onlyForbidden);
    }
    ClearListing(board, stones);
    // A lone candidate is played unscored: the sides count as even.
    if (judged.score == SCORE_NONE) judged.score = 0;
    return judged;
}

// An answer, its line and its value to the engine: the score from the side it would then play.
struct Option {
    Swap2Answer answer;
    int32_t value;
};

Option MakeOption(int32_t value, Swap2Answer::Kind kind, std::initializer_list<Square> stones,
                  const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

Option MakeOption(int32_t value, Swap2Answer::Kind kind, std::initializer_list<Square> stones,
                  const char* format, ...) {
    Option option{};
    option.value = value;
    option.answer.kind = kind;
    std::copy(stones.begin(), stones.end(), option.answer.stones);
    va_list args;
    va_start(args, format);
    std::vsnprintf(option.answer.text, sizeof option.answer.text, format, args);
    va_end(args);
    return option;
}

// Writes the option's line and keeps the option of highest value.
struct Choice {
    Option best{};
    bool any = false;

    void Weigh(const Option& option, bool takesTies) {
        WriteLine("MESSAGE swap2 %s %d", option.answer.text, option.value);
        Keep(option, takesTies);
    }
    void Keep(const Option& option, bool takesTies) {
        if (!any || option.value > best.value || (takesTies && option.value == best.value))
            best = option;
        any = true;
    }
};

// No stones: the three whose score is nearest 0, since the opponent then picks the colour. Among
// equal values the shape tried first stands.
void Propose(TimeShare& time, Position& board, Choice& choice) {
    int cx = board.Width() / 2, cy = board.Height() / 2;
    Swap2Listing shapes[std::size(PROPOSALS)];
    int count = 0;
    for (const auto& proposal : PROPOSALS) {
        Swap2Listing& stones = shapes[count];
        stones.count = 3;
        bool fits = true;
        for (int i = 0; i < 3; i++) {
            stones.stones[i] = {cx + proposal[i].dx, cy + proposal[i].dy};
            fits = fits && board.OnBoard(stones.stones[i]);
        }
        if (fits) count++;
    }
    time.Plan(count);
    for (int i = 0; i < count && time.Next(); i++) {
        const Square* s = shapes[i].stones;
        Judgement judged = Judge(time, board, shapes[i]);
        time.Done();
        choice.Weigh(
            MakeOption(-std::abs(judged.score), Swap2Answer::PROPOSAL, {s[0], s[1], s[2]},
                       "%d,%d %d,%d %d,%d", s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y),
            false);
    }
}

// Three or five stones, white to move: black for the engine (SWAP) is worth minus white's score,
// white's best square that score. On equal values the engine places its stone.
Judgement ChooseColour(const Swap2Listing& listing, TimeShare& time, Position& board,
                       Choice& choice) {
    time.Plan(1);
    time.Next();  // the first search always runs
    Judgement judged = Judge(time, board, listing);
    time.Done();
    choice.Weigh(MakeOption(-judged.score, Swap2Answer::SWAP, {}, "SWAP"), false);
    choice.Weigh(MakeOption(judged.score, Swap2Answer::STONE, {judged.square}, "%d,%d",
                            judged.square.x, judged.square.y),
                 true);
    return judged;
}

// Two more stones hand the choice back: the opponent takes the better side, so a pair is worth
// minus the absolute score of its five stones. That never beats the better colour unless both
// are even, so the pairs are weighed only then, and the first pair of the best value takes the
// tie: when the engine sees no difference, the opponent may choose.
void ProposePair(const Swap2Listing& listing, const Judgement& three, TimeShare& time,
                 Position& board, Choice& choice) {
    Swap2Listing pairs[PAIR_FOURTHS * PAIR_FIFTHS];
    int count = 0;
    PlaceListing(board, listing);
    board.SetBlack(BLACK);
    SearchContext& ctx = time.ctx;
    auto candidatesOf = [&](Player p, Square* out) {
        CandidateTimer timer(ctx.stats);
        return ListCandidates(board, p, {PAIR_DISTANCE}, ctx.hints, out);
    };
    Square fourth[CANDIDATE_COUNT + 1] = {three.square};
    Square candidates[CANDIDATE_COUNT];
    int fourths = 1;
    int n = candidatesOf(WHITE, candidates);
    for (int i = 0; i < n && fourths < PAIR_FOURTHS; i++)
        if (candidates[i] != three.square) fourth[fourths++] = candidates[i];
    for (int f = 0; f < fourths; f++) {
        board.Set(fourth[f], StoneOf(WHITE));
        int fifths = std::min(candidatesOf(BLACK, candidates), PAIR_FIFTHS);
        for (int i = 0; i < fifths; i++) {
            Swap2Listing& stones = pairs[count++];
            stones = listing;
            stones.count = 5;
            stones.stones[3] = fourth[f];
            stones.stones[4] = candidates[i];
        }
        board.Set(fourth[f], CELL_EMPTY);
    }
    ClearListing(board, listing);

    time.Plan(count);
    Choice best;
    for (int i = 0; i < count && time.Next(); i++) {
        const Square* s = pairs[i].stones;
        Judgement judged = Judge(time, board, pairs[i]);
        time.Done();
        best.Weigh(MakeOption(-std::abs(judged.score), Swap2Answer::PAIR, {s[3], s[4]},
                              "%d,%d %d,%d", s[3].x, s[3].y, s[4].x, s[4].y),
                   false);
    }
    if (best.any) choice.Keep(best.best, true);
}

}  // namespace

Swap2Answer ChooseSwap2(SearchContext& ctx, const Position& like, const Swap2Listing& listing) {
    Choice choice;
    // Its size and rule, and none of its stones.
    Position board = like;
    board.Resize(like.Width(), like.Height());
    TimeShare time(ctx);
    if (listing.count == 0) {
        Propose(time, board, choice);
    } else {
        Judgement judged = ChooseColour(listing, time, board, choice);
        if (listing.count == 3 && judged.score == 0)
            ProposePair(listing, judged, time, board, choice);
    }
    return choice.best.answer;
}

void AnswerSwap2(SearchContext& ctx, const Position& like, const Swap2Listing& listing) {
    WriteLine("%s", ChooseSwap2(ctx, like, listing).text);
}

namespace {

// The stones of the board as a listing in an order of play, black first; false unless black has
// one stone more than white and there are `count` in all.
bool ListingOf(const Position& board, Player black, int count, Swap2Listing& listing) {
    Square blacks[SWAP2_MAX_STONES], whites[SWAP2_MAX_STONES];
    int b = 0, w = 0;
    for (int x = 0; x < board.Width(); x++)
        for (int y = 0; y < board.Height(); y++) {
            Cell cell = board.At({x, y});
            if (cell == CELL_EMPTY) continue;
            if (!IsPlayerStone(cell) || b + w == count) return false;
            if (OwnerOf(cell) == black)
                blacks[b++] = {x, y};
            else
                whites[w++] = {x, y};
        }
    if (b + w != count || b != w + 1) return false;
    listing.count = count;
    for (int i = 0; i < count; i++) listing.stones[i] = i % 2 == 0 ? blacks[i / 2] : whites[i / 2];
    return true;
}

}  // namespace

void AnswerSwap2Step(SearchContext& ctx, Game& game, int step) {
    if (step == 1) {
        // A new game, which the GUI starts without a word.
        game.NewGame(game.Width(), game.Height());
        Swap2Answer answer = ChooseSwap2(ctx, game.Board(), {});
        // Proposed as black: the GUI plays the proposer black unless the opponent swaps.
        WriteAnswer([&] {
            for (int i = 0; i < 3; i++) {
                game.Play(answer.stones[i], i % 2 == 0 ? Player::ENGINE : Player::OPPONENT);
                WriteLine("MESSAGE SWAP2 MOVE%d %d %d", i + 1, answer.stones[i].x,
                          answer.stones[i].y);
            }
        });
        return;
    }
    int count = step == 2 ? 3 : 5;
    Swap2Listing listing{};
    if (!game.Opened() || !ListingOf(game.Board(), game.Opener(), count, listing)) {
        WriteLine("ERROR yxswap2step%d needs the %d stones of the opening on the board", step,
                  count);
        return;
    }
    Swap2Answer answer = ChooseSwap2(ctx, game.Board(), listing);
    WriteAnswer([&] {
        switch (answer.kind) {
        case Swap2Answer::SWAP:
            game.PlayColour(true);
            WriteLine("MESSAGE SWAP2 SWAP%d YES", step - 1);
            break;
        case Swap2Answer::STONE:
            // The GUI asks for the stone as a turn of its own.
            game.PlayColour(false);
            WriteLine("MESSAGE SWAP2 SWAP%d NO", step - 1);
            break;
        case Swap2Answer::PAIR:
            game.Play(answer.stones[0], ~game.Opener());
            game.Play(answer.stones[1], game.Opener());
            WriteLine("MESSAGE SWAP2 MOVE4 %d %d", answer.stones[0].x, answer.stones[0].y);
            WriteLine("MESSAGE SWAP2 MOVE5 %d %d", answer.stones[1].x, answer.stones[1].y);
            break;
        case Swap2Answer::PROPOSAL:
            break;  // only an empty listing is answered so
        }
    });
}
