/*
 * Looks for forced wins depth first on one shared board, which Place changes and Undo restores.
 * Attack and Defend call each other: Attack needs one move that works, Defend needs every legal
 * answer to fail, and a square that wins at once settles or forces the play without branching.
 * Results of branching nodes go into a hash table that outlives the question. Prove sets the
 * attacker, tactic and budget before searching, and Shortest and WinningFirstMoves are built on
 * it. The remaining functions turn suite lines into cases and back, and a case into a board.
 */
#include "harness/tactics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int DIRECTIONS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Numbers XORed into a position's hash, so that adding and removing a stone are the same
// operation. The `node` keys keep questions about the same stones apart: a result for one
// attacker, tactic or side to move is not taken for another's.
struct Keys {
    uint64_t stone[2][SQUARE_COUNT];
    uint64_t node[2][2][2];  // attacker, kind, defender to move
    Keys() {
        // A fixed seed gives the same keys on every run, so node counts and table collisions
        // repeat.
        uint64_t state = 33;
        for (auto& player : stone)
            for (uint64_t& key : player) key = SplitMix(state);
        for (auto& a : node)
            for (auto& k : a)
                for (uint64_t& key : k) key = SplitMix(state);
    }
};

const Keys& ZobristKeys() {
    static const Keys keys;
    return keys;
}

// What is known of a node: the fewest moves it was won with, the most it was not.
struct Known {
    // The whole hash. The slot is chosen by its low bits alone, so this tells apart positions that
    // share a slot.
    uint64_t key;
    int8_t fewestWin;
    int8_t mostLoss;
};

constexpr int TABLE_BITS = 20;
// Bounds that answer nothing yet: for moves from 0 to 126, neither `fewestWin <= moves` nor
// `mostLoss >= moves` holds.
constexpr int8_t NONE_WIN = 127, NONE_LOSS = -1;

Player PlayerOf(int p) { return PLAYERS[p]; }

}  // namespace

// The board, `five`, `fives` and `hash` describe one position and must change together, which
// Place and Undo see to. The rule and black stay fixed for the object's life, so the hash leaves
// them out.
struct TacticProver::State {
    Rule rule;
    RefereeBoard board;
    Player black;
    // Per player, the empty squares where its stone makes a winning line, and how many.
    uint8_t five[2][SQUARE_COUNT] = {};
    int fives[2] = {0, 0};
    uint64_t hash = 0;

    struct Change {
        int16_t index;
        uint8_t player;
        uint8_t was;
    };
    std::vector<Change> changes;
    // The length of `changes` at the start of each Place still on the board. One log serves all
    // depths, and Undo unwinds it down to the last mark.
    std::vector<size_t> marks;
    std::vector<int> placed;

    std::vector<Known> table;
    // The last winning move found at each depth, as a square index, or -1. Depth is the number of
    // stones the search has placed, from 0 to SQUARE_COUNT, hence the extra slot.
    int killer[SQUARE_COUNT + 1];

    // One question's settings.
    int att = 0, def = 1;
    Tactic kind = Tactic::VCF;
    int64_t* nodes = nullptr;
    int64_t budget = 0;
    bool aborted = false;

    State(Rule rule, const RefereeBoard& b, Player black)
        : rule(rule), board(b), black(black), table(size_t(1) << TABLE_BITS) {
        std::fill(std::begin(killer), std::end(killer), -1);
        for (int x = 0; x < board.width; x++)
            for (int y = 0; y < board.height; y++) {
                Cell c = board.At({x, y});
                if (IsPlayerStone(c))
                    hash ^= ZobristKeys().stone[PlayerIndex(OwnerOf(c))][SquareIndex({x, y})];
                if (c != CELL_EMPTY) continue;
                for (int p = 0; p < 2; p++) {
                    five[p][SquareIndex({x, y})] = WinsAt({x, y}, p);
                    fives[p] += five[p][SquareIndex({x, y})];
                }
            }
    }

