// Member names and the Boolean words "true" and "false" match ignoring the case of the ASCII
// letters A-Z and of nothing else, whatever locale the process runs under: a toolkit sets the
// locale from the environment once it starts, and under a Turkish locale the C library's tolower
// leaves 'I' as it is, which made "item" miss the member "Item".
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com/dispatch_table.h"
#include "platform/com/variant.h"

namespace platform::com {
namespace {

// A Turkish locale built once for this run from the system's locale sources, in a temporary
// directory found through LOCPATH; empty with `why` set where the sources or localedef are
// missing.
class TurkishLocale {
 public:
  static TurkishLocale& get() {
    static TurkishLocale locale;
    return locale;
  }
  ~TurkishLocale() {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  const std::string& directory() const { return directory_; }
  const std::string& why() const { return why_; }

 private:
  TurkishLocale() {
    if (!std::filesystem::exists("/usr/share/i18n/locales/tr_TR")) {
      why_ = "no locale sources (/usr/share/i18n/locales/tr_TR; the locales package)";
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tr-locale-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      why_ = "no temporary directory for the locale";
      return;
    }
    directory_ = pattern;
    // localedef answers 1 for mere warnings; whether the locale loads is what counts.
    const std::string command =
        "localedef -i tr_TR -f UTF-8 '" + directory_ + "/tr_TR.UTF-8' > /dev/null 2>&1";
    if (std::system(command.c_str()) == -1 ||
        !std::filesystem::exists(directory_ + "/tr_TR.UTF-8/LC_CTYPE")) {
      why_ = "localedef could not build tr_TR.UTF-8";
    }
  }

  std::string directory_;
  std::string why_;
};

// The process runs under `name` (found in `path` when given) until the scope ends.
class LocaleScope {
 public:
  LocaleScope(const std::string& name, const std::string& path) {
    if (!path.empty()) setenv("LOCPATH", path.c_str(), 1);
    set_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
  }
  ~LocaleScope() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
  bool set() const { return set_; }

 private:
  bool set_ = false;
};

char fold_ascii(unsigned char c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// Every pair of bytes, the names of a dispatch table and the Boolean words, under the current
// locale.
void expect_ascii_case_folding_alone(const std::string& locale) {
  int mismatches = 0;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string x(1, static_cast<char>(a));
      const std::string y(1, static_cast<char>(b));
      const bool expected =
          fold_ascii(static_cast<unsigned char>(a)) == fold_ascii(static_cast<unsigned char>(b));
      if (names_match(x, y) != expected && ++mismatches <= 3) {
        ADD_FAILURE() << locale << ": bytes " << a << " and " << b << " should "
                      << (expected ? "" : "not ") << "match";
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << locale;

  DispatchTable table;
  for (const char* name : {"Item", "SubKey", "HivelorDataType"}) {
    table.add(function_property(
        1, name, VariantType::text, [] { return Variant(); }, nullptr));
  }
  struct Case {
    const char* asked;
    const char* found;  // nullptr: no member
  } cases[] = {
      {"item", "Item"},
      {"ITEM", "Item"},
      {"iTEM", "Item"},
      {"subkey", "SubKey"},
      {"HIVELORDATATYPE", "HivelorDataType"},
      {"\xC4\xB0tem", nullptr},  // capital I with a dot above, in UTF-8
      {"\xC4\xB1tem", nullptr},  // dotless small i
      {"\xDDtem", nullptr},      // the same letter as a single byte of the Turkish code page
  };
  for (const Case& c : cases) {
    const DispatchMember* member = table.find(c.asked);
    if (c.found) {
      ASSERT_NE(member, nullptr) << locale << ": " << c.asked;
      EXPECT_EQ(member->name, c.found) << locale;
    } else {
      EXPECT_EQ(member, nullptr) << locale << ": " << c.asked;
    }
  }

  for (const char* word : {"TRUE", "True", "tRuE", "FALSE", "False", "fALSE"}) {
    bool value = false;
    EXPECT_EQ(to_boolean(Variant(word), &value), S_OK) << locale << ": " << word;
    EXPECT_EQ(value, word[0] == 't' || word[0] == 'T') << locale << ": " << word;
  }
  bool value = false;
  EXPECT_EQ(to_boolean(Variant("TRU\xC3\x89"), &value), DISP_E_TYPEMISMATCH) << locale;
}

TEST(NameFolding, NamesAndBooleanWordsFoldAsciiLettersAloneUnderAnyLocale) {
  for (const char* name : {"C", "C.UTF-8"}) {
    LocaleScope scope(name, "");
    if (scope.set()) expect_ascii_case_folding_alone(name);
  }
  const TurkishLocale& turkish = TurkishLocale::get();
  if (turkish.directory().empty() || !turkish.why().empty()) {
    GTEST_SKIP() << "no Turkish locale to run under: " << turkish.why();
  }
  LocaleScope scope("tr_TR.UTF-8", turkish.directory());
  ASSERT_TRUE(scope.set()) << "the built tr_TR.UTF-8 does not load";
  expect_ascii_case_folding_alone("tr_TR.UTF-8");
}

}  // namespace
}  // namespace platform::com
