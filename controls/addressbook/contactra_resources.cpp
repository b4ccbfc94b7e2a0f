/*
 * Builds the module's resource set and its type library description, each once, and hands both out
 * through two accessors. The resource set holds a string table, bitmaps, icons, the about box, two
 * property-page dialogs and a version block. Helpers in the anonymous namespace do the work. A
 * generic item builder is wrapped by thin functions that fix the item kind and style bits, and the
 * page dialogs start from a shared frame. One drawing routine paints a scalable address-book
 * picture over a 16-colour palette for every bitmap and icon. The type library gathers four
 * enumerations, a dispatch interface, an event interface and a coclass that ties the two
 * interfaces together. Each public accessor caches its result in a function-local static, so later
 * callers share one const object.
 */
#include "controls/addressbook/contactra_resources.h"

#include "controls/addressbook/contactra_ids.h"
#include "controls/addressbook/contactra_prop_pages.h"
#include "controls/addressbook/contactra_tables.h"
#include "controls/addressbook/engine/field_tags.h"

namespace controls::contactra {

namespace com = platform::com;
using com::DialogItemKind;
namespace style = com::item_style;

namespace {

// The 16 colours of every picture of the module (0x00RRGGBB).
constexpr std::array<std::uint32_t, 16> kPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// Indices into kPalette, not colours. Each picture stores one of these indices per pixel, and this
// file uses only these five.
constexpr std::uint8_t kBlack = 0, kMaroon = 1, kSilver = 7, kGrey = 8, kWhite = 15;

// A bound address book with ruled lines for the entries and a tab at the right edge, at any size.
com::Bitmap address_book_picture(int width, int height) {
  com::Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.palette = kPalette;
  // Every pixel is first set to kSilver, although the loop below writes every pixel again. The
  // product width*height is computed in int before the cast to size_t.
  bitmap.pixels.assign(static_cast<std::size_t>(width * height), kSilver);
  // The proportions scale with the size but have floors. At 16×16: spine = max(2,2) = 2, tab =
  // max(1,1) = 1, ruling = max(3,2) = 3. At 41×40: spine 6, tab 4, ruling 6.
  const int spine = std::max(2, width / 6);
  const int tab = std::max(1, width / 10);
  const int ruling = std::max(3, height / 6);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t colour = kWhite;
      // The right border sits at column width-tab-1, the last column before the tab, so the
      // outline closes against the tab rather than the picture's edge. At width 16 with tab 1, x =
      // 14 is border and x = 15 is tab.
      bool border = x == 0 || y == 0 || x == width - tab - 1 || y == height - 1;
      // The order of the branches sets precedence: tab columns first, so the border never paints
      // over them, then the outline, then the spine, then the rules. The tab shows stripes ruling
      // rows tall, alternating maroon and silver. With ruling 3, rows 0–2 are maroon and rows 3–5
      // are silver.
      if (x >= width - tab) {
        colour = (y / ruling) % 2 == 0 ? kMaroon : kSilver;
      } else if (border) {
        colour = kBlack;
      } else if (x < spine) {
        colour = kMaroon;
      } else if (y % ruling == 0) {
        colour = kGrey;
      }
      // The pixels are stored row by row, so pixel (x, y) sits at y*width + x. For example, (3, 2)
      // in a 16-wide picture is index 35.
      bitmap.pixels[static_cast<std::size_t>(y * width + x)] = colour;
    }
  }
  return bitmap;
}

// Every item in the dialogs below is built here. The wrappers that follow differ only in the kind,
// the id rule and the style bits they pass.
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

// Labels always get kNoItemId, so no code can address them by id; only their caption and place
// matter.
com::DialogItemTemplate label(std::string caption, com::DialogUnits place) {
  return item(com::kNoItemId, DialogItemKind::static_text, std::move(caption), place, style::group);
}

com::DialogItemTemplate check_box(int id, std::string caption, com::DialogUnits place) {
  return item(id, DialogItemKind::check_box, std::move(caption), place,
              style::automatic | style::tab_stop);
}

