// CHivelorPropPage, the "General" page: RootKey in a drop-down list, SubKey and Item in edit
// boxes, and the value in one of three modes (String, Boolean, Word) chosen by radio buttons;
// the other two value items are set back to their empty values and disabled.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/property_page.h"

namespace controls::hivelor {

// Dialog 100's item ids.
namespace page_item {
inline constexpr int SubKey = 202;
inline constexpr int Item = 203;
inline constexpr int RootKey = 204;
inline constexpr int StringMode = 210;
inline constexpr int BooleanMode = 211;
inline constexpr int WordMode = 212;
inline constexpr int String = 213;
inline constexpr int Word = 214;
inline constexpr int Boolean = 215;
}  // namespace page_item

inline constexpr int kPageDialog = 100;
inline constexpr int kPageCaptionString = 100;

class CHivelorPropPage : public platform::com::PropertyPage {
 public:
  // A new page holding one reference.
  static CHivelorPropPage* create();

  // Mode handlers, also run by clicks on their radio buttons.
  void OnStringMode();
  void OnBooleanMode();
  void OnWordMode();
  void OnBooleanCheck();

 protected:
  CHivelorPropPage();
  ~CHivelorPropPage() override;

  void DoDataExchange(platform::com::DataExchange& dx) override;
  bool OnInitDialog() override;

 private:
  platform::com::DialogItem word_radio_;
  platform::com::DialogItem string_radio_;
  platform::com::DialogItem boolean_radio_;
  platform::com::DialogItem word_box_;
  platform::com::DialogItem string_box_;
  platform::com::DialogItem boolean_check_;
  std::string item_;
  std::string sub_key_;
  std::int32_t root_key_ = -1;
  bool boolean_ = false;
  std::string string_;
  std::int32_t word_ = 0;
};

}  // namespace controls::hivelor
