/*
 * Checks how model values become Qt ones: model colours hold red in the low byte and blue in the
 * high byte, known program font names map to metric-compatible faces even in lower case while
 * other faces pass through, and a font keeps bold and italic while its size is scaled to pixels.
 */
#include <gtest/gtest.h>

#include "platform/qt/qt_style.h"

namespace platform::qt {
namespace {

TEST(StyleTest, ModelColoursHaveBlueInTheHighByte) {
  EXPECT_EQ(to_qcolor(0x0080FF80), QColor(0x80, 0xFF, 0x80));
  EXPECT_EQ(to_qcolor(0x00FF0000), QColor(0, 0, 0xFF));
  EXPECT_EQ(to_qcolor(0x000080FF), QColor(0xFF, 0x80, 0));
}

TEST(StyleTest, TheButtonTextColourIsBlack) {
  EXPECT_EQ(to_qcolor(forms::kButtonTextColor), QColor(0, 0, 0));
}

TEST(StyleTest, ProgramFontsMapToMetricCompatibleFaces) {
  EXPECT_EQ(face_for("Arial"), "Liberation Sans");
  EXPECT_EQ(face_for("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(face_for("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(face_for("times new roman"), "Liberation Serif");
  EXPECT_EQ(face_for("DejaVu Sans"), "DejaVu Sans");
}

TEST(StyleTest, FontsKeepBoldItalicAndScaleTheirSize) {
  const DesignScale scale(12180, 8520, 1624, 1136);
  const QFont font = to_qfont(forms::Font{"Arial", 27, true, true}, scale);
  EXPECT_EQ(font.family(), "Liberation Sans");
  EXPECT_EQ(font.pixelSize(), 72);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
}

}  // namespace
}  // namespace platform::qt
