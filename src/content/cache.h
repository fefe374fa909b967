#pragma once
// Generate-once caches for the content: every generator runs at most once per key, and
// callers share the result. Tests can forget everything to generate afresh.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace content {

namespace detail {
std::vector<std::function<void()>>& cacheClearers();
std::mutex& cacheRegistryMutex();
}  // namespace detail

template <class T, class Make>
std::shared_ptr<T> cachedByKey(const std::string& key, Make make) {
    // Recursive: a generator may ask for another item of the same kind.
    static std::recursive_mutex mutex;
    static std::map<std::string, std::shared_ptr<T>>* cache = [] {
        static std::map<std::string, std::shared_ptr<T>> c;
        std::lock_guard<std::mutex> lock(detail::cacheRegistryMutex());
        detail::cacheClearers().push_back([] {
            std::lock_guard<std::recursive_mutex> l(mutex);
            c.clear();
        });
        return &c;
    }();
    std::lock_guard<std::recursive_mutex> lock(mutex);
    auto& slot = (*cache)[key];
    if (!slot) slot = make();
    return slot;
}

}  // namespace content
