// A bounded random run over arbitrary key paths, value names and bytes, checked call by call
// against a plain in-memory model of the same tree; afterwards the store must pass SQLite's
// integrity check.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_stores.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::numbered;
using testing::TempRegistry;

struct ModelKey {
  std::string name;
  std::map<std::string, ModelKey> children;                     // by folded name
  std::map<std::string, std::pair<std::string, Value>> values;  // by folded name
};

// Names compare ignoring the case of ASCII letters, every other byte as it is. Folded here on
// its own, so that a fault in the store's folding shows as a disagreement with the model.
char folded(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}
std::string folded(std::string_view name) {
  std::string result(name);
  for (char& byte : result) byte = folded(byte);
  return result;
}

// The model: one tree of keys per root, each key's sub keys and values found by their folded
// names and keeping the spelling they were created with, each value a type and its bytes. It
// answers what every call in the run should give (found or missing, data, sub key and value
// lists) from that tree alone, without any of the store's code.
class Model {
 public:
  ModelKey* find(const std::vector<std::string>& path) {
    ModelKey* key = &root_;
    for (const std::string& component : path) {
      const auto found = key->children.find(folded(component));
      if (found == key->children.end()) return nullptr;
      key = &found->second;
    }
    return key;
  }

  void create(const std::vector<std::string>& path) {
    ModelKey* key = &root_;
    for (const std::string& component : path) {
      ModelKey& child = key->children[folded(component)];
      if (child.name.empty()) child.name = component;
      key = &child;
    }
  }

  LONG erase(const std::vector<std::string>& path, bool tree) {
    if (path.empty()) return ERROR_ACCESS_DENIED;
    std::vector<std::string> parent_path(path.begin(), path.end() - 1);
    ModelKey* parent = find(parent_path);
    ModelKey* key = find(path);
    if (!parent || !key) return ERROR_FILE_NOT_FOUND;
    if (!tree && !key->children.empty()) return ERROR_ACCESS_DENIED;
    parent->children.erase(folded(path.back()));
    return ERROR_SUCCESS;
  }

 private:
  ModelKey root_;
};

class Fuzzer {
 public:
  explicit Fuzzer(unsigned seed) : random_(seed) {}

  std::string component() {
    static const char* const kVocabulary[] = {"a",   "A",  "b",        "B",    ".",  "..",
                                              "x'y", "%s", "\xC3\xA9", "\xFF", "  ", "Key"};
    if (chance(4)) return random_bytes(1 + pick(12));
    if (chance(6)) return any_case(kEveryLetter);
    if (chance(40)) return std::string(255 - pick(2) + pick(2), 'L');  // both sides of 255
    return kVocabulary[pick(std::size(kVocabulary))];
  }

  std::vector<std::string> path() {
    std::vector<std::string> components(pick(4));
    for (std::string& c : components) c = component();
    return components;
  }

  // The path as text, sometimes spoiled the ways the registry must refuse, and the error the
  // registry answers for it: a path is read from the left, so the first fault counts. Opening and
  // creating drop one closing separator first, so they answer `open_error`.
  std::string text_of(const std::vector<std::string>& components, LONG& error, LONG& open_error) {
    std::string text;
    for (std::size_t i = 0; i < components.size(); ++i) text += (i ? "\\" : "") + components[i];
    const bool long_name = std::any_of(components.begin(), components.end(),
                                       [](auto& c) { return c.size() > MAX_KEY_NAME_BYTES; });
    error = long_name ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    open_error = error;
    if (chance(15)) {
      const int how = pick(3);
      text = how == 0 ? "\\" + text : how == 1 ? text + "\\" : text + "\\\\x";
      if (how == 0 || !long_name) error = ERROR_BAD_PATHNAME;
      if (how != 1 || components.empty()) open_error = error;
    }
    return text;
  }

  std::string value_name() {
    if (chance(5)) return "";
    if (chance(3)) return random_bytes(pick(20));
    if (chance(4)) return any_case(kEveryLetter);
    static const char* const kNames[] = {"v", "V", "'; DROP TABLE keys; --", "?", "Name"};
    return kNames[pick(std::size(kNames))];
  }

  Value value() {
    Value value{DWORD(chance(8) ? random_() : pick(12)), {}};
    value.data.resize(chance(20) ? 3000 + pick(5000) : pick(40));
    for (BYTE& byte : value.data) byte = BYTE(random_());
    return value;
  }

  int pick(std::size_t bound) { return int(random_() % bound); }
  bool chance(int one_in) { return pick(std::size_t(one_in)) == 0; }

 private:
  // A name holding every letter, so that two spellings of it meet on each letter's folding.
  static constexpr std::string_view kEveryLetter = "The quick brown fox jumps over the lazy dog";

  // `text` with each letter in upper or lower case at random.
  std::string any_case(std::string_view text) {
    std::string spelt(text);
    for (char& byte : spelt) {
      const char lower = folded(byte);
      if (lower >= 'a' && lower <= 'z') byte = chance(2) ? lower : char(lower - 'a' + 'A');
    }
    return spelt;
  }

