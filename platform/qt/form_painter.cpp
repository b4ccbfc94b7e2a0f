#include "platform/qt/form_painter.h"

#include <QPaintEngine>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/forms/list_box.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/text_box.h"
#include "platform/qt/list_geometry.h"
#include "platform/qt/qt_style.h"

namespace platform::qt {

namespace {

const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kGreyText(0x80, 0x80, 0x80);
const QColor kSelection(0x00, 0x00, 0x80);
const QColor kButtonFace(0xC0, 0xC0, 0xC0);

QRect to_qrect(const PixelRect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

// One paint of a form: what the painting of every control needs.
struct Pass {
  QPainter& painter;
  const DesignScale& scale;
  TextLayouts& texts;
  PanelImages& panels;
  std::vector<WantedLook>& wanted;
  std::unordered_map<const forms::Control*, PanelMemo>* memos;  // null: none kept
  QRect dirty;
};

// Where a control may draw: its rectangle, within those of the containers around it. `clipped`
// says that the painter is clipped to it (the control sticks out of a container), so nothing
// drawn can leave it; otherwise fills and edges stay inside by construction, and only a text that
// might not fit clips itself.
struct Room {
  QRect rect;
  bool clipped = false;
};

// Draws `width` pixels of edge: light on top and left, dark on bottom and right (or swapped).
// Each ring of the edge lies inside the one before, and in each the dark sides are drawn over the
// light ones at the two corners where they meet; the rings do not overlap, so all light sides go
// first, then all dark ones, in one call each.
void draw_edge(QPainter& painter, QRect rect, int width, bool raised) {
  constexpr int kMostRings = 16;
  std::array<QRect, 2 * kMostRings> top_left;
  std::array<QRect, 2 * kMostRings> bottom_right;
  int sides = 0;
  for (int i = 0; i < std::min(width, kMostRings) && rect.width() > 1 && rect.height() > 1; ++i) {
    top_left[sides] = QRect(rect.left(), rect.top(), rect.width(), 1);
    bottom_right[sides++] = QRect(rect.left(), rect.bottom(), rect.width(), 1);
    top_left[sides] = QRect(rect.left(), rect.top(), 1, rect.height());
    bottom_right[sides++] = QRect(rect.right(), rect.top(), 1, rect.height());
    rect.adjust(1, 1, -1, -1);
  }
  if (sides == 0) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(raised ? kHighlight : kShadow);
  painter.drawRects(top_left.data(), sides);
  painter.setBrush(raised ? kShadow : kHighlight);
  painter.drawRects(bottom_right.data(), sides);
}

int edge_pixels(int width, const DesignScale& scale) {
  return std::max(1, static_cast<int>(width * scale.zoom() + 0.5));
}

// Where a laid-out block sits in `area`: centred across unless `left`, centred down. A wrapped
// text is as wide as the area and centres its own lines.
QPointF place_in(const TextLayout& layout, const QRect& area, bool wrapped, bool left) {
  const qreal x =
      wrapped || left ? area.left() : area.left() + (area.width() - layout.size.width()) / 2;
  return QPointF(x, area.top() + (area.height() - layout.size.height()) / 2);
}

// Whether a text drawn at `at` (and `shadow` pixels down and right) stays inside `room` whatever
// its glyphs do: its lines are widened by an eighth of the font's size on every side, more than
// overhanging strokes and accents reach beyond a line's advance, ascent and descent, and across
// by a quarter for a slanted font.
bool fits(const TextLayout& layout, QPointF at, int shadow, const QRect& room) {
  const qreal down = layout.font.pixelSize() / 8.0 + 1;
  const qreal across = layout.font.italic() ? layout.font.pixelSize() / 4.0 + 1 : down;
  const QRectF ink =
      layout.box.translated(at).adjusted(-across, -down, across + shadow, down + shadow);
  return QRectF(room).contains(ink);
}

// Draws a laid-out text with the top-left corner of its block at `at`, in the pen's colour.
void draw_layout(QPainter& painter, const TextLayout& layout, QPointF at) {
  // Most neighbours share a font; setting one is dearer than asking.
  if (painter.font() != layout.font) painter.setFont(layout.font);
  painter.drawStaticText(at, layout.text);
}

// Draws a text in `color` at `at`, or embossed (a highlight a pixel down and right, the text in
// grey over it), clipped to the room unless it plainly fits.
void draw_text(QPainter& painter, const TextLayout& layout, QPointF at, const Room& room,
               const QColor& color, bool embossed) {
  const bool clip = !room.clipped && !fits(layout, at, embossed ? 1 : 0, room.rect);
  if (clip) {
    painter.save();
    painter.setClipRect(room.rect, Qt::IntersectClip);
  }
  if (embossed) {
    painter.setPen(kHighlight);
    draw_layout(painter, layout, at + QPointF(1, 1));
  }
  painter.setPen(color);
  draw_layout(painter, layout, at);
  if (clip) painter.restore();
}

// A caption in a font and colour, centred in `area` (and wrapped at word boundaries to its width
// when `wrapped`); grey and embossed when not `usable`.
void draw_caption(Pass& pass, const std::string& caption, const forms::Font& font,
                  forms::Color fore, bool usable, QRect area, bool wrapped, const Room& room) {
  if (caption.empty()) return;
  const TextLayout& layout =
      pass.texts.layout(caption, font, pass.scale, wrapped ? std::max(0, area.width()) : kOneLine);
  const QPointF at = place_in(layout, area, wrapped, false);
  if (usable) {
    draw_text(pass.painter, layout, at, room, to_qcolor(fore), false);
  } else {
    draw_text(pass.painter, layout, at, room, kGreyText, true);
  }
}

// A control's caption in its font and colour; grey and embossed while disabled.
void draw_caption(Pass& pass, const forms::Control& control, QRect area, bool wrapped,
                  const Room& room) {
  draw_caption(pass, control.caption(), control.font(), control.fore_color(), control.usable(),
               area, wrapped, room);
}

// Where a panel's caption is centred: inside its bevels.
QRect caption_area(const QRect& rect, int bevel_pixels) {
  const int inset = 2 * bevel_pixels;
  return rect.adjusted(inset, inset, -inset, -inset);
}

// Draws a panel in a look: its own, or one foreseen or wanted for it.
void draw_panel(Pass& pass, const forms::PanelLookView& shown, QRect rect, const Room& room) {
  pass.painter.fillRect(rect, to_qcolor(shown.back_color));
  const int width = edge_pixels(forms::Panel3D::bevel_width(), pass.scale);
  if (shown.bevel != forms::Bevel::none) {
    draw_edge(pass.painter, rect, width, shown.bevel == forms::Bevel::raised);
  }
  // The caption is centred inside the bevels; one a little wider than that room (a stand-in
  // font can be wider than the design's) may use the bevels' room, up to the panel's own edges.
  draw_caption(pass, shown.caption, shown.font, shown.fore_color, shown.enabled,
               caption_area(rect, width), true, room);
}

// The format of the image a painter draws on (the window's backing store, or a picture).
QImage::Format format_of(QPainter& painter) {
  QPaintDevice* device = painter.paintEngine()->paintDevice();
  if (device != nullptr && device->devType() == QInternal::Image) {
    return static_cast<QImage*>(device)->format();
  }
  return QImage::Format_RGB32;
}

// A colour as it is drawn: its red, green and blue, a system colour's resolved.
forms::Color as_drawn(forms::Color color) {
  if (!forms::is_system_color(color)) return color & 0xFFFFFF;
  const QRgb drawn = to_qcolor(color).rgb();
  return forms::rgb(static_cast<std::uint8_t>(qRed(drawn)),
                    static_cast<std::uint8_t>(qGreen(drawn)),
                    static_cast<std::uint8_t>(qBlue(drawn)));
}

// Everything a panel's picture shows. A panel draws nothing outside its rectangle, its own picture
// is drawn in the window's pixel format at the window's pixel ratio, and text is antialiased alike
// in a window and in an image (in grey: see to_qfont), so copying the picture gives exactly the
// pixels of drawing the panel in place. Its colours are those drawn, so that a look in a system
// colour shares the picture of the look in the colour it stands for (the squares' button text
// and their black numbers), and the caption is wrapped at the width between the bevels, which
// the panel's width and its bevel's give.
PanelKeyView key_of(const forms::PanelLookView& shown, const DesignScale& scale, const QRect& rect,
                    int bevel, QImage::Format format, int ratio) {
  PanelKeyView key{
      shown,
      {rect.width(), rect.height(), ratio, format, bevel, scale.font_pixels(shown.font.size)}};
  key.look.back_color = as_drawn(shown.back_color);
  key.look.fore_color = as_drawn(shown.fore_color);
  return key;
}

// Whether a panel's caption stays inside the panel. One that reaches out starts at a negative
// position in the panel's picture, where a half pixel rounds the other way than in the window.
bool caption_stays_inside(TextLayouts& texts, const DesignScale& scale,
                          const forms::PanelLookView& shown, const QRect& rect, const QRect& area) {
  if (shown.caption.empty()) return true;
  const TextLayout& layout =
      texts.layout(shown.caption, shown.font, scale, std::max(0, area.width()));
  const QPointF at = place_in(layout, area, true, false);
  const int shadow = shown.enabled ? 0 : 1;
  if (fits(layout, at, shadow, rect)) return true;
  // A line as tall as its square (a card's number) fits by its glyphs' own rows: two pixels of
  // room above and below them are more than antialiasing and the rounding of the baseline take.
  if (!layout.one_line) return false;
  constexpr qreal kInkRoom = 2;
  const auto [top, bottom] = ink_rows(layout);
  QRectF ink(layout.box.left() + at.x(), top + at.y(), layout.box.width(), bottom - top);
  const qreal across =
      layout.font.italic() ? layout.font.pixelSize() / 4.0 + 1 : layout.font.pixelSize() / 8.0 + 1;
  ink.adjust(-across, -kInkRoom, across + shadow, kInkRoom + shadow);
  return QRectF(rect).contains(ink);
}

// Draws a panel as `shown` into its own picture.
void draw_picture(QImage& image, const forms::PanelLookView& shown, const DesignScale& scale,
                  TextLayouts& texts, PanelImages& panels) {
  QPainter painter(&image);
  const QRect own(QPoint(0, 0), image.deviceIndependentSize().toSize());
  std::vector<WantedLook> none;
  Pass alone{painter, scale, texts, panels, none, nullptr, own};
  draw_panel(alone, shown, own, Room{own, false});
}

// A panel is copied from its picture where that gives the pixels of drawing it in place: at a
// whole pixel ratio (a picture placed at a fractional device pixel lands otherwise) and with a
// caption inside the panel; else it is drawn. A look without a picture that an earlier paint
// drew too is wanted: its picture is drawn once the program waits.
// Whether a panel shows the look its memo keeps, and the memo's picture is still kept.
bool shows_memo(const PanelMemo& memo, const forms::PanelLookView& shown, const Pass& pass,
                QSize size, qreal ratio, QImage::Format format) {
  return memo.picture != nullptr && memo.generation == pass.panels.generation() &&
         memo.size == size && memo.ratio == ratio && memo.zoom == pass.scale.zoom() &&
         memo.format == format && memo.look == shown;
}

void paint_panel(Pass& pass, const forms::Panel3D& panel, QRect rect, const Room& room) {
  const forms::PanelLookView shown = panel.shown_look();
  const qreal ratio = pass.painter.device()->devicePixelRatio();
  const QImage::Format format = format_of(pass.painter);
  PanelMemo* memo = nullptr;
  if (pass.memos != nullptr) {
    if (pass.memos->size() >= PaintCaches::kMostMemos) pass.memos->clear();
    memo = &(*pass.memos)[&panel];
    if (shows_memo(*memo, shown, pass, rect.size(), ratio, format)) {
      pass.panels.copy_again(memo->copied);
      pass.painter.drawImage(rect.topLeft(), *memo->picture);
      return;
    }
  }
  const int bevel = edge_pixels(panel.bevel_width(), pass.scale);
  const QRect area = caption_area(rect, bevel);
  const QImage* picture = nullptr;
  if (ratio == std::floor(ratio) &&
      caption_stays_inside(pass.texts, pass.scale, shown, rect, area)) {
    const PanelKeyView key =
        key_of(shown, pass.scale, rect, bevel, format, static_cast<int>(ratio));
    std::uint64_t* copied = nullptr;
    picture = pass.panels.image(key, &copied);
    if (picture != nullptr && memo != nullptr) {
      *memo = PanelMemo{.look = shown.owned(),
                        .size = rect.size(),
                        .zoom = pass.scale.zoom(),
                        .ratio = ratio,
                        .format = format,
                        .picture = picture,
                        .copied = copied,
                        .generation = pass.panels.generation()};
    }
    if (picture == nullptr && pass.panels.wanted(key) &&
        pass.wanted.size() < PaintCaches::kMostWanted) {
      pass.wanted.push_back({shown.owned(), rect.size(), pass.scale});
    }
  }
  if (picture != nullptr) {
    pass.painter.drawImage(rect.topLeft(), *picture);
  } else {
    draw_panel(pass, shown, rect, room);
  }
}

// A frame: its back colour, an etched border, and its caption over the top edge.
void paint_frame(Pass& pass, const forms::Control& frame, QRect rect, bool three_d,
                 const Room& room) {
  QPainter& painter = pass.painter;
  painter.fillRect(rect, to_qcolor(frame.back_color()));
  const TextLayout* caption = frame.caption().empty()
                                  ? nullptr
                                  : &pass.texts.layout(frame.caption(), frame.font(), pass.scale);
  int top = rect.top();
  if (caption != nullptr) top += caption->line_height / 2;
  const QRect border(rect.left(), top, rect.width(), rect.bottom() - top + 1);
  if (three_d) {
    draw_edge(painter, border, 1, false);
    draw_edge(painter, border.adjusted(1, 1, -1, -1), 1, true);
  } else {
    draw_edge(painter, border, 1, false);
  }
  if (caption == nullptr) return;
  const QRect label(rect.left() + 8, rect.top(), qRound(caption->size.width()) + 4,
                    caption->line_height);
  // A caption longer than its frame is cut at the frame's edge, its label's fill with it.
  const bool clip = !room.clipped && !room.rect.contains(label);
  if (clip) {
    painter.save();
    painter.setClipRect(room.rect, Qt::IntersectClip);
  }
  painter.fillRect(label, to_qcolor(frame.back_color()));
  draw_caption(pass, frame, label, false, Room{room.rect, room.clipped || clip});
  if (clip) painter.restore();
}

void paint_text_box(Pass& pass, const forms::TextBox& box, QRect rect, const Room& room) {
  pass.painter.fillRect(rect, to_qcolor(box.back_color()));
  if (!box.borderless()) {
    draw_edge(pass.painter, rect, 1, false);
    draw_edge(pass.painter, rect.adjusted(1, 1, -1, -1), 1, false);
    rect.adjust(2, 2, -2, -2);
  }
  // A disabled text box keeps its text readable: it is drawn in the box's own colour.
  if (box.text().empty()) return;
  const TextLayout& layout = pass.texts.layout(box.text(), box.font(), pass.scale);
  draw_text(pass.painter, layout, place_in(layout, rect.adjusted(2, 0, -2, 0), false, true), room,
            to_qcolor(box.fore_color()), false);
}

// A small black triangle pointing up or down in the middle of a scroll button.
void draw_arrow(QPainter& painter, const QRect& button, bool up) {
  const int half = std::max(2, button.width() / 4);
  const QPoint centre = button.center();
  const int tip = up ? -half / 2 : half / 2;
  const QPoint points[3] = {QPoint(centre.x() - half, centre.y() - tip),
                            QPoint(centre.x() + half, centre.y() - tip),
                            QPoint(centre.x(), centre.y() + tip)};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0));
  painter.drawPolygon(points, 3);
  painter.restore();
}

void paint_scroll_bar(QPainter& painter, QRect bar, const ListGeometry& geometry, int button,
                      const DesignScale& scale, int list_top) {
  painter.fillRect(bar, QColor(0xE0, 0xE0, 0xE0));
  const QRect up(bar.left(), bar.top(), bar.width(), button);
  const QRect down(bar.left(), bar.bottom() - button + 1, bar.width(), button);
  for (const QRect& arrow : {up, down}) {
    painter.fillRect(arrow, kButtonFace);
    draw_edge(painter, arrow, 1, true);
    draw_arrow(painter, arrow, arrow == up);
  }
  // The thumb where the pointer finds it (the layout's twips), kept between the buttons.
  const ListSpan thumb = geometry.thumb();
  const int top = std::max(up.bottom() + 1, list_top + scale.to_pixels(thumb.top));
  const int bottom = std::min(
      down.top(), list_top + scale.to_pixels(static_cast<double>(thumb.top) + thumb.height));
  const QRect knob(bar.left(), top, bar.width(), std::max(1, bottom - top));
  painter.fillRect(knob, kButtonFace);
  draw_edge(painter, knob, 1, true);
}

// The current entry of a list that has the keyboard: a dotted frame inside its row, in the
// colour of the row's text.
void paint_current_entry(QPainter& painter, const QRect& line, const QColor& color) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(color);
  pen.setStyle(Qt::DotLine);
  pen.setWidth(1);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(line.adjusted(0, 0, -1, -1));
  painter.restore();
}

