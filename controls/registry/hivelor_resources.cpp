/*
 * Spells out the registry control module's resources and type library field by field. The
 * resources are a generated cabinet picture in several sizes, the about and General page dialogs,
 * the string table and the version block. The type library holds two enumerations, the hidden
 * dispatch interface, an empty event interface and the creatable control class. Small helpers fill
 * one struct each, so the tables read as lists. make_resources and make_type_library do the
 * building, and the two accessors at the end run each once, on first use, and hand out references
 * to the stored result.
 */
#include "controls/registry/hivelor_resources.h"

#include "controls/registry/hivelor_ids.h"
#include "controls/registry/hivelor_prop_page.h"

namespace controls::hivelor {

namespace com = platform::com;
using com::DialogItemKind;
namespace style = com::item_style;

namespace {

// The 16 colours of every picture of the module (0x00RRGGBB).
constexpr std::array<std::uint32_t, 16> kPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// Pixels store indices into kPalette; these names give the indices the picture uses.
constexpr std::uint8_t kBlack = 0, kNavy = 4, kSilver = 7, kGrey = 8, kYellow = 11, kWhite = 15;

// A cabinet of three drawers, each with a small key: our registry's picture, at any size.
com::Bitmap cabinet_picture(int size) {
  com::Bitmap bitmap;
  bitmap.width = size;
  bitmap.height = size;
  // Every picture shares the same 16-entry palette, and each pixel starts at kSilver before the
  // loop assigns it.
  bitmap.palette = kPalette;
  bitmap.pixels.assign(static_cast<std::size_t>(size * size), kSilver);
  // Drawer height is (size - 2) / 3: size 21 gives 6, so the drawers span rows 1-6, 7-12 and
  // 13-18; at size 32 it is 10.
  const int drawer = (size - 2) / 3;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t colour = kSilver;
      bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      // The drawer > 0 checks keep sizes under 5 from dividing by zero; on row 0, y - 1 is -1, but
      // the border test is checked first there.
      int row = drawer > 0 ? (y - 1) / drawer : 0;
      int in_drawer = drawer > 0 ? (y - 1) % drawer : 0;
      // Checks run in priority order: border, divider, key, grey right and bottom inner edge,
      // white left and top inner edge.
      if (border) {
        colour = kNavy;
      } else if (in_drawer == 0 && row > 0) {
        // Dividers go on the first row of drawers 1 and 2, y = 7 and y = 13 at size 21.
        colour = kGrey;
      } else if (in_drawer == drawer / 2 && x > size / 3 && x < size * 2 / 3) {
        // The key row is in_drawer == drawer / 2; at size 21 that is y = 4, 10 and 16, with x from
        // 8 to 13 and x = 8 in kYellow.
        colour = x == size / 3 + 1 ? kYellow : kBlack;
      } else if (x == size - 2 || y == size - 2) {
        colour = kGrey;
      } else if (x == 1 || y == 1) {
        colour = kWhite;
      }
      // Every pixel is assigned here in row-major order, at index y * size + x.
      bitmap.pixels[static_cast<std::size_t>(y * size + x)] = colour;
    }
  }
  return bitmap;
}

// Builds one dialog item; callers set extra fields, such as an icon's resource or a list's
// entries, on the returned copy.
com::DialogItemTemplate item(int id, DialogItemKind kind, std::string caption,
                             com::DialogUnits place, std::uint32_t item_style) {
  com::DialogItemTemplate entry;
  entry.id = id;
  entry.kind = kind;
  entry.caption = std::move(caption);
  entry.place = place;
  entry.style = item_style;
  return entry;
}

com::DialogTemplate about_dialog() {
  com::DialogTemplate dialog;
  dialog.resource_id = 1;
  dialog.caption = "About Registry Control";
  dialog.place = {34, 22, 260, 55};
  dialog.font_name = "MS Sans Serif";
  dialog.font_points = 8;
  com::DialogItemTemplate icon =
      item(com::kNoItemId, DialogItemKind::icon, "", {10, 10, 18, 20}, 0);
  // The icon item shows kIcon, the icon make_resources registers from the cabinet pictures.
  icon.resource = kIcon;
  // The OK button is the only item with an id (IDOK); it carries default_button, group and
  // tab_stop.
  dialog.items = {
      icon,
      item(com::kNoItemId, DialogItemKind::static_text, "Registry Control, Version 7.0",
           {40, 10, 170, 8}, 0),
      item(com::kNoItemId, DialogItemKind::static_text, "Copyright (C) the Callora suite's makers",
           {40, 25, 170, 8}, 0),
      item(com::IDOK, DialogItemKind::push_button, "OK", {221, 7, 32, 14},
           style::default_button | style::group | style::tab_stop),
  };
  return dialog;
}

