#include "platform/faults.h"

#include <climits>
#include <unordered_map>

namespace vok::faults {
namespace {

struct Rule {
    int calls = 0;  // calls counted since the rule was armed or cleared
    int first = 0;  // first failing call, 0 = none
    int last = 0;   // last failing call
};

struct State {
    std::unordered_map<std::string, Rule> rules;
    // Each name's rule by the address of the literal the platform passes, so that counting a
    // call costs no hashing of its name. Nodes of `rules` stay put until Clear.
    std::unordered_map<const char*, Rule*> byAddress;
    bool armed = false;
};

State& TheState() {
    static State state;
    return state;
}

void Arm(const std::string& call, int first, int last) {
    detail::watching = true;
    State& s = TheState();
    Rule& rule = s.rules[call];
    rule.first = rule.calls + first;
    rule.last = last == INT_MAX ? INT_MAX : rule.calls + last;
    s.armed = true;
}

}  // namespace

namespace detail {
bool watching = false;
}  // namespace detail

void FailNth(const std::string& call, int n) {
    Arm(call, n, n);
}
void FailAll(const std::string& call) {
    Arm(call, 1, INT_MAX);
}
void FailFrom(const std::string& call, int n) {
    Arm(call, n, INT_MAX);
}

void Clear() {
    detail::watching = true;
    TheState().byAddress.clear();
    TheState().rules.clear();
    TheState().armed = false;
}

int Calls(const std::string& call) {
    detail::watching = true;
    auto& rules = TheState().rules;
    auto it = rules.find(call);
    return it == rules.end() ? 0 : it->second.calls;
}

bool detail::CountCall(const char* call) {
    State& s = TheState();
    Rule*& known = s.byAddress[call];
    if (known == nullptr) known = &s.rules[call];
    Rule& rule = *known;
    ++rule.calls;
    if (!s.armed || rule.first == 0) return false;
    return rule.calls >= rule.first && rule.calls <= rule.last;
}

}  // namespace vok::faults
