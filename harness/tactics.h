// Forced wins proved by playing them out on the referee's board: a win by continuous fours (VCF)
// or by fours and threes (VCT). The attacker's moves are searched; against each, the defender's
// every answer is tried (against a four the one square that blocks it, or a five of its own;
// against a three every empty square), and a line ends only in a five the referee judges, or a
// square renju forbids to a black defender who must take it. Shares nothing with either brain, so
// that it can judge them; slow, and meant to be. Not for caro, where a stone can close the other
// player's five.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/player.h"
#include "core/rule.h"
#include "core/square.h"
#include "harness/referee.h"

enum class Tactic { VCF, VCT };

enum class Proof { WIN, NO_WIN, UNKNOWN };  // UNKNOWN: the node budget ran out first

// The suite's wins by fours are proved within this many moves: on a 15x15 board no line of
// fours in the project's games came near it.
constexpr int VCF_PROOF_MOVES = 20;

class TacticProver {
public:
    // Under renju `black` moves first; the other rules ignore it.
    TacticProver(Rule rule, const RefereeBoard& board, Player black = Player::ENGINE);
    ~TacticProver();

    // Nodes each question below may spend (0: no budget); the count of the last one.
    void SetBudget(int64_t nodes) { budget = nodes; }
    int64_t Nodes() const { return nodes; }

    // Whether `attacker`, to move, wins with at most `moves` of its own moves, its five counted
    // and the blocks of the defender's fours not: under VCF every other move is a four, under VCT
    // a four or a three (a move after which one more makes an open or a double four). With
    // `first`, the attacker's first move is that square, whatever it makes.
    Proof Prove(Player attacker, Tactic kind, int moves, Square first = NO_SQUARE);

    // The fewest moves, as Prove counts them, from 2 up to maxMoves; 0 when there is no win
    // within them (or the budget ran out: the answer is then UNKNOWN).
    Proof Shortest(Player attacker, Tactic kind, int maxMoves, int& moves);

    // Every first move of the attacker, a four or (under VCT) a three, that wins within `moves`,
    // in scan order. `complete` is false when the budget cut a question short.
    std::vector<Square> WinningFirstMoves(Player attacker, Tactic kind, int moves, bool& complete);

private:
    struct State;
    std::unique_ptr<State> s;
    int64_t budget = 0, nodes = 0;
};

// One position of the tactics suite: the game's moves up to it (black first, alternately), the
// side to move being the attacker, the rule, the kind and length of its win, its winning first
// moves (under VCF every four that wins within VCF_PROOF_MOVES, under VCT every four or three
// that wins within `moves`), and where it came from.
struct TacticCase {
    Tactic kind = Tactic::VCF;
    int ruleInfo = 0;  // the INFO rule value
    int size = 15;
    int moves = 0;  // the fewest attacker moves, as TacticProver counts them
    std::vector<Square> played;
    std::vector<Square> wins;
    std::string source;
};

// The board after the moves, the attacker's stones CELL_OWN; its renju black.
RefereeBoard CaseBoard(const TacticCase& c, Player& black);

// A suite file: one case a line, `vcf|vct rule R size N moves M wins x,y[;x,y...] played x,y ...
// from SOURCE` (SOURCE to the end of the line); blank lines and lines starting with '#' skipped.
// False, with the line's number and what is wrong in `error`, on a malformed line.
bool ReadTacticCases(const std::string& path, std::vector<TacticCase>& cases, std::string& error);
std::string TacticCaseLine(const TacticCase& c);
