// Bit tricks several floors use, each written once.
#pragma once

#include <cstdint>
#include <type_traits>

// Bit 0 of every pair of bits: the low bit of each two-bit square of a packed line or run.
constexpr uint64_t PAIR_LOW_BITS = 0x5555555555555555ull;

// Bits set in v. The release targets' baseline instruction sets have no popcount instruction, so
// there std::popcount and __builtin_popcount are library calls; this stays a few inline
// instructions, of the width of T.
template <typename T>
constexpr int BitCount(T v) {
    static_assert(std::is_unsigned_v<T>);
    v = v - ((v >> 1) & T(PAIR_LOW_BITS));
    v = (v & T(0x3333333333333333ull)) + ((v >> 2) & T(0x3333333333333333ull));
    v = (v + (v >> 4)) & T(0x0F0F0F0F0F0F0F0Full);
    return int(T(v * T(0x0101010101010101ull)) >> (8 * sizeof(T) - 8));
}
