// A control's saved properties held against a saved file checked in beside its tests: the save
// must give the file byte for byte (names, order, defaults, the version), and the file must load
// back into a fresh control. On a mismatch the text the control saved is written next to the test
// program as <file>.actual, to compare with or to take over once a change of format is meant.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/com/com_control.h"
#include "platform/com/property_bag_file.h"

namespace test_support {

inline std::string read_text_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot open " << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string saved_text(platform::com::ComControl& control) {
  auto bag = platform::com::MemoryPropertyBag::create();
  EXPECT_EQ(control.Save(bag.get(), true), platform::com::S_OK);
  return platform::com::serialize_property_bag(bag->data());
}

// The control's save against the file `directory/name`, byte for byte.
inline void expect_saves_as(platform::com::ComControl& control, const std::string& directory,
                            const std::string& name) {
  const std::string actual = saved_text(control);
  const std::string expected = read_text_file(directory + "/" + name);
  if (actual == expected) return;
  std::ofstream(name + ".actual", std::ios::binary) << actual;
  ADD_FAILURE() << "the save differs from " << name << "; it is in " << name << ".actual";
}

// The bag the file `directory/name` holds, loaded into the control.
inline platform::com::PropertyBagData load_file(platform::com::ComControl& control,
                                                const std::string& directory,
                                                const std::string& name) {
  platform::com::PropertyBagParse parsed =
      platform::com::parse_property_bag(read_text_file(directory + "/" + name));
  EXPECT_TRUE(parsed.ok) << parsed.error;
  auto bag = platform::com::MemoryPropertyBag::create(parsed.data);
  EXPECT_EQ(control.Load(bag.get()), platform::com::S_OK);
  return parsed.data;
}

}  // namespace test_support
