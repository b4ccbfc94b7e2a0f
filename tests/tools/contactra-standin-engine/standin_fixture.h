// A stand-in engine with an environment of the test's own, initialised the way the control does.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/contactra-standin-engine/standin_engine.h"

namespace tools::addressbook_engine {

class StandinTest : public ::testing::Test {
 protected:
  // Sets one switch; it takes effect at the next initialize().
  void set(const std::string& name, const std::string& value) { environment_[name] = value; }

  bool initialize() {
    return engine_.initialize(0, contactra::engine::kABInterfaceVersion, 0) != 0;
  }

  // Opens a book by its first datum and walks to its first row.
  ABHandle open_book(std::uint32_t data1) {
    ABIdent ident{data1, "any name", 0, 0};
    return engine_.get_access(&ident);
  }

  std::map<std::string, std::string> environment_;
  std::vector<std::string> reports_;  // what the engine reported, one misuse a line
  StandinEngine engine_{[this](const char* name) -> const char* {
                          const auto found = environment_.find(name);
                          return found == environment_.end() ? nullptr : found->second.c_str();
                        },
                        [this](const std::string& line) { reports_.push_back(line); }};
};

// The text of a string field of a row, the last matching value winning; empty when absent.
inline std::string text_field(const ABRow& row, std::uint32_t tag) {
  std::string text;
  for (std::uint32_t i = 0; i < row.cValues; ++i) {
    if (row.pValues[i].dwPropTag == tag && row.pValues[i].value.pszText != nullptr) {
      text = row.pValues[i].value.pszText;
    }
  }
  return text;
}

}  // namespace tools::addressbook_engine
