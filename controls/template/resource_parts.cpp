#include "controls/template/resource_parts.h"

#include <utility>

#include "controls/template/control_template.h"

namespace controls::control_template {

namespace com = platform::com;
using com::DialogItemKind;
namespace style = com::item_style;

namespace {

// Used both as the About box's third line and as the version block's LegalCopyright, so one edit
// here changes both.
constexpr const char* kCopyright = "Copyright (C) the Callora suite's makers";
// A single constant serves the file version, the product version and both version strings, so they
// cannot disagree.
constexpr const char* kModuleVersion = "7. 0. 0. 2";

}  // namespace

com::Bitmap blank_picture(int width, int height, std::uint8_t fill) {
  com::Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.palette = kPicturePalette;
  // One byte per pixel holding a palette index: a 32 by 16 picture gets 512 entries, each equal to
  // fill.
  bitmap.pixels.assign(static_cast<std::size_t>(width * height), fill);
  return bitmap;
}

com::DialogItemTemplate dialog_item(int id, DialogItemKind kind, std::string caption,
                                    com::DialogUnits place, std::uint32_t style) {
  com::DialogItemTemplate entry;
  entry.id = id;
  entry.kind = kind;
  entry.caption = std::move(caption);
  entry.place = place;
  entry.style = style;
  return entry;
}

com::DialogItemTemplate label(std::string caption, com::DialogUnits place) {
  // A label has no id of its own; its group bit starts a new group at the label.
  return dialog_item(com::kNoItemId, DialogItemKind::static_text, std::move(caption), place,
                     style::group);
}

com::DialogItemTemplate check_box(int id, std::string caption, com::DialogUnits place) {
  // Without the group bit, a check box stays in the group that an earlier item opened.
  return dialog_item(id, DialogItemKind::check_box, std::move(caption), place,
                     style::automatic | style::tab_stop);
}

com::DialogItemTemplate radio_button(int id, std::string caption, com::DialogUnits place) {
  // Because every radio button carries the group bit, each button opens its own group.
  return dialog_item(id, DialogItemKind::radio_button, std::move(caption), place,
                     style::automatic | style::group);
}

com::DialogItemTemplate drop_down_list(int id, com::DialogUnits place,
                                       std::vector<std::string> entries) {
  // dialog_item takes no entries, so the list is given an empty caption and its entries are set on
  // the result afterwards.
  com::DialogItemTemplate list =
      dialog_item(id, DialogItemKind::combo_box, "", place,
                  style::drop_down_list | style::vertical_scroll | style::tab_stop);
  list.list_items = std::move(entries);
  return list;
}

com::DialogItemTemplate edit_box(int id, com::DialogUnits place) {
  // Horizontal auto-scroll lets typing continue past the box's visible width.
  return dialog_item(id, DialogItemKind::edit, "", place,
                     style::border | style::tab_stop | style::auto_horizontal_scroll);
}

com::DialogItemTemplate group_box(std::string caption, com::DialogUnits place) {
  // Style 0: a plain frame with no tab stop and no group bit.
  return dialog_item(com::kNoItemId, DialogItemKind::group_box, std::move(caption), place, 0);
}

com::DialogTemplate about_dialog(std::string caption, std::string product_line, int icon) {
  com::DialogTemplate dialog;
  dialog.resource_id = kAboutDialog;
  dialog.caption = std::move(caption);
  // Places are {x, y, width, height} in dialog units; the OK button at x 221 and 32 wide ends at
  // 253, inside the width of 260.
  dialog.place = {34, 22, 260, 55};
  dialog.font_name = "MS Sans Serif";
  dialog.font_points = 8;
  com::DialogItemTemplate icon_item =
      dialog_item(com::kNoItemId, DialogItemKind::icon, "", {10, 10, 18, 20}, 0);
  // The item stores only the icon's resource id; LoadDialog later turns that id into the icon's
  // picture.
  icon_item.resource = icon;
  dialog.items = {
      icon_item,
      dialog_item(com::kNoItemId, DialogItemKind::static_text, std::move(product_line),
                  {40, 10, 170, 8}, 0),
      dialog_item(com::kNoItemId, DialogItemKind::static_text, kCopyright, {40, 25, 170, 8}, 0),
      dialog_item(com::IDOK, DialogItemKind::push_button, "OK", {221, 7, 32, 14},
                  style::default_button | style::group | style::tab_stop),
  };
  return dialog;
}

com::DialogTemplate property_page_frame(int resource_id) {
  com::DialogTemplate dialog;
  dialog.resource_id = resource_id;
  dialog.place = {0, 0, 250, 110};
  dialog.font_name = "MS Sans Serif";
  dialog.font_points = 8;
  // Marked as a child window so the page is drawn inside its host rather than as a window of its
  // own.
  dialog.child_window = true;
  return dialog;
}

VersionBlock module_version_block(const ModuleNames& names) {
  VersionBlock version;
  version.file_version = kModuleVersion;
  version.product_version = kModuleVersion;
  // OriginalFilename is derived from the internal name, so "Foo" becomes "Foo.OCX". The
  // OLESelfRegister key is present with no value.
  version.strings = {
      {"CompanyName", "The Callora suite"},
      {"FileDescription", names.file_description},
      {"FileVersion", kModuleVersion},
      {"InternalName", names.internal_name},
      {"LegalCopyright", kCopyright},
      {"OriginalFilename", names.internal_name + ".OCX"},
      {"ProductName", names.product_name},
      {"ProductVersion", kModuleVersion},
      {"OLESelfRegister", ""},
  };
  return version;
}

}  // namespace controls::control_template
