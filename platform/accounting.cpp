/*
 * Keeps two counters per kind of object, one that falls again on release and one that only grows,
 * and answers from these shared arrays.
 */
#include "platform/accounting.h"

namespace vok::accounting {
namespace {
// Count_ stands last in Kind, so its value is the number of kinds and sizes the arrays.
constexpr int kKinds = static_cast<int>(Kind::Count_);
int live[kKinds];
long long made[kKinds];
}  // namespace

void Created(Kind kind) {
    ++live[static_cast<int>(kind)];
    ++made[static_cast<int>(kind)];
}
void Released(Kind kind) { --live[static_cast<int>(kind)]; }
int Live(Kind kind) { return live[static_cast<int>(kind)]; }
long long Made(Kind kind) { return made[static_cast<int>(kind)]; }

int LiveTotal() {
    int total = 0;
    for (int n : live) total += n;
    return total;
}

int LiveGdiObjects() {
    return Live(Kind::DC) + Live(Kind::Bitmap) + Live(Kind::Brush) + Live(Kind::Pen) +
           Live(Kind::Region) + Live(Kind::Font);
}

const char* KindName(Kind kind) {
    // Indexed by the enum's value, so the names must stay in the order of Kind.
    static const char* const names[kKinds] = {"DC",    "Bitmap", "Brush",        "Pen",
                                              "Region", "Font",  "Window",       "Timer",
                                              "ProcInstance", "Resource", "Icon", "Hook"};
    return names[static_cast<int>(kind)];
}

}  // namespace vok::accounting