// The entries become the list's items in the given order. The caption stays empty, since the shown
// entries come from list_items.
com::DialogItemTemplate drop_down_list(int id, com::DialogUnits place,
                                       std::vector<std::string> entries) {
  com::DialogItemTemplate list =
      item(id, DialogItemKind::combo_box, "", place,
           style::drop_down_list | style::vertical_scroll | style::tab_stop);
  list.list_items = std::move(entries);
  return list;
}

com::DialogItemTemplate edit_box(int id, com::DialogUnits place) {
  return item(id, DialogItemKind::edit, "", place,
              style::border | style::tab_stop | style::auto_horizontal_scroll);
}

com::DialogItemTemplate group_box(std::string caption, com::DialogUnits place) {
  return item(com::kNoItemId, DialogItemKind::group_box, std::move(caption), place, 0);
}

// The about box is stored under resource id 1. It shows the module icon, two text lines and an OK
// button carrying com::IDOK.
com::DialogTemplate about_dialog() {
  com::DialogTemplate dialog;
  dialog.resource_id = 1;
  dialog.caption = "About OvContactra Control";
  dialog.place = {34, 22, 260, 55};
  dialog.font_name = "MS Sans Serif";
  dialog.font_points = 8;
  com::DialogItemTemplate icon =
      item(com::kNoItemId, DialogItemKind::icon, "", {10, 10, 18, 20}, 0);
  icon.resource = kIcon;
  dialog.items = {
      icon,
      item(com::kNoItemId, DialogItemKind::static_text,
           "Orvanta Address Book Component, Version 7.0", {40, 10, 170, 8}, 0),
      item(com::kNoItemId, DialogItemKind::static_text, "Copyright (C) the Callora suite's makers",
           {40, 25, 170, 8}, 0),
      item(com::IDOK, DialogItemKind::push_button, "OK", {221, 7, 32, 14},
           style::default_button | style::group | style::tab_stop),
  };
  return dialog;
}

// This is the frame shared by both property pages: the same place, font and child_window setting,
// and no caption or items. Callers add only the items.
com::DialogTemplate page_frame(int resource_id) {
  com::DialogTemplate dialog;
  dialog.resource_id = resource_id;
  dialog.place = {0, 0, 250, 110};
  dialog.font_name = "MS Sans Serif";
  dialog.font_points = 8;
  dialog.child_window = true;
  return dialog;
}

com::DialogTemplate options_dialog() {
  namespace id = options_item;
  com::DialogTemplate dialog = page_frame(kOptionsPageDialog);
  // The target entries "None", "BC:", "CC:", "To" appear in the same order as enumTarget's members
  // in make_type_library. The list-state entries "Closed", "Open", "Default" follow
  // enumListState's order. Keep these lists aligned when a member is added.
  dialog.items = {
      label("&Target type:", {11, 16, 46, 8}),
      drop_down_list(id::TargetType, {11, 26, 37, 34}, {"None", "BC:", "CC:", "To"}),
      check_box(id::DrawBitmaps, "Draw &bitmaps", {61, 18, 58, 10}),
      check_box(id::GenericList, "&Generic address list", {61, 28, 75, 10}),
      check_box(id::UseSavedPosition, "&Use saved position", {10, 58, 76, 10}),
      check_box(id::StartWithAddDialog, "&Start with add dialog", {10, 69, 80, 10}),
      check_box(id::UpdateFrequentlyUsedOnClose, "Update frequently used on &close",
                {10, 80, 119, 10}),
      check_box(id::UpdateFrequentlyUsedOnExit, "Update frequently used on &exit",
                {10, 91, 111, 10}),
      label("Default &list state:", {162, 21, 52, 8}),
      drop_down_list(id::DefaultListState, {162, 31, 66, 42}, {"Closed", "Open", "Default"}),
      check_box(id::EnableListClose, "E&nable list close", {162, 59, 68, 10}),
      check_box(id::EnableListOpen, "Enable list &open", {162, 73, 66, 10}),
      check_box(id::MultipleSelect, "Allow &multiple select", {162, 87, 76, 10}),
      group_box("Multiple Selection Options", {152, 5, 90, 99}),
      group_box("Open/Close options", {6, 47, 137, 57}),
      group_box("Options", {7, 5, 136, 39}),
  };
  return dialog;
}

