#include "platform/qt/printed_layer.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "platform/qt/design_scale.h"
#include "platform/qt/qt_style.h"

namespace platform::qt {

namespace {

// A text's top-left corner is its place in twips; it is drawn on its baseline. Returns the pixels
// it may have touched: its glyphs' ink, widened for the smoothing of their edges.
QRect draw_printed_text(QPainter& painter, const forms::PrintedText& printed,
                        const DesignScale& scale) {
  const QFont font = to_qfont(printed.font, scale);
  painter.setFont(font);
  painter.setPen(to_qcolor(printed.color));
  const QFontMetrics metrics(font);
  const QPoint baseline(scale.to_pixels(printed.x), scale.to_pixels(printed.y) + metrics.ascent());
  const QString text = QString::fromUtf8(printed.text.c_str());
  painter.drawText(baseline, text);
  const int margin = 2 + font.pixelSize() / 8;
  return metrics.boundingRect(text).translated(baseline).adjusted(-margin, -margin, margin, margin);
}

}  // namespace

void PrintedLayer::draw(QPainter& painter, const QRect& part) const {
  // At a fractional pixel ratio the part's edges fall inside device pixels. A fill rounds each
  // edge to the nearest whole device pixel; an image drawn from a source rectangle with
  // fractional edges lands otherwise, a pixel off where a paint of a larger part (the whole
  // window) does not. So the image is drawn one to one on the whole device pixels the fill took.
  const qreal ratio = basis_.pixel_ratio;
  const auto device = [ratio](int logical) { return qRound(logical * ratio); };
  const QRect pixels(QPoint(device(part.left()), device(part.top())),
                     QPoint(device(part.right() + 1) - 1, device(part.bottom() + 1) - 1));
  painter.drawImage(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio),
                    image_, QRectF(pixels));
}

const QImage& PrintedLayer::refresh(const forms::Form& form, QSize client, qreal pixel_ratio) {
  texts_drawn_last_ = 0;
  started_afresh_last_ = false;
  if (client.isEmpty()) {
    image_ = QImage();
    basis_ = Basis{};
    started_ = false;
    texts_in_image_ = 0;
    printed_area_ = QRect();
    return image_;
  }
  const Basis basis = basis_of(form, client, pixel_ratio);
  // A list shorter than what was drawn cannot come without a clear; start afresh all the same.
  if (!started_ || basis != basis_ || form.printed().size() < texts_in_image_) {
    start_afresh(basis);
  }
  draw_new_texts(form);
  return image_;
}

PrintedLayer::Basis PrintedLayer::basis_of(const forms::Form& form, QSize client,
                                           qreal pixel_ratio) {
  return Basis{client,
               pixel_ratio,
               form.design_width(),
               form.design_height(),
               form.back_color(),
               form.printed_generation()};
}

void PrintedLayer::start_afresh(const Basis& basis) {
  basis_ = basis;
  started_ = true;
  // An image of the right size is kept for the texts to come; another waits for the first text.
  if (!image_.isNull() && image_.size() == pixels_of(basis)) {
    image_.setDevicePixelRatio(basis.pixel_ratio);
    image_.fill(to_qcolor(basis.back_color));
  } else {
    image_ = QImage();
  }
  texts_in_image_ = 0;
  printed_area_ = QRect();
  started_afresh_last_ = true;
}

QSize PrintedLayer::pixels_of(const Basis& basis) {
  return QSize(static_cast<int>(std::ceil(basis.client.width() * basis.pixel_ratio)),
               static_cast<int>(std::ceil(basis.client.height() * basis.pixel_ratio)));
}

void PrintedLayer::draw_new_texts(const forms::Form& form) {
  const auto& printed = form.printed();
  if (texts_in_image_ == printed.size()) return;
  if (image_.isNull()) {
    image_ = QImage(pixels_of(basis_), QImage::Format_RGB32);
    image_.setDevicePixelRatio(basis_.pixel_ratio);
    image_.fill(to_qcolor(basis_.back_color));
  }
  const DesignScale scale(basis_.design_width, basis_.design_height, basis_.client.width(),
                          basis_.client.height());
  QPainter painter(&image_);
  for (std::size_t i = texts_in_image_; i < printed.size(); ++i) {
    printed_area_ |= draw_printed_text(painter, printed[i], scale);
  }
  texts_drawn_last_ = printed.size() - texts_in_image_;
  texts_in_image_ = printed.size();
  printed_area_ &= QRect(QPoint(0, 0), basis_.client);
}

}  // namespace platform::qt
