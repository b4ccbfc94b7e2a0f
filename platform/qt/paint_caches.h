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
  // The pixel format and ratio of the window's last paint (a ratio of 0 before the first): what
  // pictures prepared between paints are drawn in.
  QImage::Format window_format = QImage::Format_RGB32;
  qreal window_pixel_ratio = 0;

  bool painted_once() const { return window_pixel_ratio > 0; }
};

}  // namespace platform::qt
