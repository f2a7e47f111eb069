#include "threats/compiled.h"

#include <algorithm>
#include <array>

#include "core/bits.h"

CompiledTable Compile(const PatternSet& set) {
    CompiledTable compiled;
    const char* const* table = set.table;
    int count = set.count, length = set.length;
    compiled.table = table;
    compiled.count = count;
    compiled.length = length;
    int minThreats = MAX_PATTERN_LENGTH + 1, minMoves = MAX_PATTERN_LENGTH + 1;
    for (int p = 0; p < count; p++) {
        CompiledPattern& c = compiled.patterns[p];
        const char* pattern = table[p];
        for (int l = 0; l < length && !c.never; l++) {
            uint32_t bit = 1u << (2 * l);
            switch (pattern[l]) {
            case 'x':
                c.anchor |= bit;
                [[fallthrough]];
            case 'X':
                c.own |= bit;
                break;
            case 'o':
                c.notOwn |= bit;
                break;
            case 'O':
                c.otherOrOff |= bit;
                break;
            case '#':
                c.other |= bit;
                break;
            case 'n':
                c.notOther |= bit;
                break;
            case '-':
                c.notOwn |= bit;
                c.notOther |= bit;
                break;
            case '_':
                c.empty |= bit;
                break;
            case 'g':
                c.gain = l;
                c.gains |= 1u << l;
                [[fallthrough]];
            case 'c':
                c.empty |= bit;
                if (c.replyCount < MAX_REPLY_SQUARES) c.replies[c.replyCount++] = int8_t(l);
                break;
            case '*':
                break;
            default:  // also the end of a string shorter than the length: nothing is read past it
                c.never = true;
                break;
            }
        }
        for (int l = 0; l < length; l++) {
            uint32_t bit = 1u << (2 * l);
            if (c.anchor & bit) {
                compiled.anchoredAt[l] |= 1u << p;
                compiled.anchorPlaces |= 1u << l;
            }
        }
        if (c.never) continue;
        int stones = BitCount(c.own);
        minThreats = std::min(minThreats, stones);
        minMoves = std::min(minMoves, stones - (c.anchor ? 1 : 0));
    }
    compiled.minOwnThreats = minThreats;
    compiled.minOwnMoves = minMoves;
    return compiled;
}

namespace {

// Bit l + shift of the result for each position l whose two-bit place is set in m.
uint32_t OneBitPlaces(uint32_t m, int length, int shift) {
    uint32_t bits = 0;
    for (int l = 0; l < length; l++)
        if (m & (1u << (2 * l))) bits |= 1u << (l + shift);
    return bits;
}

// What a try needs of the squares of a key, one bit a square of the run around the anchor:
// the player's stone (finding threats, finding threat moves), not the player's stone, blocked,
// not blocked; and its "x" squares.
struct TryNeeds {
    uint32_t ownThreats, ownMoves, notOwn, blocked, notBlocked, anchors;
};

// The bits of a key looked up at once: `bits` wide from bit `low`.
struct KeyPart {
    int low, bits;
};

// The masks of the values of one part of the key, `stride` words a value: bit i of word w set
// when the value leaves try i possible and misses w of its "x" squares (each "x" counts as
// missing when stride is 1).
const uint64_t* BuildTryMasks(TryPool& pool, const TryNeeds* needs, int tries, KeyPart part,
                              int stride, uint32_t TryNeeds::*must, uint32_t TryNeeds::*mustNot) {
    int size = stride << part.bits;
    if (pool.used + size > TRY_POOL_WORDS) return nullptr;
    uint64_t* masks = pool.words + pool.used;
    pool.used += size;
    uint32_t half = ((uint32_t(1) << part.bits) - 1) << part.low;
    for (int v = 0; v < 1 << part.bits; v++) {
        uint32_t key = uint32_t(v) << part.low;
        for (int i = 0; i < tries; i++) {
            if ((needs[i].*must & half & ~key) | (needs[i].*mustNot & key)) continue;
            int missing = stride == 1 ? 0 : BitCount(needs[i].anchors & half & ~key);
            if (missing < stride) masks[stride * v + missing] |= uint64_t(1) << i;
        }
    }
    return masks;
}

// Lists the tries of a table and builds their masks; leaves them null when they do not fit.
void BuildTries(TryPool& pool, CompiledTable& c) {
    int L = c.length, keyBits = 2 * L - 1;
    if (L <= 0 || L - 1 > ANCHOR_REACH) return;
    TryNeeds needs[64];
    int tries = 0;
    for (int k = L - 1; k >= 0; k--)
        for (int p = 0; p < c.count; p++) {
            const CompiledPattern& pattern = c.patterns[p];
            if (pattern.never || !(c.anchoredAt[k] & (1u << p))) continue;
            if (tries == 64) return;
            int start = L - 1 - k;  // the window's first square in the key
            TryNeeds& n = needs[tries];
            n.ownThreats = OneBitPlaces(pattern.own, L, start);
            n.ownMoves = OneBitPlaces(pattern.own & ~pattern.anchor, L, start);
            n.notOwn = OneBitPlaces(
                pattern.empty | pattern.otherOrOff | pattern.other | pattern.notOwn, L, start);
            n.blocked = OneBitPlaces(pattern.otherOrOff | pattern.other, L, start);
            n.notBlocked = OneBitPlaces(pattern.own | pattern.empty, L, start);
            n.anchors = OneBitPlaces(pattern.anchor, L, start);
            c.tryPlace[tries] = int8_t(k);
            c.tryPattern[tries] = int8_t(p);
            tries++;
        }
    int lowBits = (keyBits + 1) / 2;
    const uint64_t* masks[3][2];
    for (int half = 0; half < 2; half++) {
        KeyPart part = half ? KeyPart{lowBits, keyBits - lowBits} : KeyPart{0, lowBits};
        masks[0][half] =
            BuildTryMasks(pool, needs, tries, part, 1, &TryNeeds::ownThreats, &TryNeeds::notOwn);
        masks[1][half] =
            BuildTryMasks(pool, needs, tries, part, 2, &TryNeeds::ownMoves, &TryNeeds::notOwn);
        masks[2][half] =
            BuildTryMasks(pool, needs, tries, part, 1, &TryNeeds::blocked, &TryNeeds::notBlocked);
    }
    for (const auto& m : masks)
        if (!m[0] || !m[1]) return;
    c.tryCount = tries;
    c.tryLowBits = lowBits;
    c.tryLowMask = (uint32_t(1) << lowBits) - 1;
    c.keySkip = ANCHOR_REACH - (c.length - 1);
    c.keyMask = (uint32_t(1) << (2 * (c.length - 1) + 1)) - 1;
    for (int half = 0; half < 2; half++) {
        c.triesByOwn[half] = masks[0][half];
        c.moveTriesByOwn[half] = masks[1][half];
        c.triesByBlocked[half] = masks[2][half];
    }
}

}  // namespace

CompiledTables::CompiledTables() {
    for (int i = 0; i < PATTERN_SET_COUNT; i++) {
        tables[i] = Compile(*ALL_PATTERN_SETS[i]);
        BuildTries(pool, tables[i]);
    }
}

const CompiledTables COMPILED_TABLES;

const CompiledTable* KnownTable(const PatternSet& set) {
    for (const CompiledTable& c : COMPILED_TABLES.tables)
        if (c.table == set.table && c.count == set.count && c.length == set.length) return &c;
    return nullptr;
}
