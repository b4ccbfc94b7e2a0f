#pragma once

#include <QImage>
#include <string>

#include "platform/forms/form.h"

namespace platform::qt {

// Paints a form's client area of the given pixel size into an image (no window needed).
QImage render_form(const forms::Form& form, int width, int height);

// Paints a form's client area into a PNG file; returns whether the file was written.
bool render_to_png(const forms::Form& form, const std::string& path, int width, int height);

}  // namespace platform::qt
