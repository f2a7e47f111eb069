#include "plus/patterns.h"

#include <algorithm>
#include <vector>

uint8_t LineTable[2][LINE_KEYS];
uint8_t CaroLineTable[2][CARO_LINE_KEYS];
uint8_t ComboClass[1 << 16];
bool ComboSuspect[1 << 16];

namespace {

constexpr int CENTRE = 5;
enum : uint8_t { EMPTY, OWN, BLOCKED, WALL };

// The player's stones in a row through the centre.
int RunThroughCentre(const uint8_t* c) {
    int n = 1;
    for (int i = CENTRE - 1; i >= 0 && c[i] == OWN; i--) n++;
    for (int i = CENTRE + 1; i <= 2 * CENTRE && c[i] == OWN; i++) n++;
    return n;
}

bool IsFive(int run, bool exact) { return exact ? run == 5 : run >= 5; }

// What a line is one stone short of: the code that stone would make, one step down.
uint8_t OneStoneShort(uint8_t child) {
    return child == L_OPEN_FOUR    ? L_OPEN_THREE
           : child == L_FOUR       ? L_THREE
           : child == L_OPEN_THREE ? L_OPEN_TWO
           : child == L_THREE      ? L_TWO
                                   : L_NONE;
}

void Decode(int key, uint8_t* c) {
    for (int i = 0; i < LINE_NEIGHBOURS; i++) {
        c[i < CENTRE ? i : i + 1] = uint8_t(key % 3);
        key /= 3;
    }
    c[CENTRE] = OWN;
}

uint8_t Classify(int key, bool exact, const uint8_t* table) {
    uint8_t c[11];
    Decode(key, c);
    int run = RunThroughCentre(c);
    if (IsFive(run, exact)) return L_FIVE;
    if (run >= 6) return L_OVERLINE;
    int completions = 0;
    uint8_t best = L_NONE;
    int power = 1;
    for (int i = 0; i < LINE_NEIGHBOURS; i++, power *= 3) {
        int at = i < CENTRE ? i : i + 1;
        if (c[at] != EMPTY) continue;
        c[at] = OWN;
        if (IsFive(RunThroughCentre(c), exact)) completions++;
        c[at] = EMPTY;
        uint8_t child = table[key + power];
        best = std::max(best, OneStoneShort(child));
    }
    if (completions >= 2) return L_OPEN_FOUR;
    if (completions == 1) return L_FOUR;
    if (best != L_NONE) return best;
    for (int start = 1; start <= CENTRE; start++) {
        bool open = true;
        for (int i = start; i < start + 5; i++) open = open && c[i] != BLOCKED;
        if (open) return L_NONE;
    }
    return L_DEAD;
}

// Caro: the player's stones in a row through the centre win when six or more (unless exact) or
// five whose ends are not both the other player's.
bool CaroWins(const uint8_t* c, bool exact) {
    int lo = CENTRE, hi = CENTRE;
    while (lo > 0 && c[lo - 1] == OWN) lo--;
    while (hi < 2 * CENTRE && c[hi + 1] == OWN) hi++;
    int run = hi - lo + 1;
    if (run >= 6) return !exact;
    // A run of five through the centre ends inside the eleven squares.
    return run == 5 && !(c[lo - 1] == BLOCKED && c[hi + 1] == BLOCKED);
}

int CaroCompletions(uint8_t* c, bool exact) {
    int n = 0;
    for (int at = 0; at <= 2 * CENTRE; at++) {
        if (c[at] != EMPTY) continue;
        c[at] = OWN;
        n += CaroWins(c, exact);
        c[at] = EMPTY;
    }
    return n;
}

// Beyond the first stone of the other player or wall on either side nothing changes a five
// through the centre: a key's code is that of the key with those squares emptied.
int CaroCanonical(int key) {
    int kept = 0;
    for (int side = 0; side < 2; side++)
        for (int k = 1; k <= CENTRE; k++) {
            int shift = CARO_KEY_BITS * NeighbourDigit(side ? k : -k);
            int digit = key >> shift & 3;
            kept |= digit << shift;
            if (digit >= BLOCKED) break;
        }
    return kept;
}

void DecodeCaro(int key, uint8_t* c) {
    for (int i = 0; i < LINE_NEIGHBOURS; i++) c[i < CENTRE ? i : i + 1] = uint8_t(key >> 2 * i & 3);
    c[CENTRE] = OWN;
}

uint8_t ClassifyCaro(int key, bool exact, const uint8_t* table) {
    uint8_t c[11];
    DecodeCaro(key, c);
    int lo = CENTRE, hi = CENTRE;
    while (lo > 0 && c[lo - 1] == OWN) lo--;
    while (hi < 2 * CENTRE && c[hi + 1] == OWN) hi++;
    if (CaroWins(c, exact)) return L_FIVE;
    if (hi - lo + 1 >= 6) return L_OVERLINE;
    // Closed at both ends: nothing can be added to it.
    if (hi - lo + 1 == 5) return L_DEAD;
    int completions = CaroCompletions(c, exact);
    if (completions > 0) {
        // One stone of the other's may take a five's square or close its open end.
        for (int at = 0; at <= 2 * CENTRE; at++) {
            if (c[at] != EMPTY) continue;
            c[at] = BLOCKED;
            int left = CaroCompletions(c, exact);
            c[at] = EMPTY;
            if (left == 0) return L_FOUR;
        }
        return L_OPEN_FOUR;
    }
    // A stone beyond a wall or the other's stone is no child: its key is this one's.
    int from = CENTRE, to = CENTRE;
    while (from > 0 && c[from - 1] < BLOCKED) from--;
    while (to < 2 * CENTRE && c[to + 1] < BLOCKED) to++;
    uint8_t best = L_NONE;
    for (int i = 0; i < LINE_NEIGHBOURS; i++) {
        int at = i < CENTRE ? i : i + 1;
        if (c[at] != EMPTY || at < from || at > to) continue;
        uint8_t child = table[key | OWN << 2 * i];
        best = std::max(best, OneStoneShort(child));
    }
    if (best != L_NONE) return best;
    // A five is still possible when some five squares through the centre hold no wall or stone
    // of the other's, and their ends are not both the other's (nor, for exactly five, the
    // player's).
    for (int start = 1; start <= CENTRE; start++) {
        bool open = true;
        for (int i = start; i < start + 5; i++) open = open && c[i] != BLOCKED && c[i] != WALL;
        uint8_t before = c[start - 1], after = c[start + 5];
        if (exact && (before == OWN || after == OWN)) open = false;
        if (open && !(before == BLOCKED && after == BLOCKED)) return L_NONE;
    }
    return L_DEAD;
}

int OwnCount(int key) {
    int n = 0;
    for (; key; key /= 3) n += key % 3 == OWN;
    return n;
}

uint8_t Combine(const int* count) {
    int fours = count[L_FOUR], openThrees = count[L_OPEN_THREE];
    int threes = count[L_THREE], openTwos = count[L_OPEN_TWO];
    if (count[L_FIVE]) return C_FIVE;
    if (count[L_OPEN_FOUR] || fours >= 2) return C_WIN_NEXT;
    if (fours && openThrees) return C_FOUR_THREE;
    if (fours) return C_FOUR;
    if (openThrees >= 2) return C_THREE_THREE;
    if (openThrees && (threes || openTwos)) return C_OPEN_THREE_PLUS;
    if (openThrees) return C_OPEN_THREE;
    if (threes >= 2 || (threes && openTwos)) return C_THREE_TWO;
    if (threes) return C_THREE;
    if (openTwos >= 2) return C_TWO_TWO;
    if (openTwos) return C_OPEN_TWO;
    if (count[L_TWO]) return C_TWO;
    return C_NONE;
}

}  // namespace

