#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace platform::qt {

// Folds `value` into a hash `seed`.
inline std::size_t mixed_hash(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

// Hashing and comparison for a map whose keys own their data (`Key::view()` gives a view of it,
// hashed by `hash_of`) and are looked up by such a view: finding a key copies nothing.
template <typename Key>
struct ViewHash {
  using is_transparent = void;
  using View = decltype(std::declval<const Key&>().view());
  std::size_t operator()(const View& view) const { return hash_of(view); }
  std::size_t operator()(const Key& key) const { return hash_of(key.view()); }
};

template <typename Key>
struct ViewEqual {
  using is_transparent = void;
  using View = decltype(std::declval<const Key&>().view());
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return view_of(a) == view_of(b);
  }
  static const View& view_of(const View& view) { return view; }
  static View view_of(const Key& key) { return key.view(); }
};

template <typename Key, typename Value>
using KeyedByView = std::unordered_map<Key, Value, ViewHash<Key>, ViewEqual<Key>>;

}  // namespace platform::qt
