// The stand-in engine watched through a test: its library kept loaded for the test, so that its
// counts of what it handed out outlive every control's own load, and the check that the test left
// nothing behind and misused nothing.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "tools/contactra-standin-engine/standin_inspect.h"

namespace test_support {

class EngineWatch {
 public:
  explicit EngineWatch(const std::string& library)
      : handle_(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)), at_start_(counts()) {}
  ~EngineWatch() {
    if (handle_) dlclose(handle_);
  }
  EngineWatch(const EngineWatch&) = delete;
  EngineWatch& operator=(const EngineWatch&) = delete;

  ABStandinCounts counts() const {
    ABStandinCounts counts{};
    auto query = reinterpret_cast<PFN_ABStandinLiveObjects>(dlsym(handle_, "ABStandinLiveObjects"));
    if (query) query(&counts);
    return counts;
  }
  // The counts when the watch began: the misuse counts add up over the library's life.
  const ABStandinCounts& at_start() const { return at_start_; }

  // Once every control of the test is gone: the stand-in holds nothing it handed out, and saw no
  // call without an initialisation in force, no bad free and no walk continued past its end.
  void expect_clean() const {
    const ABStandinCounts now = counts();
    EXPECT_EQ(now.initialisations, 0) << "initialisations not ended";
    EXPECT_EQ(now.book_lists, 0) << "book lists not given back";
    EXPECT_EQ(now.replies, 0) << "replies not given back";
    EXPECT_EQ(now.open_books, 0) << "books not closed";
    EXPECT_EQ(now.bad_frees, at_start_.bad_frees) << "bad frees";
    EXPECT_EQ(now.uninitialised_calls, at_start_.uninitialised_calls)
        << "calls with no initialisation in force";
    EXPECT_EQ(now.calls_past_the_end, at_start_.calls_past_the_end)
        << "walks continued past their end";
  }

 private:
  void* handle_;
  ABStandinCounts at_start_;
};

}  // namespace test_support
