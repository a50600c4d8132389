#pragma once

#include <cstdint>

// The dabs' per-pixel arithmetic without divisions. Each division is exact over the whole
// range it is used on; the unit tests check every input of that range.

// (R + G + B) div 3 for sums 0..765.
inline uint32_t DivBy3(uint32_t sum) {
    return (sum * 43691u) >> 17;
}

// A pixel word's four bytes spread into four 16-bit lanes (byte 0 in the lowest lane), so
// that one 64-bit multiply weighs all channels at once.
inline uint64_t SpreadBytes(uint32_t word) {
    uint64_t x = word;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}

inline uint32_t PackBytes(uint64_t lanes) {
    lanes = (lanes | (lanes >> 8)) & 0x0000FFFF0000FFFFull;
    return uint32_t(lanes | (lanes >> 16));
}

// Every 16-bit lane n div 255, for lanes 0..255 * 255 (the coverage mix's numerators):
// (n + 1 + n div 256) div 256, which stays below 65536, so no lane carries into the next.
inline uint64_t DivBy255Lanes(uint64_t n) {
    constexpr uint64_t Ones = 0x0001000100010001ull, Low = 0x00FF00FF00FF00FFull;
    return ((n + Ones + ((n >> 8) & Low)) >> 8) & Low;
}
