#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <cstdint>

#include "platform/forms/color.h"
#include "platform/forms/form.h"

namespace platform::qt {

// A window's image of the text printed on its form: the form's back colour with every printed
// text drawn on it at the window's scale, the way the form's print surface keeps it. Each
// refresh draws only the texts printed since the one before, so a repaint costs the same however
// much was printed. The image starts afresh when the client size, the pixel ratio, the design
// size or the back colour changed, or when the form's printed text was cleared. The image is made
// when the first text is drawn: a form that prints nothing (the menu, a board in play) keeps none,
// where a whole window's image took several megabytes. One layer serves one form (a window's
// canvas keeps its own).
class PrintedLayer {
 public:
  // Brings the image in line with the form for a client area of `client` logical pixels and
  // returns it (a null image for an empty client area, or while nothing was printed).
  const QImage& refresh(const forms::Form& form, QSize client, qreal pixel_ratio = 1.0);

  const QImage& image() const { return image_; }
  // Draws the image's part under `part` (logical pixels, inside the image) with `painter`, on the
  // device pixels that a fill of `part` by the same painter covers.
  void draw(QPainter& painter, const QRect& part) const;
  // Where the image holds printed text, in logical pixels; elsewhere it is the back colour.
  const QRect& printed_area() const { return printed_area_; }
  // How many printed texts the last refresh drew, and whether it started the image afresh.
  std::size_t texts_drawn_last() const { return texts_drawn_last_; }
  bool started_afresh_last() const { return started_afresh_last_; }

 private:
  // What the image was drawn for; any difference but new printed text starts it afresh.
  struct Basis {
    QSize client;
    qreal pixel_ratio = 0;
    int design_width = 0;
    int design_height = 0;
    forms::Color back_color = 0;
    std::uint64_t printed_generation = 0;

    friend bool operator==(const Basis&, const Basis&) = default;
  };

  static Basis basis_of(const forms::Form& form, QSize client, qreal pixel_ratio);
  // The image's size in device pixels.
  static QSize pixels_of(const Basis& basis);
  void start_afresh(const Basis& basis);
  void draw_new_texts(const forms::Form& form);

  QImage image_;
  Basis basis_;
  bool started_ = false;  // whether `basis_` holds what the image is drawn for
  // How many of the form's printed texts the image holds.
  std::size_t texts_in_image_ = 0;
  QRect printed_area_;
  std::size_t texts_drawn_last_ = 0;
  bool started_afresh_last_ = false;
};

}  // namespace platform::qt
