#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/forms/color.h"
#include "platform/forms/font.h"
#include "platform/qt/design_scale.h"

namespace platform::qt {

// The colour a model colour stands for; system colours resolve to the classic desktop's.
QColor to_qcolor(forms::Color color);

// The installed face that stands in for a font name of the program: Arial and MS Sans Serif
// become Liberation Sans, Times New Roman becomes Liberation Serif; other names stay as they are.
QString face_for(const std::string& font_name);

// A font for the model's font, scaled with the layout, antialiased in grey.
QFont to_qfont(const forms::Font& font, const DesignScale& scale);

}  // namespace platform::qt
