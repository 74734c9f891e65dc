// Hook chains, one per hook number, newest first. A hook passes a message on with DefHookProc,
// which calls the hook after it in the chain as the chain stood when the message came; a hook
// removed meanwhile is passed over.
#include <algorithm>

#include "platform/accounting.h"
#include "platform/user/internal.h"

namespace vok::user {
namespace {

bool Installed(int hook, HOOKPROC procedure) {
    const auto it = S().hooks.find(hook);
    if (it == S().hooks.end()) return false;
    return std::find(it->second.begin(), it->second.end(), procedure) != it->second.end();
}

// Calls the first hook still installed at or after `from` in the frozen chain; 0 when none.
LRESULT CallFrom(int hook, const std::vector<HOOKPROC>& chain, std::size_t from, int code,
                 WPARAM wParam, LPARAM lParam) {
    for (std::size_t i = from; i < chain.size(); ++i) {
        if (!Installed(hook, chain[i])) continue;
        S().hookFrames.push_back(HookFrame{hook, chain, i});
        const LRESULT result = chain[i](code, wParam, lParam);
        S().hookFrames.pop_back();
        return result;
    }
    return 0;
}

}  // namespace

bool CallMsgFilter(MSG* msg, int code) {
    const auto it = S().hooks.find(WH_MSGFILTER);
    if (!msg || it == S().hooks.end() || it->second.empty()) return false;
    const std::vector<HOOKPROC> chain = it->second;
    return CallFrom(WH_MSGFILTER, chain, 0, code, 0, reinterpret_cast<LPARAM>(msg)) != 0;
}

void RemoveAllHooks() {
    for (auto& [id, chain] : S().hooks) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            vok::accounting::Released(vok::accounting::Kind::Hook);
        }
    }
    S().hooks.clear();
    S().hookFrames.clear();
}

}  // namespace vok::user

using namespace vok::user;

HOOKPROC SetWindowsHook(int hook, HOOKPROC procedure) {
    if (!procedure) return nullptr;
    auto& chain = S().hooks[hook];
    const HOOKPROC previous = chain.empty() ? nullptr : chain.front();
    chain.insert(chain.begin(), procedure);
    vok::accounting::Created(vok::accounting::Kind::Hook);
    return previous;
}

BOOL UnhookWindowsHook(int hook, HOOKPROC procedure) {
    const auto it = S().hooks.find(hook);
    if (it == S().hooks.end()) return FALSE;
    auto& chain = it->second;
    const auto at = std::find(chain.begin(), chain.end(), procedure);
    if (at == chain.end()) return FALSE;
    chain.erase(at);
    vok::accounting::Released(vok::accounting::Kind::Hook);
    return TRUE;
}

// Inside a hook call the chain decides what comes next; outside one, `nextHook` does.
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook) {
    auto& frames = S().hookFrames;
    if (!frames.empty()) {
        const HookFrame frame = frames.back();
        return CallFrom(frame.hook, frame.chain, frame.index + 1, code, wParam, lParam);
    }
    if (!nextHook || !*nextHook) return 0;
    for (const auto& [id, chain] : S().hooks) {
        const auto at = std::find(chain.begin(), chain.end(), *nextHook);
        if (at != chain.end()) {
            return CallFrom(id, chain, static_cast<std::size_t>(at - chain.begin()), code, wParam,
                            lParam);
        }
    }
    return 0;
}
