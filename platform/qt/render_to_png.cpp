/*
 * Paints a form into an off-screen image through paint_form, and can save that image as a PNG
 * file.
 */
#include "platform/qt/render_to_png.h"

#include <QPainter>

#include "platform/qt/form_painter.h"

namespace platform::qt {

QImage render_form(const forms::Form& form, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  paint_form(painter, form, image.size());
  painter.end();
  return image;
}

bool render_to_png(const forms::Form& form, const std::string& path, int width, int height) {
  // A zero or negative size makes no image and so writes no file.
  if (width <= 0 || height <= 0) return false;
  return render_form(form, width, height).save(QString::fromStdString(path), "PNG");
}

}  // namespace platform::qt