void paint_list(Pass& pass, const forms::ListBox& list, QRect rect) {
  QPainter& painter = pass.painter;
  const DesignScale& scale = pass.scale;
  painter.fillRect(rect, to_qcolor(list.back_color()));
  draw_edge(painter, rect, 1, false);
  draw_edge(painter, rect.adjusted(1, 1, -1, -1), 1, false);
  const ListGeometry geometry(list);
  const int border = scale.to_pixels(ListGeometry::kBorderTwips);
  QRect inner = rect.adjusted(border, border, -border, -border);
  if (geometry.has_scroll_bar()) {
    const int bar_width = scale.to_pixels(ListGeometry::kScrollBarTwips);
    paint_scroll_bar(painter,
                     QRect(inner.right() - bar_width + 1, inner.top(), bar_width, inner.height()),
                     geometry, bar_width, scale, rect.top());
    inner.setRight(inner.right() - bar_width);
  }
  // The entries are cut at the list's inner edges.
  painter.save();
  painter.setClipRect(inner, Qt::IntersectClip);
  const Room entries{inner, true};
  for (int row = 0; row < geometry.visible_rows(); ++row) {
    const int entry = list.top_index() + row;
    if (entry >= list.item_count()) break;
    const int top = inner.top() + scale.to_pixels(static_cast<double>(row) * geometry.row_height());
    const int bottom =
        inner.top() + scale.to_pixels(static_cast<double>(row + 1) * geometry.row_height());
    const QRect line(inner.left(), top, inner.width(), bottom - top);
    const bool chosen = entry == list.list_index();
    if (chosen) painter.fillRect(line, kSelection);
    const QColor text_color = chosen ? kHighlight : to_qcolor(list.fore_color());
    if (list.has_keyboard() && entry == list.current_index()) {
      paint_current_entry(painter, line, text_color);
    }
    const std::string& item = list.items()[static_cast<std::size_t>(entry)];
    if (item.empty()) continue;
    const TextLayout& layout = pass.texts.layout(item, list.font(), scale);
    draw_text(painter, layout, place_in(layout, line.adjusted(2, 0, 0, 0), false, true), entries,
              text_color, false);
  }
  painter.restore();
}

