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

// Used by the platform at the top of each call that can fail: counts the call and tells
// whether it must fail. `call` is a string literal: its address stands for the name.
bool ShouldFail(const char* call);

}  // namespace vok::faults
