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
  platform::com::DialogItem m_wordRadio;
  platform::com::DialogItem m_stringRadio;
  platform::com::DialogItem m_booleanRadio;
  platform::com::DialogItem m_wordBox;
  platform::com::DialogItem m_stringBox;
  platform::com::DialogItem m_booleanCheck;
  std::string m_item;
  std::string m_subKey;
  std::int32_t m_rootKey = -1;
  bool m_boolean = false;
  std::string m_string;
  std::int32_t m_word = 0;
};

}  // namespace controls::hivelor
