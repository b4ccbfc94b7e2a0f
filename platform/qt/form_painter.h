#pragma once

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSize>

#include "platform/forms/changed_areas.h"
#include "platform/forms/form.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/printed_layer.h"
#include "platform/qt/text_layouts.h"

namespace platform::qt {

// The scale at which a form is shown on a client area of the given size.
DesignScale scale_for(const forms::Form& form, QSize client);

// Paints a form on a client area: the back colour everywhere, then the printed texts, then the
// visible controls (containers before their children, siblings in creation order). The back
// colour and the printed texts come from `layer`, the window's image of them, which draws only
// what was printed since it was last painted; the controls' texts come from `texts`, the
// window's laid-out texts, which lays out only what it has not drawn before. Only the pixels of
// `dirty` are drawn, rectangle by rectangle, each with the controls that meet it; a control never
// draws outside its own rectangle, so the pixels inside `dirty` come out as a full repaint would
// draw them.
void paint_form(QPainter& painter, const forms::Form& form, QSize client, PrintedLayer& layer,
                TextLayouts& texts, const QRegion& dirty);
void paint_form(QPainter& painter, const forms::Form& form, QSize client, PrintedLayer& layer,
                TextLayouts& texts);

// The pixels of a client area that show the changed areas of a form, a pixel wider on every
// side than their rounded rectangles.
QRegion repaint_region(const forms::ChangedAreas& changed, const DesignScale& scale);

// The same for a one-off picture: every printed text is drawn and every text laid out.
void paint_form(QPainter& painter, const forms::Form& form, QSize client);

}  // namespace platform::qt