    // The square must be empty, because it is left empty. Renju's prohibitions need no check here:
    // black wins only with exactly five, and such a move is never forbidden.
    bool WinsAt(Square s, int p) {
        board.Set(s, StoneOf(PlayerOf(p)));
        bool wins = IsWinningStone(rule, board, s, black);
        board.Set(s, CELL_EMPTY);
        return wins;
    }

    // Copies the board and tries stones on it, so callers with cheaper conditions test those
    // first.
    bool Forbidden(int p, Square s) const {
        return rule == Rule::RENJU && PlayerOf(p) == black && IsForbiddenPlain(board, black, s);
    }

    // Logs real flips only. Undo relies on this: an entry whose `was` is 1 means that the count
    // fell by one, so it adds one back.
    void SetFive(int p, int index, bool value) {
        if (five[p][index] == value) return;
        changes.push_back({int16_t(index), uint8_t(p), five[p][index]});
        five[p][index] = value;
        fives[p] += value ? 1 : -1;
    }

    // Only the squares on the stone's lines can change their fives, and only the placer's: the
    // other player's runs hold none of its stones.
    void Place(Square s, int p) {
        marks.push_back(changes.size());
        placed.push_back(SquareIndex(s));
        board.Set(s, StoneOf(PlayerOf(p)));
        hash ^= ZobristKeys().stone[p][SquareIndex(s)];
        SetFive(0, SquareIndex(s), false);
        SetFive(1, SquareIndex(s), false);
        // Five steps each way rather than four, because a stone can also spoil a win. Under an
        // exact-five rule, a square with four stones between it and s wins while s is empty; once
        // s is filled the run would be six, and its five is cleared.
        for (const auto& d : DIRECTIONS)
            for (int k = -5; k <= 5; k++) {
                Square t{s.x + k * d[0], s.y + k * d[1]};
                if (k == 0 || !board.OnBoard(t) || board.At(t) != CELL_EMPTY) continue;
                SetFive(p, SquareIndex(t), WinsAt(t, p));
            }
    }

    // Takes back the latest Place, so the two must be paired last in, first out, even when the
    // budget has run out. The stone's owner is read before the square is cleared, since the hash
    // needs it.
    void Undo() {
        Square s = SquareAt(placed.back());
        Cell c = board.At(s);
        hash ^= ZobristKeys().stone[PlayerIndex(OwnerOf(c))][placed.back()];
        board.Set(s, CELL_EMPTY);
        for (size_t i = changes.size(); i > marks.back(); i--) {
            const Change& ch = changes[i - 1];
            five[ch.player][ch.index] = ch.was;
            fives[ch.player] += ch.was ? 1 : -1;
        }
        changes.resize(marks.back());
        marks.pop_back();
        placed.pop_back();
    }

    // The first such square in scan order. The search asks only when the count is exactly one, so
    // there it is the only block.
    Square FiveOf(int p) const {
        for (int x = 0; x < board.width; x++)
            for (int y = 0; y < board.height; y++)
                if (five[p][SquareIndex({x, y})]) return {x, y};
        return NO_SQUARE;
    }

    // Per empty square and player: the most of the player's stones in one window of five through
    // it that holds nothing else, and the sum over the four lines of each line's most, squared.
    struct Reach {
        uint8_t most[2][SQUARE_COUNT];
        uint8_t score[2][SQUARE_COUNT];
    };

