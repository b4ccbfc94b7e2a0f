#include "platform/qt/qt_style.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace platform::qt {

namespace {

// The classic desktop's system colours, by system colour index (&H80000000 + index).
constexpr std::array<std::pair<std::uint32_t, forms::Color>, 8> kSystemColors{{
    {0x05, forms::rgb(0xFF, 0xFF, 0xFF)},  // window background
    {0x08, forms::rgb(0x00, 0x00, 0x00)},  // window text
    {0x0F, forms::rgb(0xC0, 0xC0, 0xC0)},  // button face
    {0x10, forms::rgb(0x80, 0x80, 0x80)},  // button shadow
    {0x11, forms::rgb(0x80, 0x80, 0x80)},  // grey text
    {0x12, forms::rgb(0x00, 0x00, 0x00)},  // button text
    {0x14, forms::rgb(0xFF, 0xFF, 0xFF)},  // button highlight
    {0x0D, forms::rgb(0x00, 0x00, 0x80)},  // highlight
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kFaces{{
    {"arial", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
}};

std::string lowered(const std::string& text) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

QColor to_qcolor(forms::Color color) {
  if (forms::is_system_color(color)) {
    const std::uint32_t index = color & 0xFFFFFF;
    const auto found = std::find_if(kSystemColors.begin(), kSystemColors.end(),
                                    [&](const auto& entry) { return entry.first == index; });
    color = found != kSystemColors.end() ? found->second : forms::rgb(0, 0, 0);
  }
  return QColor(forms::red_of(color), forms::green_of(color), forms::blue_of(color));
}

QString face_for(const std::string& font_name) {
  const std::string key = lowered(font_name);
  for (const auto& [name, face] : kFaces) {
    if (key == name) return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  }
  return QString::fromStdString(font_name);
}

QFont to_qfont(const forms::Font& font, const DesignScale& scale) {
  QFont qfont(face_for(font.name));
  qfont.setPixelSize(scale.font_pixels(font.size));
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  // Grey antialiasing on every desktop, as text drawn into an image always gets: the printed text
  // and the pictures of the panels are drawn into images, and the controls drawn in place look
  // the same beside them.
  qfont.setStyleStrategy(QFont::NoSubpixelAntialias);
  return qfont;
}

}  // namespace platform::qt
