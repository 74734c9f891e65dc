/*
 * Tests the condition before the clock, so it is called at least once even with a zero timeout,
 * then every 10 ms or so.
 */
#include "tests/support/eventually.h"

#include <thread>

namespace vok::test {

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto due = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= due) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace vok::test
