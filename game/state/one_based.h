#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <vector>

namespace callora {

// The game counts its numbers, squares, cards, slots and levels from 1; its tables are indexed
// the same way. A debug build stops on an index outside the table; a release build indexes
// without any check, at the cost of a plain array.

// `N` entries indexed 1 to `N`.
template <typename T, std::size_t N>
class OneBased {
 public:
  constexpr OneBased() = default;
  // The entries 1 to `N` in order.
  constexpr explicit OneBased(const std::array<T, N>& entries) : entries_(entries) {}

  constexpr T& operator[](int index) { return entries_[position(index)]; }
  constexpr const T& operator[](int index) const { return entries_[position(index)]; }

  static constexpr int last() { return static_cast<int>(N); }
  static constexpr std::size_t size() { return N; }
  constexpr void fill(const T& value) { entries_.fill(value); }

  // From entry 1 to entry `N`.
  constexpr auto begin() { return entries_.begin(); }
  constexpr auto end() { return entries_.end(); }
  constexpr auto begin() const { return entries_.begin(); }
  constexpr auto end() const { return entries_.end(); }

  friend constexpr bool operator==(const OneBased&, const OneBased&) = default;

 private:
  static constexpr std::size_t position(int index) {
    assert(index >= 1 && index <= static_cast<int>(N));
    return static_cast<std::size_t>(index - 1);
  }

  std::array<T, N> entries_{};
};

// Entries indexed 1 to `last()`, sized at run time, such as one entry per card.
template <typename T>
class OneBasedVector {
 public:
  // Entries 1 to `count` (none for a count below 1), each `value`.
  void assign(int count, const T& value) {
    entries_.assign(count < 1 ? 0 : static_cast<std::size_t>(count), value);
  }

  T& operator[](int index) { return entries_[position(index)]; }
  const T& operator[](int index) const { return entries_[position(index)]; }

  int last() const { return static_cast<int>(entries_.size()); }
  bool holds(int index) const { return index >= 1 && index <= last(); }

 private:
  std::size_t position(int index) const {
    assert(holds(index));
    return static_cast<std::size_t>(index - 1);
  }

  std::vector<T> entries_;
};

// Rows indexed 1 to `rows()`, each of `width()` entries that lie together, sized at run time:
// a table such as one row of counts per card. A row is handed out as a pointer to its first
// entry, for the hot loops that walk it.
template <typename T>
class OneBasedRows {
 public:
  // Rows 1 to `rows` (none for a count below 1) of `width` entries, each `value`.
  void assign(int rows, int width, const T& value) {
    rows_ = rows < 1 ? 0 : rows;
    width_ = width < 0 ? 0 : width;
    entries_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(width_), value);
  }

  T* row(int index) { return entries_.data() + offset(index); }
  const T* row(int index) const { return entries_.data() + offset(index); }

  int rows() const { return rows_; }
  int width() const { return width_; }

 private:
  std::size_t offset(int index) const {
    assert(index >= 1 && index <= rows_);
    return static_cast<std::size_t>(index - 1) * static_cast<std::size_t>(width_);
  }

  int rows_ = 0;
  int width_ = 0;
  std::vector<T> entries_;
};

}  // namespace callora
