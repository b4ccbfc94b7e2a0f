#pragma once

#include <string>

#include "platform/forms/color.h"
#include "platform/forms/font.h"

namespace platform::forms {

// How a bevel edge of a 3-D panel looks.
enum class Bevel { none, inset, raised };

// What a panel shows: a caption in a font and a text colour, centred on a back colour inside a
// bevel, and grey and embossed when not enabled. Every control keeps its caption, font, colours
// and enabled state as one (only a 3-D panel shows the bevel).
struct PanelLook {
  std::string caption;
  Font font;
  Color back_color = rgb(0xC0, 0xC0, 0xC0);
  Color fore_color = kButtonTextColor;
  Bevel bevel = Bevel::raised;
  bool enabled = true;

  friend bool operator==(const PanelLook&, const PanelLook&) = default;
};

// A look whose caption and font stay where they are kept (a control's own, say): what a panel
// shows now, compared and looked up without copying them.
struct PanelLookView {
  const std::string& caption;
  const Font& font;
  Color back_color;
  Color fore_color;
  Bevel bevel;
  bool enabled;

  // A look converts to its view, so that a kept look compares with one shown.
  PanelLookView(const PanelLook& look) : PanelLookView(look, look.enabled) {}
  PanelLookView(const PanelLook& look, bool enabled)
      : caption(look.caption),
        font(look.font),
        back_color(look.back_color),
        fore_color(look.fore_color),
        bevel(look.bevel),
        enabled(enabled) {}

  PanelLook owned() const { return {caption, font, back_color, fore_color, bevel, enabled}; }

  // The colours, bevel and state first: most looks that differ differ there, and comparing them
  // costs less than comparing texts.
  friend bool operator==(const PanelLookView& a, const PanelLookView& b) {
    return a.back_color == b.back_color && a.fore_color == b.fore_color && a.bevel == b.bevel &&
           a.enabled == b.enabled && a.caption == b.caption && a.font == b.font;
  }
};

}  // namespace platform::forms