com::DialogTemplate settings_dialog() {
  namespace id = settings_item;
  com::DialogTemplate dialog = page_frame(kSettingsPageDialog);
  // The edit boxes here match the BSTR properties of the dispatch interface and the check boxes
  // match its VARIANT_BOOL ones. The close and exit check boxes each sit beside the edit box for
  // that button's text.
  dialog.items = {
      label("Dialog &caption:", {7, 2, 47, 8}),
      edit_box(id::DialogCaption, {9, 11, 78, 14}),
      label("&Dial button text:", {19, 62, 49, 8}),
      edit_box(id::DialButtonText, {19, 71, 60, 14}),
      check_box(id::DismissOnDial, "D&ismiss  on dial", {19, 90, 65, 10}),
      check_box(id::ShowCloseButton, "Cl&ose button", {127, 15, 54, 10}),
      edit_box(id::CloseButtonText, {186, 13, 40, 14}),
      check_box(id::ShowExitButton, "E&xit button", {127, 32, 48, 10}),
      edit_box(id::ExitButtonText, {186, 30, 40, 14}),
      label("&Mail button text:", {135, 62, 50, 8}),
      edit_box(id::MailButtonText, {135, 71, 59, 14}),
      check_box(id::DismissOnMail, "Di&smiss on mail", {135, 90, 64, 10}),
      group_box("Dial Options", {8, 53, 99, 52}),
      group_box("Mail Options", {119, 52, 121, 54}),
      group_box("Buttons", {119, 3, 121, 45}),
      label("Address Book Name:", {7, 27, 75, 8}),
      edit_box(id::AddressBookName, {9, 36, 78, 14}),
  };
  return dialog;
}

// The version text appears four times: in both fields and in the FileVersion and ProductVersion
// strings. A change must touch all four. OLESelfRegister is present with an empty value.
control_template::VersionBlock version_block() {
  control_template::VersionBlock version;
  version.file_version = "7. 0. 0. 2";
  version.product_version = "7. 0. 0. 2";
  version.strings = {
      {"CompanyName", "The Callora suite"},
      {"FileDescription", "Orvanta Address Book OCX"},
      {"FileVersion", "7. 0. 0. 2"},
      {"InternalName", "Contactra"},
      {"LegalCopyright", "Copyright (C) the Callora suite's makers"},
      {"OriginalFilename", "Contactra.OCX"},
      {"ProductName", "Orvanta Address Book OCX"},
      {"ProductVersion", "7. 0. 0. 2"},
      {"OLESelfRegister", ""},
  };
  return version;
}