    void Measure(Reach& r) const {
        std::memset(&r, 0, sizeof r);
        for (const auto& d : DIRECTIONS) {
            uint8_t line[2][SQUARE_COUNT] = {};
            for (int x = 0; x < board.width; x++)
                for (int y = 0; y < board.height; y++) {
                    // Starts only where the square behind is off the board, so each line is walked
                    // once, from its end.
                    if (board.OnBoard({x - d[0], y - d[1]})) continue;
                    Square cells[MAX_BOARD_SIDE];
                    int n = 0;
                    for (Square t{x, y}; board.OnBoard(t); t = {t.x + d[0], t.y + d[1]})
                        cells[n++] = t;
                    for (int i = 0; i + 5 <= n; i++) {
                        int count[4] = {0, 0, 0, 0};
                        for (int j = i; j < i + 5; j++) count[board.At(cells[j])]++;
                        for (int p = 0; p < 2; p++) {
                            int own = count[StoneOf(PlayerOf(p))];
                            // The window also holds a stone that is not p's, so p can never fill
                            // it.
                            if (own + count[CELL_EMPTY] != 5) continue;
                            for (int j = i; j < i + 5; j++) {
                                uint8_t& m = line[p][SquareIndex(cells[j])];
                                m = std::max<uint8_t>(m, uint8_t(own));
                            }
                        }
                    }
                }
            for (int p = 0; p < 2; p++)
                for (int i = 0; i < SQUARE_COUNT; i++) {
                    r.most[p][i] = std::max(r.most[p][i], line[p][i]);
                    // Cannot overflow: a line's most is at most 5, so four lines add up to at most
                    // 100. For example, lines with 3, 2, 0 and 0 give 9 + 4 = 13.
                    r.score[p][i] = uint8_t(r.score[p][i] + line[p][i] * line[p][i]);
                }
        }
    }

    // Whether p has a square it may play where its stone leaves two squares that win or more.
    bool WinsNext(int p, const Reach& r) {
        for (int x = 0; x < board.width; x++)
            for (int y = 0; y < board.height; y++) {
                Square w{x, y};
                // With fewer than three stones in every open window, a stone here makes at most
                // three of five, and no square would win next.
                if (board.At(w) != CELL_EMPTY || r.most[p][SquareIndex(w)] < 3 || Forbidden(p, w))
                    continue;
                Place(w, p);
                // The count covers the whole board, not just lines through w. Defend calls this
                // when p has no winning square, so both must come from this stone.
                bool wins = fives[p] >= 2;
                Undo();
                if (wins) return true;
            }
        return false;
    }

    // Counts a node and says whether the search may go on. With a budget of 100 the 101st node
    // aborts; 0 sets no limit. After an abort the search's false means "not known", so callers
    // check `aborted` before believing it.
    bool Spend() {
        if (aborted) return false;
        if (++*nodes > budget && budget > 0) aborted = true;
        return !aborted;
    }

    // Finds the node's slot, clearing it if another position holds it. Deeper search can take the
    // slot over, so the reference must not be kept across a call to Attack or Defend; Remember
    // looks it up again.
    Known& Entry(bool defending) {
        uint64_t key = hash ^ ZobristKeys().node[att][int(kind)][defending];
        Known& k = table[key & ((size_t(1) << TABLE_BITS) - 1)];
        if (k.key != key) k = {key, NONE_WIN, NONE_LOSS};
        return k;
    }

    // A win within m moves also holds for more, and a failure within m also holds for fewer. With
    // a win at 5 and a failure at 3 stored, only a question about 4 is searched.
    void Remember(bool defending, int moves, bool won) {
        if (aborted) return;
        Known& k = Entry(defending);
        if (won)
            k.fewestWin = int8_t(std::min<int>(k.fewestWin, moves));
        else
            k.mostLoss = int8_t(std::max<int>(k.mostLoss, moves));
    }

