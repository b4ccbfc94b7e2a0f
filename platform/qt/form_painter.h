#pragma once

#include <QPainter>
#include <QSize>

#include "platform/forms/form.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/printed_layer.h"

namespace platform::qt {

// The scale at which a form is shown on a client area of the given size.
DesignScale scale_for(const forms::Form& form, QSize client);

// Paints a form on a client area: the back colour everywhere, then the printed texts, then the
// visible controls (containers before their children, siblings in creation order). The back
// colour and the printed texts come from `layer`, the window's image of them, which draws only
// what was printed since it was last painted.
void paint_form(QPainter& painter, const forms::Form& form, QSize client, PrintedLayer& layer);

// The same for a one-off picture: every printed text is drawn.
void paint_form(QPainter& painter, const forms::Form& form, QSize client);

}  // namespace platform::qt
