/*
 * Each draw first advances one shared 32-bit state, so the same seed and order of calls give the
 * same choices.
 */
#include "engine/random.h"

namespace engine {

DWORD RandomSeed = 0;

void SeedRandom(DWORD seed) {
    RandomSeed = seed;
}

std::int16_t NextRandom() {
    RandomSeed = RandomSeed * 22695477u + 1u;
    return static_cast<std::int16_t>((RandomSeed >> 16) & 0x7FFF);
}

std::int16_t RandomBelow(std::int16_t n) {
    const std::int32_t r = NextRandom();
    return static_cast<std::int16_t>((r * n) / 32768);
}

}  // namespace engine