com::DialogTemplate page_dialog() {
  com::DialogTemplate dialog;
  // CHivelorPropPage loads its dialog by kPageDialog, and make_resources files this template under
  // the same id.
  dialog.resource_id = kPageDialog;
  dialog.place = {0, 0, 250, 110};
  dialog.font_name = "MS Sans Serif";
  dialog.font_points = 8;
  // Marked as a child window, as the page sits inside its host's frame rather than standing alone.
  dialog.child_window = true;
  // One style set for all four edit boxes: bordered, in the tab order, and scrolling sideways once
  // the text outgrows the box.
  const std::uint32_t edit = style::border | style::tab_stop | style::auto_horizontal_scroll;
  com::DialogItemTemplate root_key =
      item(page_item::RootKey, DialogItemKind::combo_box, "", {6, 19, 103, 61},
           style::drop_down_list | style::vertical_scroll | style::tab_stop);
  // List order matches enumRootKey 0 to 5, and the page exchanges the selection as an index, so
  // index 1 is HKEY_CURRENT_USER and RootKey 1.
  root_key.list_items = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                         "HKEY_USERS",        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
  // Every mode radio carries style::group, and CHivelorPropPage's mode handlers set and clear all
  // three checks themselves.
  const std::uint32_t radio = style::automatic | style::group;
  // Each label, with style::group, sits directly before the item it names; the check box's
  // starting caption FALSE is the page's text for an unchecked box.
  dialog.items = {
      item(com::kNoItemId, DialogItemKind::static_text, "&Root Key:", {6, 8, 30, 8}, style::group),
      root_key,
      item(com::kNoItemId, DialogItemKind::static_text, "&SubKey:", {7, 41, 26, 8}, style::group),
      item(page_item::SubKey, DialogItemKind::edit, "", {7, 51, 131, 14}, edit),
      item(com::kNoItemId, DialogItemKind::static_text, "&Item:", {9, 73, 15, 8}, style::group),
      item(page_item::Item, DialogItemKind::edit, "", {9, 82, 116, 14}, edit),
      item(page_item::StringMode, DialogItemKind::radio_button, "S&tring", {160, 17, 33, 10},
           radio),
      item(page_item::BooleanMode, DialogItemKind::radio_button, "&Boolean", {160, 46, 42, 10},
           radio),
      item(page_item::WordMode, DialogItemKind::radio_button, "&Word", {160, 68, 33, 10}, radio),
      item(page_item::String, DialogItemKind::edit, "", {172, 28, 63, 14}, edit),
      item(page_item::Boolean, DialogItemKind::check_box, "FALSE", {172, 56, 37, 10},
           style::automatic | style::tab_stop),
      item(page_item::Word, DialogItemKind::edit, "", {172, 80, 51, 14}, edit),
      item(com::kNoItemId, DialogItemKind::group_box, "Default Key Value", {151, 2, 91, 99}, 0),
  };
  return dialog;
}

control_template::VersionBlock version_block() {
  control_template::VersionBlock version;
  version.file_version = "7. 0. 0. 2";
  version.product_version = "7. 0. 0. 2";
  // FileVersion and ProductVersion repeat the file_version and product_version fields set above.
  version.strings = {
      {"CompanyName", "The Callora suite"},
      {"FileDescription", "Registry Control Module"},
      {"FileVersion", "7. 0. 0. 2"},
      {"InternalName", "Hivelor"},
      {"LegalCopyright", "Copyright (C) the Callora suite's makers"},
      {"OriginalFilename", "Hivelor.OCX"},
      {"ProductName", "Hivelor OLE Control Module"},
      {"ProductVersion", "7. 0. 0. 2"},
      {"OLESelfRegister", ""},
  };
  return version;
}

control_template::ModuleResources make_resources() {
  control_template::ModuleResources resources;
  // String 100, "General", is the page caption CHivelorPropPage loads through kPageCaptionString.
  resources.strings = {{1, "Registry Control"}, {2, "Registry Property Page"}, {100, "General"}};
  // The same drawing is produced at 29 pixels under id 1, at 21 pixels for the toolbox, and at 32
  // and 16 pixels as icon kIcon's two images.
  resources.bitmaps = {{1, cabinet_picture(29)}, {kToolboxBitmap, cabinet_picture(21)}};
  resources.icons = {{kIcon, {cabinet_picture(32), cabinet_picture(16)}}};
  // Dialog ids 1 and kPageDialog match the resource_id each template sets for itself.
  resources.dialogs = {{1, about_dialog()}, {kPageDialog, page_dialog()}};
  resources.version = version_block();
  return resources;
}

com::TypeDescription enumeration(std::string name,
                                 std::vector<com::EnumMemberDescription> members) {
  com::TypeDescription type;
  type.kind = com::TypeKind::enumeration;
  type.name = std::move(name);
  type.enum_members = std::move(members);
  return type;
}

com::MemberDescription property(com::DispId id, std::string name, std::string type) {
  // Fields go in aggregate order id, name, kind, type; the trailing {} value-initializes the last
  // field.
  return com::MemberDescription{
      id, std::move(name), com::MemberDescriptionKind::property, std::move(type), {}};
}

com::MemberDescription method(com::DispId id, std::string name, std::string result) {
  return com::MemberDescription{
      id, std::move(name), com::MemberDescriptionKind::method, std::move(result), {}};
}

