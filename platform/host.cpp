/*
 * Holds one process-wide host pointer, null until SetHost runs, which CurrentHost returns.
 */
#include "platform/host.h"

namespace vok::host {
namespace {
Host* current = nullptr;
}
void SetHost(Host* host) { current = host; }
Host* CurrentHost() { return current; }
}  // namespace vok::host
