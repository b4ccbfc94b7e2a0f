#include "platform/qt/text_layouts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextOption>
#include <QTransform>
#include <algorithm>
#include <functional>

#include "platform/qt/qt_style.h"

namespace platform::qt {

namespace {

std::size_t mixed(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t TextLayouts::KeyHash::operator()(const KeyView& key) const {
  std::size_t seed = std::hash<std::string_view>{}(key.text);
  seed = mixed(seed, std::hash<std::string_view>{}(key.font_name));
  seed = mixed(seed, static_cast<std::size_t>(key.pixel_size));
  seed = mixed(seed, static_cast<std::size_t>(key.wrap_width));
  return mixed(seed, static_cast<std::size_t>(key.bold) * 2 + static_cast<std::size_t>(key.italic));
}

void TextLayouts::begin_paint() {
  if (layouts_.size() > kMostLayouts) {
    std::erase_if(layouts_,
                  [this](const auto& entry) { return entry.second.last_paint != paint_; });
  }
  ++paint_;
}

const TextLayout& TextLayouts::layout(const std::string& text, const forms::Font& font,
                                      const DesignScale& scale, int wrap_width) {
  const int pixel_size = scale.font_pixels(font.size);
  const KeyView key{text, font.name, pixel_size, font.bold, font.italic, wrap_width};
  auto found = layouts_.find(key);
  if (found == layouts_.end()) {
    Key kept{text, font.name, pixel_size, font.bold, font.italic, wrap_width};
    found = layouts_.emplace(std::move(kept), Entry{lay_out(key, to_qfont(font, scale))}).first;
    ++layouts_made_;
  }
  found->second.last_paint = paint_;
  return found->second.layout;
}

TextLayout TextLayouts::lay_out(const KeyView& key, const QFont& font) {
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
