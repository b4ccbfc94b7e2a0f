// The parts of a control module's resources that every control builds alike: the 16 colours of
// its pictures, the dialog items of its pages, its About box, the frame of a property page and
// its version block. What differs (captions, places, ids, names) comes from each control.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/template/module_definition.h"
#include "platform/com/bitmap.h"
#include "platform/com/dialog.h"

namespace controls::control_template {

// The 16 colours of every picture of a module (0x00RRGGBB); a picture's pixels index them.
inline constexpr std::array<std::uint32_t, 16> kPicturePalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A picture of the given size on kPicturePalette, every pixel the colour index `fill`.
platform::com::Bitmap blank_picture(int width, int height, std::uint8_t fill);

// One dialog item with its id, kind, caption, place and style.
platform::com::DialogItemTemplate dialog_item(int id, platform::com::DialogItemKind kind,
                                              std::string caption, platform::com::DialogUnits place,
                                              std::uint32_t style);
// A static text that starts a group (it names the item after it).
platform::com::DialogItemTemplate label(std::string caption, platform::com::DialogUnits place);
platform::com::DialogItemTemplate check_box(int id, std::string caption,
                                            platform::com::DialogUnits place);
// A radio button that starts its own group and checks itself when clicked.
platform::com::DialogItemTemplate radio_button(int id, std::string caption,
                                               platform::com::DialogUnits place);
platform::com::DialogItemTemplate drop_down_list(int id, platform::com::DialogUnits place,
                                                 std::vector<std::string> entries);
platform::com::DialogItemTemplate edit_box(int id, platform::com::DialogUnits place);
platform::com::DialogItemTemplate group_box(std::string caption, platform::com::DialogUnits place);

// The About box (dialog kAboutDialog): the module's icon, the product line, the copyright line
// and OK.
platform::com::DialogTemplate about_dialog(std::string caption, std::string product_line, int icon);
// A property page's dialog without its items: a child window of 250 by 110 dialog units.
platform::com::DialogTemplate property_page_frame(int resource_id);

// The names a module's version block gives it.
struct ModuleNames {
  std::string file_description;
  std::string internal_name;  // the original file name is this with ".OCX"
  std::string product_name;
};
// Version 7.0.0.2 of a self-registering module of the suite.
VersionBlock module_version_block(const ModuleNames& names);

}  // namespace controls::control_template
