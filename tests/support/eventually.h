// Waiting for a condition that another process or thread brings about: polled with a deadline,
// never a fixed delay.
#pragma once

#include <chrono>
#include <functional>

namespace vok::test {

// Polls until the condition holds or the time is up; gives the condition's last value.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(15));

}  // namespace vok::test