    // The attacker to move, with `moves` left.
    bool Attack(int moves) {
        if (!Spend()) return false;
        // Comes before the defender's threats, since the attacker's five ends the game first.
        if (fives[att]) return true;
        if (fives[def]) {
            // One stone cannot block two squares.
            if (fives[def] >= 2) return false;
            Square block = FiveOf(def);
            if (Forbidden(att, block)) return false;
            Place(block, att);
            // The forced block costs none of `moves`, but it must carry a threat itself: Defend
            // returns false under VCF if it makes no four.
            bool won = Defend(moves);
            Undo();
            return won;
        }
        // The last move would have to be the five, and no square makes one.
        if (moves <= 1) return false;
        {
            Known& k = Entry(false);
            if (k.fewestWin <= moves) return true;
            if (k.mostLoss >= moves) return false;
        }
        int ply = int(placed.size());
        // The move that won beside this node usually wins here too: most of the defender's
        // answers change nothing.
        Square tried = killer[ply] >= 0 ? SquareAt(killer[ply]) : NO_SQUARE;
        if (tried != NO_SQUARE && board.At(tried) == CELL_EMPTY && !Forbidden(att, tried)) {
            Place(tried, att);
            bool won = Defend(moves - 1);
            Undo();
            if (won) {
                Remember(false, moves, true);
                return true;
            }
            if (aborted) return false;
        }
        struct Move {
            int score;
            Square s;
        };
        std::vector<Move> list;
        // With two moves left, the first must make a four for the second to complete. A three
        // needs at least three: the three, the four and the five.
        int need = kind == Tactic::VCF || moves < 3 ? 3 : 2;
        Reach r;
        Measure(r);
        for (int x = 0; x < board.width; x++)
            for (int y = 0; y < board.height; y++) {
                Square e{x, y};
                int i = SquareIndex(e);
                if (board.At(e) != CELL_EMPTY || r.most[att][i] < need) continue;
                // The fullest window decides first: for an empty square the other two terms reach
                // at most 64 * 4 + 64 = 320, less than one step of 1000. Ties keep scan order
                // through the stable sort.
                list.push_back({r.most[att][i] * 1000 + r.score[att][i] * 4 + r.score[def][i], e});
            }
        std::stable_sort(list.begin(), list.end(),
                         [](const Move& a, const Move& b) { return a.score > b.score; });
        bool won = false;
        for (const Move& m : list) {
            if (m.s == tried || Forbidden(att, m.s)) continue;
            Place(m.s, att);
            won = Defend(moves - 1);
            Undo();
            if (won) {
                killer[ply] = SquareIndex(m.s);
                break;
            }
            if (aborted) return false;
        }
        Remember(false, moves, won);
        return won;
    }

    // The defender to move against the attacker's threat, the attacker with `moves` left.
    bool Defend(int moves) {
        if (!Spend()) return false;
        // The defender completes its own five before any threat of the attacker's counts.
        if (fives[def]) return false;
        if (fives[att] >= 2) return true;
        if (fives[att] == 1) {
            Square block = FiveOf(att);
            // The only block is a square renju forbids to the defender, so the four cannot be
            // stopped.
            if (Forbidden(def, block)) return true;
            Place(block, def);
            bool won = Attack(moves);
            Undo();
            return won;
        }
        // No four: under VCF the chain is broken; under VCT the attacker must threaten an open or
        // a double four, and every answer is tried.
        if (kind == Tactic::VCF || moves < 2) return false;
        {
            Known& k = Entry(true);
            if (k.fewestWin <= moves) return true;
            if (k.mostLoss >= moves) return false;
        }
        Reach r;
        Measure(r);
        // Without a threat to make two winning squares next, the move was not a three and the
        // defender is free to play anywhere.
        if (!WinsNext(att, r)) {
            Remember(true, moves, false);
            return false;
        }
        struct Answer {
            int score;
            Square s;
        };
        std::vector<Answer> answers;
        for (int x = 0; x < board.width; x++)
            for (int y = 0; y < board.height; y++) {
                Square e{x, y};
                int i = SquareIndex(e);
                if (board.At(e) != CELL_EMPTY) continue;
                // The 40 lifts squares where the defender may make a four of its own, which the
                // attacker would have to answer. It affects only the order, not the result.
                answers.push_back(
                    {r.score[att][i] * 4 + r.score[def][i] + (r.most[def][i] >= 3 ? 40 : 0), e});
            }
        // The likely escapes first: a refutation ends the node early.
        std::stable_sort(answers.begin(), answers.end(),
                         [](const Answer& a, const Answer& b) { return a.score > b.score; });
        bool won = true;
        for (const Answer& a : answers) {
            if (Forbidden(def, a.s)) continue;  // a foul loses
            Place(a.s, def);
            bool holds = Attack(moves);
            Undo();
            if (!holds) {
                won = false;
                break;
            }
        }
        if (aborted) return false;
        Remember(true, moves, won);
        return won;
    }
};

