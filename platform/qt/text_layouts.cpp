#include "platform/qt/text_layouts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextOption>
#include <QTransform>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_style.h"

namespace platform::qt {

void TextLayouts::begin_paint() {
  if (layouts_.size() > kMostLayouts) {
    std::erase_if(layouts_,
                  [this](const auto& entry) { return entry.second.last_paint != paint_; });
    fonts_.clear();  // the layouts kept hold their own
  }
  ++paint_;
}

const TextLayout& TextLayouts::layout(const std::string& text, const forms::Font& font,
                                      const DesignScale& scale, int wrap_width) {
  const TextKeyView key = text_key(text, font, scale, wrap_width);
  auto found = layouts_.find(key);
  if (found == layouts_.end()) {
    found = layouts_.emplace(TextKey(key), Entry{lay_out(key, font_of(key, font, scale))}).first;
    ++layouts_made_;
  }
  found->second.last_paint = paint_;
  return found->second.layout;
}

const QFont& TextLayouts::font_of(const TextKeyView& key, const forms::Font& font,
                                  const DesignScale& scale) {
  // Looked up by an owned key, not by views: not every standard library compares a tuple of
  // strings with a tuple of views, and this runs only when a text is laid out the first time.
  std::tuple<std::string, int, bool, bool> style{std::string(key.font_name), key.pixel_size,
                                                 key.bold, key.italic};
  auto found = fonts_.find(style);
  if (found == fonts_.end()) found = fonts_.emplace(std::move(style), to_qfont(font, scale)).first;
  return found->second;
}

std::pair<qreal, qreal> ink_rows(const TextLayout& layout) {
  if (!layout.ink) {
    // One line has its baseline the font's ascent below the block's top.
    const QFontMetricsF metrics(layout.font);
    const QRectF glyphs = metrics.tightBoundingRect(layout.text.text());
    layout.ink.emplace(metrics.ascent() + glyphs.top(), metrics.ascent() + glyphs.bottom());
  }
  return *layout.ink;
}

TextLayout TextLayouts::lay_out(const TextKeyView& key, const QFont& font) {
  TextLayout made;
  made.font = font;
  made.text.setText(QString::fromUtf8(key.text.data(), static_cast<qsizetype>(key.text.size())));
  made.text.setTextFormat(Qt::PlainText);
  QTextOption option;
  if (key.wrap_width == kOneLine) {
    // As a one-line text is drawn in a box: spaces at its end count towards its width.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setWrapMode(QTextOption::NoWrap);
  } else {
    made.text.setTextWidth(key.wrap_width);
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
  }
  made.text.setTextOption(option);
  made.text.prepare(QTransform(), font);
  made.size = made.text.size();
  // The laid-out block counts the leading under its last line too; a text is centred without it.
  const qreal leading = QFontMetricsF(font).leading();
  if (leading > 0) made.size.setHeight(std::max<qreal>(0, made.size.height() - leading));
  made.line_height = QFontMetrics(font).height();
  made.one_line = made.size.height() < 1.5 * QFontMetricsF(font).lineSpacing();
  if (key.wrap_width == kOneLine) {
    made.box = QRectF(QPointF(0, 0), made.size);
  } else {
    // The lines as wide as they are, each centred on the wrapping width.
    const QRectF lines = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, key.wrap_width, 1e6), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
        made.text.text());
    made.box = QRectF(lines.left(), 0, lines.width(), made.size.height());
  }
  return made;
}

}  // namespace platform::qt
