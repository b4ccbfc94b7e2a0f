#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace platform::qt {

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