// Whether a control is drawn at all.
bool shows(const forms::Control& control) {
  return control.visible() && control.kind() != forms::ControlKind::menu_item;
}

void paint_own(Pass& pass, const forms::Control& control, const QRect& rect, const Room& room);

// Paints a control and its children, staying inside `bounds` (the room of its container, or the
// client area).
void paint_control(Pass& pass, const forms::Control& control, const QRect& bounds) {
  if (!shows(control)) return;
  const QRect rect = to_qrect(pass.scale.to_pixels(control.bounds_on_form()));
  if (!rect.intersects(pass.dirty)) return;
  // Whatever a control draws stays inside its rectangle and its containers' (a long text box text
  // or frame caption included), so that repainting the rectangle alone repaints all of it.
  const Room room{rect & bounds, !bounds.contains(rect)};
  if (room.clipped) {
    pass.painter.save();
    pass.painter.setClipRect(room.rect, Qt::IntersectClip);
  }
  // A child that covers the whole area hides what its container and the children before it
  // would draw there: every control fills its rectangle.
  const std::vector<forms::Control*>& children = control.children();
  std::size_t first_child = 0;
  bool covered = false;
  if (room.rect.contains(pass.dirty)) {
    for (std::size_t i = children.size(); i-- > 0 && !covered;) {
      if (shows(*children[i]) &&
          (to_qrect(pass.scale.to_pixels(children[i]->bounds_on_form())) & room.rect)
              .contains(pass.dirty)) {
        first_child = i;
        covered = true;
      }
    }
  }
  if (!covered) paint_own(pass, control, rect, room);
  if (room.clipped) pass.painter.restore();
  for (std::size_t i = first_child; i < children.size(); ++i) {
    paint_control(pass, *children[i], room.rect);
  }
}