TacticProver::TacticProver(Rule rule, const RefereeBoard& board, Player black)
    : s(std::make_unique<State>(rule, board, black)) {}

// Defined here, where State is complete, because the unique_ptr has to delete it.
TacticProver::~TacticProver() = default;

Proof TacticProver::Prove(Player attacker, Tactic kind, int moves, Square first) {
    nodes = 0;
    s->att = PlayerIndex(attacker);
    s->def = 1 - s->att;
    s->kind = kind;
    s->nodes = &nodes;
    s->budget = budget;
    s->aborted = false;
    bool won;
    if (first == NO_SQUARE) {
        won = s->Attack(moves);
    } else {
        // An impossible first move is answered as no win, before anything is placed.
        if (!s->board.OnBoard(first) || s->board.At(first) != CELL_EMPTY ||
            s->Forbidden(s->att, first))
            return Proof::NO_WIN;
        s->Place(first, s->att);
        // The five is tested first because `fives` counts squares that would win, not a line
        // already made. A first move that leaves the defender a winning square fails in Defend.
        won = IsWinningStone(s->rule, s->board, first, s->black) || s->Defend(moves - 1);
        s->Undo();
    }
    if (s->aborted) return Proof::UNKNOWN;
    return won ? Proof::WIN : Proof::NO_WIN;
}

// Asks for one more move each time, so the first win found is the shortest. A five that is ready
// at once is reported as 2, where the count starts.
Proof TacticProver::Shortest(Player attacker, Tactic kind, int maxMoves, int& moves) {
    int64_t spent = 0;
    moves = 0;
    for (int m = 2; m <= maxMoves; m++) {
        int64_t left = budget;
        if (budget > 0) {
            // All lengths share one budget, each getting what the earlier ones left. This check
            // must come before the subtraction: a remainder of 0 would mean no limit to Prove.
            if (spent >= budget) return Proof::UNKNOWN;
            budget -= spent;
        }
        Proof p = Prove(attacker, kind, m);
        budget = left;
        spent += nodes;
        if (p == Proof::UNKNOWN) {
            nodes = spent;
            return p;
        }
        if (p == Proof::WIN) {
            moves = m;
            nodes = spent;
            return p;
        }
    }
    nodes = spent;
    return Proof::NO_WIN;
}

std::vector<Square> TacticProver::WinningFirstMoves(Player attacker, Tactic kind, int moves,
                                                    bool& complete) {
    std::vector<Square> wins;
    complete = true;
    int att = PlayerIndex(attacker), need = kind == Tactic::VCF ? 3 : 2;
    State::Reach r;
    s->Measure(r);
    for (int x = 0; x < s->board.width; x++)
        for (int y = 0; y < s->board.height; y++) {
            Square e{x, y};
            int i = SquareIndex(e);
            if (s->board.At(e) != CELL_EMPTY) continue;
            // A square that blocks the defender's five is asked about even if it builds nothing
            // for the attacker, since any other move but a five would lose. `r` stays valid
            // through the loop because Prove restores the board.
            if (r.most[att][i] < need && !s->five[1 - att][i] && !s->five[att][i]) continue;
            Proof p = Prove(attacker, kind, moves, e);
            if (p == Proof::WIN) wins.push_back(e);
            // The square is left out of the list though it might win; each square has the full
            // budget to itself.
            if (p == Proof::UNKNOWN) complete = false;
        }
    return wins;
}

RefereeBoard CaseBoard(const TacticCase& c, Player& black) {
    RefereeBoard board(c.size, c.size);
    // An even count means black is to move, and so is the attacker. After three moves white
    // attacks: stones 0 and 2 become CELL_OPP, stone 1 CELL_OWN, and black is the opponent.
    bool attackerBlack = c.played.size() % 2 == 0;
    black = attackerBlack ? Player::ENGINE : Player::OPPONENT;
    for (size_t i = 0; i < c.played.size(); i++) {
        bool byBlack = i % 2 == 0;
        board.Set(c.played[i], byBlack == attackerBlack ? CELL_OWN : CELL_OPP);
    }
    return board;
}

