// A property page opened on one control as a container's property frame opens it, for tests: the
// control as the page's only object, the page activated, its dialog handed back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/com/property_page.h"

namespace test_support {

inline void open_page(platform::com::IPropertyPage& page, platform::com::IDispatch& control,
                      platform::com::DialogModel** dialog) {
  platform::com::IDispatch* objects[] = {&control};
  ASSERT_EQ(page.SetObjects(objects), platform::com::S_OK);
  std::string message;
  ASSERT_EQ(page.Activate(&message), platform::com::S_OK) << message;
  ASSERT_EQ(page.GetDialog(dialog), platform::com::S_OK);
}

}  // namespace test_support