// Paints what a control draws itself, under its children.
void paint_own(Pass& pass, const forms::Control& control, const QRect& rect, const Room& room) {
  switch (control.kind()) {
    case forms::ControlKind::panel_3d:
      paint_panel(pass, static_cast<const forms::Panel3D&>(control), rect, room);
      break;
    case forms::ControlKind::frame:
      paint_frame(pass, control, rect, false, room);
      break;
    case forms::ControlKind::frame_3d:
      paint_frame(pass, control, rect, true, room);
      break;
    case forms::ControlKind::text_box:
      paint_text_box(pass, static_cast<const forms::TextBox&>(control), rect, room);
      break;
    case forms::ControlKind::list_box:
      paint_list(pass, static_cast<const forms::ListBox&>(control), rect);
      break;
    case forms::ControlKind::menu_item:
      break;
  }
}

}  // namespace

DesignScale scale_for(const forms::Form& form, QSize client) {
  return DesignScale(form.design_width(), form.design_height(), client.width(), client.height());
}

void paint_form(QPainter& painter, const forms::Form& form, QSize client, PaintCaches& caches,
                const QRegion& dirty) {
  const DesignScale scale = scale_for(form, client);
  const qreal pixel_ratio = painter.device()->devicePixelRatio();
  caches.window_format = format_of(painter);
  caches.window_pixel_ratio = pixel_ratio;
  PrintedLayer& layer = caches.printed;
  layer.refresh(form, client, pixel_ratio);
  caches.texts.begin_paint();
  caches.panels.begin_paint();
  const QRect client_area(QPoint(0, 0), client);
  // Where the controls are, worked out once for all the rectangles to paint.
  std::vector<std::pair<const forms::Control*, QRect>> top_level;
  for (const forms::Control* control : form.top_level_controls()) {
    if (!shows(*control)) continue;
    top_level.emplace_back(control, to_qrect(scale.to_pixels(control->bounds_on_form())));
  }
  // Each rectangle of the region is painted on its own, clipped to it, with only the controls
  // that meet it: a painter clipped to one rectangle fills and draws text on its fast paths,
  // where one clipped to many rectangles works span by span.
  const bool one_rect = dirty.rectCount() <= 1;
  for (const QRect& area : dirty) {
    if (!one_rect) {
      painter.save();
      painter.setClipRect(area, Qt::IntersectClip);
    }
    // Every control fills its rectangle: the form shows only where none lies, and a control that
    // covers the whole rectangle hides the controls before it.
    std::size_t first = 0;
    QRegion bare(area);
    for (std::size_t i = 0; i < top_level.size(); ++i) {
      const QRect shown = top_level[i].second & client_area;
      if (!shown.intersects(area)) continue;
      if (shown.contains(area)) {
        first = i;
        bare = QRegion();
      } else {
        bare -= shown;
      }
    }
    // The bare form is filled with its colour rather than copied from the layer's image, which is
    // the same colour wherever nothing was printed: a copy of a whole window per repaint was most
    // of what a repaint of a board cost. Only where texts were printed does the image show.
    for (const QRect& part : bare) {
      painter.fillRect(part, to_qcolor(form.back_color()));
      const QRect printed_here = layer.printed_area() & part;
      if (!printed_here.isEmpty()) layer.draw(painter, printed_here);
    }
    Pass pass{painter, scale, caches.texts, caches.panels, caches.wanted, &caches.memos, area};
    for (std::size_t i = first; i < top_level.size(); ++i) {
      if (top_level[i].second.intersects(area))
        paint_control(pass, *top_level[i].first, client_area);
    }
    if (!one_rect) painter.restore();
  }
}