namespace {

bool ReadSquare(const std::string& word, Square& s) {
    int used = 0;
    // `%n` stores how many characters were read, and comparing that with the length rejects
    // trailing text such as "7,7x".
    return std::sscanf(word.c_str(), "%d,%d%n", &s.x, &s.y, &used) == 2 && used == int(word.size());
}

std::string SquareWord(Square s) { return std::to_string(s.x) + "," + std::to_string(s.y); }

bool ParseCase(const std::string& line, TacticCase& c, std::string& what) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word != "vcf" && word != "vct") {
        what = "a case starts with vcf or vct";
        return false;
    }
    c.kind = word == "vcf" ? Tactic::VCF : Tactic::VCT;
    std::string key;
    // The size is checked before the board below is built, whose cells have room for
    // MAX_BOARD_SIDE a side.
    if (!(in >> key >> c.ruleInfo) || key != "rule" || !(in >> key >> c.size) || key != "size" ||
        c.size < 5 || c.size > MAX_BOARD_SIDE || !(in >> key >> c.moves) || key != "moves") {
        what = "expected rule R size N moves M";
        return false;
    }
    std::string wins;
    if (!(in >> key >> wins) || key != "wins") {
        what = "expected wins x,y[;x,y...]";
        return false;
    }
    std::istringstream list(wins);
    for (std::string sq; std::getline(list, sq, ';');) {
        Square s;
        if (!ReadSquare(sq, s)) {
            what = "not a square: " + sq;
            return false;
        }
        c.wins.push_back(s);
    }
    if (!(in >> key) || key != "played") {
        what = "expected played";
        return false;
    }
    // Tracks only which squares are taken, so every stone is CELL_OWN whatever its colour.
    RefereeBoard board(c.size, c.size);
    while (in >> word && word != "from") {
        Square s;
        if (!ReadSquare(word, s) || !board.OnBoard(s) || board.At(s) != CELL_EMPTY) {
            what = "not an empty square of the board: " + word;
            return false;
        }
        board.Set(s, CELL_OWN);
        c.played.push_back(s);
    }
    // If the line ends early, `word` still holds the last word read, which is not "from".
    if (word != "from") {
        what = "expected from SOURCE";
        return false;
    }
    std::getline(in, c.source);
    // Drops the blank after "from". With nothing but blanks the search gives npos, and the source
    // becomes empty.
    c.source.erase(0, c.source.find_first_not_of(' '));
    // Checked last because the winning moves come before the played ones on the line, and must be
    // empty once all of those are down.
    for (Square s : c.wins)
        if (!board.OnBoard(s) || board.At(s) != CELL_EMPTY) {
            what = "a winning move on no empty square: " + SquareWord(s);
            return false;
        }
    return true;
}

}  // namespace

// Appends to `cases`; those read before a malformed line stay there when it returns false.
bool ReadTacticCases(const std::string& path, std::vector<TacticCase>& cases, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        // Counts skipped lines too, so the number in an error matches the file.
        number++;
        if (line.empty() || line[0] == '#') continue;
        TacticCase c;
        std::string what;
        if (!ParseCase(line, c, what)) {
            error = path + ":" + std::to_string(number) + ": " + what;
            return false;
        }
        cases.push_back(c);
    }
    return true;
}

// Writes the fields in the order ParseCase reads them, without a line end. The source goes last
// because it may contain blanks.
std::string TacticCaseLine(const TacticCase& c) {
    std::string line = c.kind == Tactic::VCF ? "vcf" : "vct";
    line += " rule " + std::to_string(c.ruleInfo) + " size " + std::to_string(c.size) + " moves " +
            std::to_string(c.moves) + " wins ";
    for (size_t i = 0; i < c.wins.size(); i++) {
        if (i) line += ';';
        line += SquareWord(c.wins[i]);
    }
    line += " played";
    for (Square s : c.played) line += " " + SquareWord(s);
    return line + " from " + c.source;
}