void InitPlusPatterns() {
    static bool done = false;
    if (done) return;
    done = true;
    // A key's children hold one more stone, so keys are classified from the fullest down.
    static int order[LINE_KEYS];
    static uint8_t owned[LINE_KEYS];
    for (int k = 0; k < LINE_KEYS; k++) {
        order[k] = k;
        owned[k] = uint8_t(OwnCount(k));
    }
    std::stable_sort(order, order + LINE_KEYS, [](int a, int b) { return owned[a] > owned[b]; });
    for (int exact = 0; exact < 2; exact++)
        for (int key : order) LineTable[exact][key] = Classify(key, exact, LineTable[exact]);
    for (int index = 0; index < 1 << 16; index++) {
        int count[16] = {};
        for (int d = 0; d < 4; d++) count[index >> 4 * d & 15]++;
        ComboClass[index] = Combine(count);
        int fours = count[L_FOUR] + 2 * count[L_OPEN_FOUR];
        ComboSuspect[index] =
            !count[L_FIVE] && (fours >= 2 || count[L_OPEN_THREE] >= 2 || count[L_OVERLINE] > 0);
    }
}

void InitCaroPatterns() {
    static bool done = false;
    if (done) return;
    done = true;
    InitPlusPatterns();
    // Only canonical keys are classified, fullest first, their children being canonical too.
    std::vector<int> canonical[LINE_NEIGHBOURS + 1];
    for (int key = 0; key < CARO_LINE_KEYS; key++) {
        if (CaroCanonical(key) != key) continue;
        int own = 0;
        for (int i = 0; i < LINE_NEIGHBOURS; i++) own += (key >> 2 * i & 3) == OWN;
        canonical[own].push_back(key);
    }
    for (int exact = 0; exact < 2; exact++) {
        uint8_t* table = CaroLineTable[exact];
        for (int own = LINE_NEIGHBOURS; own >= 0; own--)
            for (int key : canonical[own]) table[key] = ClassifyCaro(key, exact, table);
        for (int key = 0; key < CARO_LINE_KEYS; key++) table[key] = table[CaroCanonical(key)];
    }
}
