// The changed rectangles of a frame as few requests to the X server: each request costs the
// server and the connection a fixed price, so rectangles that touch or lie close are sent as one
// when the join adds at most an eighth more pixels than the two hold.
#pragma once

#include <vector>

#include "platform/host.h"

namespace vok::x11 {

// Beyond this many rectangles the pairs are no longer all weighed: list neighbours are joined,
// cheapest first, until this many are left.
constexpr int kMaxWeighed = 32;

// Joins rects (disjoint, as the platform's damage region gives them) into out, which keeps its
// storage from frame to frame. Every pixel of the input is in some rectangle of the output.
void MergeDamage(const host::Rect* rects, int count, std::vector<host::Rect>* out);

}  // namespace vok::x11
