#include "plus/patterns.h"

#include <algorithm>

uint8_t LineTable[2][LINE_KEYS];
uint8_t ComboClass[1 << 16];
bool ComboSuspect[1 << 16];

namespace {

constexpr int CENTRE = 5;
enum : uint8_t { EMPTY, OWN, BLOCKED };

// The player's stones in a row through the centre.
int RunThroughCentre(const uint8_t* c) {
    int n = 1;
    for (int i = CENTRE - 1; i >= 0 && c[i] == OWN; i--) n++;
    for (int i = CENTRE + 1; i <= 2 * CENTRE && c[i] == OWN; i++) n++;
    return n;
}

bool IsFive(int run, bool exact) { return exact ? run == 5 : run >= 5; }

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
        uint8_t made = child == L_OPEN_FOUR    ? L_OPEN_THREE
                       : child == L_FOUR       ? L_THREE
                       : child == L_OPEN_THREE ? L_OPEN_TWO
                       : child == L_THREE      ? L_TWO
                                               : L_NONE;
        best = std::max(best, made);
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
