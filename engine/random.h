// The one random generator of the program: every random choice of the scene comes from it.
#pragma once

#include <cstdint>

#include "platform/win16.h"

namespace engine {

// 32-bit linear congruential state; the scene seeds it once at window creation.
extern DWORD RandomSeed;

void SeedRandom(DWORD seed);
// 0..32767: bits 16 to 30 of the next state.
std::int16_t NextRandom();
// 0..n-1 for n > 0: (NextRandom() * n) / 32768 in 32 bits.
std::int16_t RandomBelow(std::int16_t n);

}  // namespace engine
