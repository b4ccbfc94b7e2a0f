#pragma once

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <chrono>

#include "platform/forms/form.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/panel_look.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/paint_caches.h"

namespace platform::qt {

// The scale at which a form is shown on a client area of the given size.
DesignScale scale_for(const forms::Form& form, QSize client);

// Paints a form on a client area: the back colour everywhere, then the printed texts, then the
// visible controls (containers before their children, siblings in creation order). What was
// drawn before comes from the window's `caches`: the printed texts from its image of them, which
// draws only what was printed since it was last painted, the controls' texts from its laid-out
// texts, and the 3-D panels from their pictures (a panel whose look has none is drawn in place,
// and the look is wanted in `caches` when an earlier paint drew it too). Only the pixels of
// `dirty` are drawn, rectangle by rectangle, each with the controls that meet it; a control never
// draws outside its own rectangle, so the pixels inside `dirty` come out as a full repaint would
// draw them.
void paint_form(QPainter& painter, const forms::Form& form, QSize client, PaintCaches& caches,
                const QRegion& dirty);
void paint_form(QPainter& painter, const forms::Form& form, QSize client, PaintCaches& caches);

// Draws the picture of a look foreseen for a panel, in the panel's size, at the scale and in the
// pixel format and ratio of the window's last paint, unless the window keeps it already; returns
// whether the window keeps it now (not before its first paint, nor where the panel would be
// drawn in place).
bool prepare_panel_look(PaintCaches& caches, const forms::Panel3D& panel,
                        const forms::PanelLook& look, const DesignScale& scale);

// Draws the pictures of the looks the window's paints wanted (see paint_form), the last wanted
// first, until `deadline` (at least one); returns whether some are left.
bool prepare_wanted_looks(PaintCaches& caches, std::chrono::steady_clock::time_point deadline);

// The same for a one-off picture: every printed text is drawn and every text laid out.
void paint_form(QPainter& painter, const forms::Form& form, QSize client);

}  // namespace platform::qt
