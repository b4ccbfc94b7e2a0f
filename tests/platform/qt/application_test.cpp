// The application object sets our defaults for the toolkit's environment only where the user has
// not set the variable: the toolkit's own event dispatcher unless QT_NO_GLIB says otherwise. Each
// case makes an application object of its own, one after the other, as a process may.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "platform/qt/application.h"

namespace platform::qt {
namespace {

struct Case {
  const char* name;
  std::optional<std::string> users_value;
  std::string value_seen;
  bool glib_loop;

  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class ApplicationDefaultsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ApplicationDefaultsTest, TheUsersValueWinsAndOursFillsTheGap) {
  const Case& given = GetParam();
  if (given.users_value) {
    setenv("QT_NO_GLIB", given.users_value->c_str(), 1);
  } else {
    unsetenv("QT_NO_GLIB");
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "application_test";
  char* argv[] = {name, nullptr};
  const Application application(argc, argv, "application_test");
  const char* seen = std::getenv("QT_NO_GLIB");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(std::string(seen), given.value_seen);
  const std::string dispatcher = QAbstractEventDispatcher::instance()->metaObject()->className();
  EXPECT_EQ(dispatcher.find("Glib") != std::string::npos, given.glib_loop) << dispatcher;
}

// The toolkit takes any value but an empty one as set, "0" too.
INSTANTIATE_TEST_SUITE_P(Environments, ApplicationDefaultsTest,
                         ::testing::Values(Case{"Unset", std::nullopt, "1", false},
                                           Case{"UserSaysZero", "0", "0", false},
                                           Case{"UserSaysEmpty", "", "", true},
                                           Case{"UserSaysOne", "1", "1", false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace platform::qt
