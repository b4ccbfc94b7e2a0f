#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/panel_look.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/panel_images.h"
#include "platform/qt/printed_layer.h"
#include "platform/qt/text_layouts.h"

namespace platform::qt {

// A panel's look that paints drew in place more than once, to be given its picture while the
// program waits: the look, its size in pixels and the scale it was drawn at.
struct WantedLook {
  forms::PanelLook look;
  QSize size;
  DesignScale scale;
};

// The look a panel showed when it was last copied from its picture, and that picture: while the
// panel shows the same look and no picture was dropped since, it is copied again without its
// look being hashed and looked up.
struct PanelMemo {
  forms::PanelLook look;
  QSize size;
  double zoom = 0;
  qreal ratio = 0;
  QImage::Format format = QImage::Format_Invalid;
  const QImage* picture = nullptr;
  std::uint64_t* copied = nullptr;  // see PanelImages::image
  std::uint64_t generation = 0;
};

// What a window keeps from one paint of its form to the next, so that a repaint draws only what
// it has not drawn before: the image of the printed text, the laid-out texts and the pictures of
// the panels. One set serves one window.
struct PaintCaches {
  // At most this many looks wait for their pictures; a paint wants no more.
  static constexpr std::size_t kMostWanted = 256;

  PrintedLayer printed;
  TextLayouts texts;
  PanelImages panels;
  // The pixel format and ratio of the window's last paint (a ratio of 0 before the first): what
  // pictures prepared between paints are drawn in.
  QImage::Format window_format = QImage::Format_RGB32;
  qreal window_pixel_ratio = 0;
  // Looks the paints wanted pictures of, the last wanted last.
  std::vector<WantedLook> wanted{};
  // By panel (compared by look, never followed): forgotten all at once past kMostMemos.
  std::unordered_map<const forms::Control*, PanelMemo> memos{};
  static constexpr std::size_t kMostMemos = 4096;

  bool painted_once() const { return window_pixel_ratio > 0; }
};

}  // namespace platform::qt
