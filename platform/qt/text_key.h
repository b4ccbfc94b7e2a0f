#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/forms/font.h"
#include "platform/qt/design_scale.h"

namespace platform::qt {

// The wrapping width of a text that is not wrapped: one line however long.
inline constexpr int kOneLine = -1;

// What a laid-out text depends on: the text, the font's face, pixel size and style, and the width
// it is wrapped at (kOneLine for none). A view for lookups, so that asking copies nothing.
struct TextKeyView {
  std::string_view text;
  std::string_view font_name;
  int pixel_size = 0;
  bool bold = false;
  bool italic = false;
  int wrap_width = kOneLine;

  friend bool operator==(const TextKeyView&, const TextKeyView&) = default;
};

std::size_t hash_of(const TextKeyView& key);

// The key of a text in a font at a scale.
TextKeyView text_key(const std::string& text, const forms::Font& font, const DesignScale& scale,
                     int wrap_width);

// The same, owning its strings, as a cache keeps it.
struct TextKey {
  explicit TextKey(const TextKeyView& key)
      : text(key.text),
        font_name(key.font_name),
        pixel_size(key.pixel_size),
        bold(key.bold),
        italic(key.italic),
        wrap_width(key.wrap_width) {}

  std::string text;
  std::string font_name;
  int pixel_size = 0;
  bool bold = false;
  bool italic = false;
  int wrap_width = kOneLine;

  TextKeyView view() const { return {text, font_name, pixel_size, bold, italic, wrap_width}; }
};

}  // namespace platform::qt
