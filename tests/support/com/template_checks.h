// What the control template answers a container for any control built on it, checked against
// the values a control gives it: one type description, user type name string 1, the control's
// misc status, user type name and class id, and its property pages in order, handed out as the
// same array on every call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/template/control_template.h"

namespace test_support {

struct TemplateValues {
  platform::com::Guid class_id;
  std::string user_type_name;
  std::uint32_t misc_status = 0;
  std::vector<platform::com::Guid> property_pages;  // in the control's page order
};

inline void expect_template_values(controls::control_template::ControlTemplate& control,
                                   const TemplateValues& expected) {
  EXPECT_EQ(control.GetTypeInfoCountValue(), 1u);
  EXPECT_EQ(control.GetUserTypeNameID(), 1);
  std::uint32_t misc = 0;
  control.GetMiscStatus(&misc);
  EXPECT_EQ(misc, expected.misc_status);
  std::string name;
  control.GetUserTypeName(&name);
  EXPECT_EQ(name, expected.user_type_name);
  platform::com::Guid id;
  control.GetClassID(&id);
  EXPECT_EQ(id, expected.class_id);

  unsigned count = 0, again = 0;
  const platform::com::Guid* pages = control.PropPageIDs(count);
  EXPECT_EQ(control.PropPageIDs(again), pages) << "the same array on every call";
  ASSERT_EQ(count, expected.property_pages.size());
  EXPECT_EQ(again, expected.property_pages.size());
  EXPECT_EQ(std::vector<platform::com::Guid>(pages, pages + count), expected.property_pages);
}

}  // namespace test_support