com::TypeLibraryDescription make_type_library() {
  com::TypeLibraryDescription library;
  library.id = LIBID_HivelorLib;
  library.name = "HivelorLib";
  library.major = 1;
  library.minor = 0;
  library.locale = 0x0409;
  library.flags = com::LIBFLAG_FCONTROL;
  library.help_string = "Registration Database OCX";
  library.help_file = "Hivelor.Hlp>commands";
  library.help_context = 0;

  // enumRootKey's 0-5 order is the order of the page's drop-down, and 0 is the control's persisted
  // RootKey default.
  library.types.push_back(enumeration("enumRootKey", {{"CLASSES_ROOT", 0, "CLASSES_ROOT"},
                                                      {"CURRENT_USER", 1, "CURRENT_USER"},
                                                      {"LOCAL_MACHINE", 2, "LOCAL_MACHINE"},
                                                      {"USERS", 3, "USERS"},
                                                      {"CURRENT_CONFIG", 4, "CURRENT_CONFIG"},
                                                      {"DYN_DATA", 5, "DYN_DATA"}}));
  // HivelorDataType is typed by this enumeration, and a load resets it to 0, TYPE_NONE.
  library.types.push_back(
      enumeration("enumType", {{"TYPE_NONE", 0, "None"},
                               {"TYPE_SZ", 1, "Unicode"},
                               {"TYPE_EXPAND_SZ", 2, "Unicode-Expandable"},
                               {"TYPE_BINARY", 3, "Binary"},
                               {"TYPE_DWORD", 4, "DWord"},
                               {"TYPE_DWORD_LITTLE_ENDIAN", 5, "Little Endian DWord"},
                               {"TYPE_DWORD_BIG_ENDIAN", 6, "Big Endian DWord"},
                               {"TYPE_LINK", 7, "Symbolic Link"},
                               {"TYPE_MULTI_SZ", 8, "Multiple Unicode"},
                               {"TYPE_RESOURCE_LIST", 9, "Resource List"},
                               {"TYPE_FULL_RESOURCE_DESCRIPTOR", 10, "Full Resource"},
                               {"TYPE_RESOURCE_REQUIREMENTS_LIST", 11, "Requirements List"}}));

  com::TypeDescription dispatch;
  dispatch.kind = com::TypeKind::dispatch;
  dispatch.name = "_DHivelor";
  dispatch.id = DIID__DHivelor;
  dispatch.help = "Dispatch interface for Hivelor Control";
  dispatch.flags = com::type_flag::hidden;
  // Property ids run 1-7 and method ids 8-14, with AboutBox under DISPID_ABOUTBOX; HivelorDataType
  // and RootKey are typed by the two enumerations above.
  dispatch.members = {
      property(1, "String", "BSTR"),
      property(2, "Word", "long"),
      property(3, "Boolean", "VARIANT_BOOL"),
      property(4, "Item", "BSTR"),
      property(5, "SubKey", "BSTR"),
      property(6, "HivelorDataType", "enumType"),
      property(7, "RootKey", "enumRootKey"),
      method(8, "Read", "VARIANT_BOOL"),
      method(9, "PutString", "VARIANT_BOOL"),
      method(10, "PutWord", "VARIANT_BOOL"),
      method(11, "PutBoolean", "VARIANT_BOOL"),
      method(12, "CreateKey", "VARIANT_BOOL"),
      method(13, "DeleteKey", "VARIANT_BOOL"),
      method(14, "DeleteValue", "VARIANT_BOOL"),
      method(com::DISPID_ABOUTBOX, "AboutBox", "void"),
  };
  library.types.push_back(dispatch);

  // The event interface is a dispatch type with no members.
  com::TypeDescription events;
  events.kind = com::TypeKind::dispatch;
  events.name = "_DHivelorEvents";
  events.id = DIID__DHivelorEvents;
  events.help = "Event interface for Hivelor Control";
  library.types.push_back(events);

  com::TypeDescription registry_class;
  registry_class.kind = com::TypeKind::coclass;
  registry_class.name = "Registry";
  registry_class.id = CLSID_HivelorCtrl;
  registry_class.help = "Hivelor Control";
  registry_class.help_context = 101;
  // The class is flagged creatable and as a control; its default interface and default source
  // point by id at the dispatch and event interfaces above.
  registry_class.flags = com::type_flag::creatable | com::type_flag::control;
  registry_class.default_interface = DIID__DHivelor;
  registry_class.default_source = DIID__DHivelorEvents;
  library.types.push_back(registry_class);
  return library;
}

}  // namespace

const control_template::ModuleResources& hivelor_resources() {
  // Built on the first call only, since a function-local static is initialized once, and every
  // later call returns a reference to the same object.
  static const control_template::ModuleResources resources = make_resources();
  return resources;
}

const com::TypeLibraryDescription& hivelor_type_library() {
  static const com::TypeLibraryDescription library = make_type_library();
  return library;
}

}  // namespace controls::hivelor