  std::string random_bytes(std::size_t size) {
    std::string bytes(size, 'x');
    for (char& byte : bytes) {
      do {
        byte = char(1 + random_() % 255);
      } while (byte == '\\');
    }
    return bytes;
  }

  std::mt19937 random_;
};

class FuzzTest : public TempRegistry, public ::testing::WithParamInterface<unsigned> {};

TEST_P(FuzzTest, StoreAgreesWithTheModelAndStaysIntact) {
  Fuzzer fuzz(GetParam());
  Model model;
  constexpr int kSteps = 4000;
  for (int step = 0; step < kSteps; ++step) {
    const std::vector<std::string> path = fuzz.path();
    LONG path_error = ERROR_SUCCESS, open_error = ERROR_SUCCESS;
    const std::string text = fuzz.text_of(path, path_error, open_error);
    const int operation = fuzz.pick(6);
    SCOPED_TRACE(numbered("step ", step) + numbered(" operation ", operation));
    ModelKey* key = open_error ? nullptr : model.find(path);
    HKEY handle = nullptr;
    switch (operation) {
      case 0: {  // create
        const LONG result = RegCreateKeyEx(HKEY_CURRENT_USER, text.c_str(), 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &handle, nullptr);
        ASSERT_EQ(result, open_error);
        if (!open_error) model.create(path);
        break;
      }
      case 1: {  // set a value
        const std::string name = fuzz.value_name();
        const Value value = fuzz.value();
        const LONG opened =
            RegOpenKeyEx(HKEY_CURRENT_USER, text.c_str(), 0, KEY_SET_VALUE, &handle);
        ASSERT_EQ(opened, open_error ? open_error : key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        if (opened) break;
        ASSERT_EQ(RegSetValueEx(handle, name.c_str(), 0, value.type, value.data.data(),
                                DWORD(value.data.size())),
                  ERROR_SUCCESS);
        auto& slot = key->values[folded(name)];
        if (slot.first.empty()) slot.first = name;
        slot.second = value;
        break;
      }
      case 2: {  // query a value
        const std::string name = fuzz.value_name();
        const LONG opened = RegOpenKeyEx(HKEY_CURRENT_USER, text.c_str(), 0, KEY_READ, &handle);
        ASSERT_EQ(opened, open_error ? open_error : key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        if (opened) break;
        const auto expected = key->values.find(folded(name));
        DWORD type = 0, size = 0;
        const LONG sized = RegQueryValueEx(handle, name.c_str(), nullptr, &type, nullptr, &size);
        if (expected == key->values.end()) {
          ASSERT_EQ(sized, ERROR_FILE_NOT_FOUND);
          break;
        }
        ASSERT_EQ(sized, ERROR_SUCCESS);
        std::vector<BYTE> data(size);
        ASSERT_EQ(RegQueryValueEx(handle, name.c_str(), nullptr, &type, data.data(), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, expected->second.second.type);
        EXPECT_EQ(data, expected->second.second.data);
        break;
      }
      case 3: {  // delete a value
        const std::string name = fuzz.value_name();
        const LONG opened =
            RegOpenKeyEx(HKEY_CURRENT_USER, text.c_str(), 0, KEY_SET_VALUE, &handle);
        if (opened) break;
        const bool present = key->values.erase(folded(name)) == 1;
        ASSERT_EQ(RegDeleteValue(handle, name.c_str()),
                  present ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        break;
      }
      case 4: {  // delete a key or a tree
        const bool tree = fuzz.chance(2);
        const LONG result = tree ? RegDeleteTree(HKEY_CURRENT_USER, text.c_str())
                                 : RegDeleteKey(HKEY_CURRENT_USER, text.c_str());
        if (path_error) {
          ASSERT_EQ(result, path_error);
        } else if (tree && path.empty()) {
          ASSERT_EQ(result, ERROR_SUCCESS);  // empties the root
          model = Model{};
        } else {
          ASSERT_EQ(result, model.erase(path, tree));
        }
        break;
      }
      case 5: {  // list sub keys and values
        const LONG opened = RegOpenKeyEx(HKEY_CURRENT_USER, text.c_str(), 0, KEY_READ, &handle);
        ASSERT_EQ(opened, open_error ? open_error : key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        if (opened) break;
        std::vector<std::string> names, expected_names;
        char name[300];
        for (DWORD i = 0; RegEnumKey(handle, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
          names.emplace_back(name);
        }
        for (const auto& [folded, child] : key->children) expected_names.push_back(child.name);
        EXPECT_EQ(names, expected_names);
        DWORD values = 0;
        ASSERT_EQ(RegQueryInfoKey(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  &values, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(values, key->values.size());
        break;
      }
    }
    if (handle) RegCloseKey(handle);
  }
  Registry check(StoreLocations::in_directory(directory()));
  EXPECT_EQ(check.stores().user().check_integrity(), ERROR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzTest, ::testing::Values(1u, 2u, 3u, 20261214u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace platform::registry
