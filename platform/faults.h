// Fault injection: any platform call that can fail can be made to fail on demand from a test.
// Calls are named by their platform name ("CreateCompatibleDC", "FindResource", ...).
#pragma once

#include <string>

namespace vok::faults {

// The nth call (1-based, counted from now) of the named function fails; the others succeed.
void FailNth(const std::string& call, int n);
// Every call of the named function fails from now on.
void FailAll(const std::string& call);
// Calls n, n+1, ... (counted from now) fail.
void FailFrom(const std::string& call, int n);
// Lifts every armed fault and resets the counts.
void Clear();
// Calls of the function made since the last Clear (counted whether or not they failed).
int Calls(const std::string& call);

// Calls are counted from the first use of the functions above (a test starts with Clear or an
// arming); until then nothing is counted and a call that can fail pays one load and one branch.
namespace detail {
extern bool watching;
bool CountCall(const char* call);
}  // namespace detail

// Used by the platform at the top of each call that can fail: counts the call and tells
// whether it must fail. `call` is a string literal: its address stands for the name.
inline bool ShouldFail(const char* call) {
    if (!detail::watching) [[likely]]
        return false;
    return detail::CountCall(call);
}

}  // namespace vok::faults