control_template::ModuleResources make_resources() {
  control_template::ModuleResources resources;
  // The string table holds id 1 plus the type name and caption of each property page, keyed by the
  // same constants the page code includes from contactra_prop_pages.h and contactra_ids.h.
  resources.strings = {
      {1, "Orvanta Address Book"},
      {kOptionsPageTypeNameString, "Orvanta Address Book Property Page"},
      {kOptionsPageCaptionString, "Options"},
      {kSettingsPageTypeNameString, "Orvanta Address Book Settings Property Page"},
      {kSettingsPageCaptionString, "Settings"},
  };
  // Each picture is drawn afresh from its size, so the 16×16 image is drawn twice: once for the
  // toolbox bitmap and once for the small icon image. The icon pairs a 32×32 image with that 16×16
  // one.
  resources.bitmaps = {{1, address_book_picture(41, 40)},
                       {kToolboxBitmap, address_book_picture(16, 16)}};
  resources.icons = {{kIcon, {address_book_picture(32, 32), address_book_picture(16, 16)}}};
  // The dialog keys must match each template's own resource_id: 1 for the about box, and the page
  // constants passed to page_frame.
  resources.dialogs = {{1, about_dialog()},
                       {kOptionsPageDialog, options_dialog()},
                       {kSettingsPageDialog, settings_dialog()}};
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

// Builds one member per entry of kFieldTags, in table order, taking each name and value from the
// table with empty help text. enumFieldData thus follows the engine's tag table, with no second
// list to keep in step.
com::TypeDescription field_enumeration() {
  std::vector<com::EnumMemberDescription> members;
  for (const ::contactra::engine::FieldTagEntry& field : ::contactra::engine::kFieldTags) {
    members.push_back({field.name, field.field, ""});
  }
  return enumeration("enumFieldData", std::move(members));
}

// The fields are given in MemberDescription's order: id, name, kind, type or result, parameters.
// Properties always have an empty parameter list.
com::MemberDescription property(com::DispId id, std::string name, std::string type) {
  return com::MemberDescription{
      id, std::move(name), com::MemberDescriptionKind::property, std::move(type), {}};
}

com::MemberDescription method(com::DispId id, std::string name, std::string result,
                              std::vector<std::string> parameters = {}) {
  return com::MemberDescription{id, std::move(name), com::MemberDescriptionKind::method,
                                std::move(result), std::move(parameters)};
}

// The dispatch ids come from dispid, except AboutBox, which uses the standard
// com::DISPID_ABOUTBOX.
com::TypeDescription dispatch_interface() {
  com::TypeDescription dispatch;
  dispatch.kind = com::TypeKind::dispatch;
  dispatch.name = "_DContactra";
  dispatch.id = DIID__DContactra;
  dispatch.help = "Dispatch interface for Contactra Control";
  dispatch.flags = com::type_flag::hidden;
  // The library's order: AddressCount stands right after CurrentAddressIndex.
  dispatch.members = {
      property(dispid::DefaultListState, "DefaultListState", "enumListState"),
      property(dispid::MultipleSelect, "MultipleSelect", "VARIANT_BOOL"),
      property(dispid::DrawBitmaps, "DrawBitmaps", "VARIANT_BOOL"),
      property(dispid::EnableListClose, "EnableListClose", "VARIANT_BOOL"),
      property(dispid::GenericList, "GenericList", "VARIANT_BOOL"),
      property(dispid::ShowCloseButton, "ShowCloseButton", "VARIANT_BOOL"),
      property(dispid::ShowExitButton, "ShowExitButton", "VARIANT_BOOL"),
      property(dispid::StartWithAddDialog, "StartWithAddDialog", "VARIANT_BOOL"),
      property(dispid::UseSavedPosition, "UseSavedPosition", "VARIANT_BOOL"),
      property(dispid::UpdateFrequentlyUsedOnClose, "UpdateFrequentlyUsedOnClose", "VARIANT_BOOL"),
      property(dispid::UpdateFrequentlyUsedOnExit, "UpdateFrequentlyUsedOnExit", "VARIANT_BOOL"),
      property(dispid::EnableListOpen, "EnableListOpen", "VARIANT_BOOL"),
      property(dispid::TargetType, "TargetType", "enumTarget"),
      property(dispid::DialogCaption, "DialogCaption", "BSTR"),
      property(dispid::CloseButtonText, "CloseButtonText", "BSTR"),
      property(dispid::DismissOnMail, "DismissOnMail", "VARIANT_BOOL"),
      property(dispid::DismissOnDial, "DismissOnDial", "VARIANT_BOOL"),
      property(dispid::DialButtonText, "DialButtonText", "BSTR"),
      property(dispid::MailButtonText, "MailButtonText", "BSTR"),
      property(dispid::ExitButtonText, "ExitButtonText", "BSTR"),
      property(dispid::CurrentAddressIndex, "CurrentAddressIndex", "long"),
      property(dispid::AddressCount, "AddressCount", "long"),
      property(dispid::AddressBookName, "AddressBookName", "BSTR"),
      property(dispid::AddressBookCount, "AddressBookCount", "long"),
      property(dispid::CurrentAddressBookIndex, "CurrentAddressBookIndex", "long"),
      method(dispid::GetBoolFieldData, "GetBoolFieldData", "VARIANT_BOOL", {"long FieldTag"}),
      method(dispid::GetStringFieldData, "GetStringFieldData", "BSTR", {"long FieldTag"}),
      method(dispid::GetLongFieldData, "GetLongFieldData", "long", {"long FieldTag"}),
      method(dispid::OpenDatabase, "OpenDatabase", "VARIANT_BOOL"),
      method(dispid::CloseDatabase, "CloseDatabase", "void"),
      method(dispid::Execute, "Execute", "VARIANT_BOOL"),
      method(com::DISPID_ABOUTBOX, "AboutBox", "void"),
  };
  return dispatch;
}

// The event interface has two members, Dial and Mail, both void and without parameters. Unlike the
// dispatch interface, it sets no hidden flag.
com::TypeDescription event_interface() {
  com::TypeDescription events;
  events.kind = com::TypeKind::dispatch;
  events.name = "_DContactraEvents";
  events.id = DIID__DContactraEvents;
  events.help = "Event interface for Contactra Control";
  events.members = {method(event_dispid::Dial, "Dial", "void"),
                    method(event_dispid::Mail, "Mail", "void")};
  return events;
}

// The types are added in this order: the field enum, the three fixed enums, the two interfaces,
// then the coclass.
com::TypeLibraryDescription make_type_library() {
  com::TypeLibraryDescription library;
  library.id = LIBID_ContactraLib;
  library.name = "ContactraLib";
  library.major = 1;
  library.minor = 0;
  library.locale = 0x0409;
  library.flags = com::LIBFLAG_FCONTROL;
  library.help_string = "Orvanta AddressBook";
  library.help_file = "OvContactra.Hlp>commands";
  library.help_context = 0;

  library.types.push_back(field_enumeration());
  // enumReturnType takes literal values 0 and 1, while enumListState and enumTarget take named
  // constants.
  library.types.push_back(
      enumeration("enumReturnType", {{"RETURN_FULL", 0, "Return Full Addresses"},
                                     {"RETURN_EMAIL", 1, "Return E-Mail Addresses"}}));
  library.types.push_back(
      enumeration("enumListState", {{"DEFAULT_CLOSED", DEFAULT_CLOSED, "List closed at start"},
                                    {"DEFAULT_OPEN", DEFAULT_OPEN, "List open at start"},
                                    {"DEFAULT_AT_START", DEFAULT_AT_START, "Default list state"}}));
  library.types.push_back(enumeration("enumTarget", {{"TARGET_NONE", TARGET_NONE, "None Specified"},
                                                     {"TARGET_BC", TARGET_BC, "Blind Copy"},
                                                     {"TARGET_CC", TARGET_CC, "Carbon Copy"},
                                                     {"TARGET_TO", TARGET_TO, "To"}}));
  library.types.push_back(dispatch_interface());
  library.types.push_back(event_interface());

  // The coclass is marked creatable and a control. It points at the two interfaces through the
  // same DIID constants those interfaces use as their ids.
  com::TypeDescription address_book;
  address_book.kind = com::TypeKind::coclass;
  address_book.name = "OvAddressBook";
  address_book.id = CLSID_ContactraCtrl;
  address_book.help = "Orvanta AddressBook";
  address_book.help_context = 101;
  address_book.flags = com::type_flag::creatable | com::type_flag::control;
  address_book.default_interface = DIID__DContactra;
  address_book.default_source = DIID__DContactraEvents;
  library.types.push_back(address_book);
  return library;
}

}  // namespace

// A function-local static: make_resources runs on the first call only, and C++11 runs that
// initialiser once even if first calls race. The reference stays valid until the program ends.
const control_template::ModuleResources& contactra_resources() {
  static const control_template::ModuleResources resources = make_resources();
  return resources;
}

// Built on the first call in the same way, and shared by every later caller.
const com::TypeLibraryDescription& contactra_type_library() {
  static const com::TypeLibraryDescription library = make_type_library();
  return library;
}

}  // namespace controls::contactra
