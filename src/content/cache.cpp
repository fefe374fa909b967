/*
 * Keeps one process-wide list of cache clearers and the mutex guarding it. forgetGenerated holds
 * that non-recursive mutex while running them, so a clearer must not register another.
 */
#include "content/cache.h"

#include "content/library.h"

namespace content {
namespace detail {

std::vector<std::function<void()>>& cacheClearers() {
    static std::vector<std::function<void()>> clearers;
    return clearers;
}

std::mutex& cacheRegistryMutex() {
    static std::mutex m;
    return m;
}

}  // namespace detail

void forgetGenerated() {
    std::lock_guard<std::mutex> lock(detail::cacheRegistryMutex());
    for (auto& clear : detail::cacheClearers()) clear();
}

}  // namespace content
