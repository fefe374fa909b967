#pragma once
// A quick 64-bit hash of what a frame would draw, so an unchanged frame need not be drawn
// again: the window keeps showing the last one.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace eng::gl {

class FrameHash {
  public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (n >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            mix(w);
            p += 8;
            n -= 8;
        }
        std::uint64_t tail = 0;
        if (n > 0) std::memcpy(&tail, p, n);  // an empty string's data may be null
        mix(tail ^ (static_cast<std::uint64_t>(n) << 56));
    }
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(const std::string& s) { bytes(s.data(), s.size()); }
    std::uint64_t value() const { return h_; }

  private:
    void mix(std::uint64_t w) {
        h_ ^= w * 0x9E3779B97F4A7C15ull;
        h_ = (h_ << 27 | h_ >> 37) * 0xBF58476D1CE4E5B9ull + 0x632BE59BD9B4E019ull;
    }
    std::uint64_t h_ = 0x84222325CBF29CE4ull;
};

}  // namespace eng::gl
