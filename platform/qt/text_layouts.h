#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/forms/font.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/keyed_by_view.h"
#include "platform/qt/text_key.h"

namespace platform::qt {

// One text laid out in one font at one scale: its glyphs shaped and placed, ready to be drawn in
// any colour. `size` is the block's size as a caption is centred by it: the lines' heights with
// the leading between them, the widest line's width (or the wrapping width).
struct TextLayout {
  QFont font;
  QStaticText text;
  QSizeF size;
  // Where its lines lie, from the point it is drawn at: a wrapped line wider than the wrapping
  // width is centred on it, so it reaches out on both sides.
  QRectF box;
  // The font's line height in whole pixels (a frame's caption sits on its border by it).
  int line_height = 0;
  // Whether the text is one line (`ink_rows` tells where its glyphs reach).
  bool one_line = false;
  // For a text of one line, the rows its glyphs' outlines reach from the point it is drawn at
  // (the top of the highest glyph, the bottom of the lowest): measured the first time asked.
  mutable std::optional<std::pair<qreal, qreal>> ink;
};

// The rows a one-line text's glyphs reach from the point it is drawn at: top and bottom.
std::pair<qreal, qreal> ink_rows(const TextLayout& layout);

// A window's laid-out texts, kept from one paint to the next: a caption, a text box's text or a
// list entry is laid out the first time it is drawn and then only drawn, until its text, its font
// or the scale (the font's pixel size, the wrapping width) changes; a changed text is a new key
// and is laid out anew, so nothing stale is ever drawn. Texts that stop being drawn are dropped
// once the cache is full. One cache serves one window (a canvas keeps its own).
class TextLayouts {
 public:
  // Past this many layouts the ones the last paint did not draw are dropped.
  static constexpr std::size_t kMostLayouts = 4096;

  // Marks the start of a paint (the layouts it draws are the ones kept when the cache is full).
  void begin_paint();

  // The text laid out in the font at the scale, broken into lines of at most `wrap_width` pixels
  // at word boundaries and each line centred on that width, or one line for kOneLine.
  const TextLayout& layout(const std::string& text, const forms::Font& font,
                           const DesignScale& scale, int wrap_width = kOneLine);

  std::size_t size() const { return layouts_.size(); }
  // How many texts were laid out since this cache was made.
  std::uint64_t layouts_made() const { return layouts_made_; }

 private:
  struct Entry {
    TextLayout layout;
    std::uint64_t last_paint = 0;
  };

  static TextLayout lay_out(const TextKeyView& key, const QFont& font);
  // The font of a text: made once for each face, size and style, so that its font engine is
  // looked up once rather than for every new text.
  const QFont& font_of(const TextKeyView& key, const forms::Font& font, const DesignScale& scale);

  KeyedByView<TextKey, Entry> layouts_;
  // By face, pixel size, bold and italic.
  std::map<std::tuple<std::string, int, bool, bool>, QFont, std::less<>> fonts_;
  std::uint64_t paint_ = 0;
  std::uint64_t layouts_made_ = 0;
};

}  // namespace platform::qt