void paint_form(QPainter& painter, const forms::Form& form, QSize client, PaintCaches& caches) {
  paint_form(painter, form, client, caches, QRegion(QRect(QPoint(0, 0), client)));
}

namespace {

// Draws the picture of a look of a panel of `size` pixels at the window's last format and ratio.
bool prepare(PaintCaches& caches, const forms::PanelLookView& shown, QSize size,
             const DesignScale& scale) {
  const qreal ratio = caches.window_pixel_ratio;
  if (ratio <= 0 || ratio != std::floor(ratio)) return false;
  const QRect rect(QPoint(0, 0), size);
  const int bevel = edge_pixels(forms::Panel3D::bevel_width(), scale);
  const QRect area = caption_area(rect, bevel);
  if (!caption_stays_inside(caches.texts, scale, shown, rect, area)) return false;
  const PanelKeyView key =
      key_of(shown, scale, rect, bevel, caches.window_format, static_cast<int>(ratio));
  return caches.panels.prepare(key, [&](QImage& image) {
    draw_picture(image, shown, scale, caches.texts, caches.panels);
  }) != nullptr;
}

}  // namespace

bool prepare_panel_look(PaintCaches& caches, const forms::Panel3D& panel,
                        const forms::PanelLook& look, const DesignScale& scale) {
  const PixelRect rect = scale.to_pixels(panel.bounds_on_form());
  return prepare(caches, look, QSize(rect.width, rect.height), scale);
}

bool prepare_wanted_looks(PaintCaches& caches, std::chrono::steady_clock::time_point deadline) {
  while (!caches.wanted.empty()) {
    const WantedLook& wanted = caches.wanted.back();
    prepare(caches, wanted.look, wanted.size, wanted.scale);
    caches.wanted.pop_back();
    if (std::chrono::steady_clock::now() >= deadline) break;
  }
  return !caches.wanted.empty();
}

void paint_form(QPainter& painter, const forms::Form& form, QSize client) {
  PaintCaches caches{{}, {}, PanelImages(0)};  // a picture of a panel would be copied only once
  paint_form(painter, form, client, caches);
}

}  // namespace platform::qt
