// A container's site for a control's dialogs in tests: it records the modal dialog it is asked
// to run (its caption, its items' captions, the picture of its first item when that is an icon)
// and closes it with OK, and counts the property frames it is asked to show.
#pragma once

#include <string>
#include <vector>

#include "platform/com/com_control.h"

namespace test_support {

class DialogSite final : public platform::com::IControlSite {
 public:
  std::string shown;               // the caption of the last modal dialog
  std::vector<std::string> texts;  // its items' captions, in order
  platform::com::Size icon_size;   // of the picture its icon item carries
  int frames = 0;

  platform::com::HRESULT QueryInterface(const platform::com::Guid&,
                                        void** object) noexcept override {
    *object = this;
    return platform::com::S_OK;
  }
  std::uint32_t AddRef() noexcept override { return 2; }
  std::uint32_t Release() noexcept override { return 1; }
  platform::com::HRESULT ShowPropertyFrame() noexcept override {
    ++frames;
    return platform::com::S_OK;
  }
  platform::com::HRESULT RunModalDialog(platform::com::DialogModel& dialog,
                                        int* result) noexcept override {
    shown = dialog.layout().caption;
    texts.clear();
    for (const platform::com::DialogItemTemplate& item : dialog.layout().items) {
      texts.push_back(item.caption);
    }
    const auto& items = dialog.layout().items;
    if (!items.empty() && items.front().kind == platform::com::DialogItemKind::icon &&
        items.front().picture) {
      icon_size = platform::com::Size{items.front().picture->width, items.front().picture->height};
    }
    dialog.user_click(platform::com::IDOK);
    *result = *dialog.result();
    return platform::com::S_OK;
  }
};

}  // namespace test_support
