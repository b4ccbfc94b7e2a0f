#pragma once

#include "platform/qt/panel_images.h"
#include "platform/qt/printed_layer.h"
#include "platform/qt/text_layouts.h"

namespace platform::qt {

// What a window keeps from one paint of its form to the next, so that a repaint draws only what
// it has not drawn before: the image of the printed text, the laid-out texts and the pictures of
// the panels. One set serves one window.
struct PaintCaches {
  PrintedLayer printed;
  TextLayouts texts;
  PanelImages panels;
};

}  // namespace platform::qt
