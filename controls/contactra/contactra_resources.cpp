/*
 * Builds the control module's resources and its type library as plain data. The pictures are drawn
 * in code from a small palette at the sizes each resource needs. The two page dialogs are laid out
 * from the item ids the property pages bind to. The type library combines an enumeration taken
 * from the engine's field table, fixed enumerations, a dispatch interface made of the control's
 * property table plus its methods, an event interface and the coclass. Both objects are made on
 * the first call to their accessor and are shared afterwards.
 */
#include "controls/contactra/contactra_resources.h"

#include "controls/contactra/contactra_ctrl.h"
#include "controls/contactra/contactra_dispids.h"
#include "controls/contactra/contactra_enums.h"
#include "controls/contactra/contactra_ids.h"
#include "controls/contactra/contactra_prop_pages.h"
#include "controls/contactra/engine/field_tags.h"
#include "controls/template/resource_parts.h"
#include "controls/template/type_library_parts.h"

namespace controls::contactra {

namespace com = platform::com;
namespace parts = control_template;

namespace {

// Colour indices of the pictures (control_template::kPicturePalette).
constexpr std::uint8_t kBlack = 0, kMaroon = 1, kSilver = 7, kGrey = 8, kWhite = 15;

// A bound address book with ruled lines for the entries and a tab at the right edge, at any size.
com::Bitmap address_book_picture(int width, int height) {
  // Every pixel is written again by the loop below.
  com::Bitmap bitmap = parts::blank_picture(width, height, kSilver);
  // Proportions keep a floor so small pictures still show each part. At 16×16: spine max(2,2)=2,
  // tab max(1,1)=1, ruling max(3,2)=3. At 41×40: spine 6, tab 4, ruling 6.
  const int spine = std::max(2, width / 6);
  const int tab = std::max(1, width / 10);
  const int ruling = std::max(3, height / 6);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t colour = kWhite;
      // The border covers the left, top and bottom edges and the column just left of the tab; the
      // tab columns form the right side.
      bool border = x == 0 || y == 0 || x == width - tab - 1 || y == height - 1;
      // The tests run in order. The tab wins over the border, so the tab has no black outline. The
      // border wins over the spine, so the spine's outer column and ends stay black.
      if (x >= width - tab) {
        // The tab alternates bands of ruling rows. With ruling 3, rows 0–2 are maroon, rows 3–5
        // silver, and so on.
        colour = (y / ruling) % 2 == 0 ? kMaroon : kSilver;
      } else if (border) {
        colour = kBlack;
      } else if (x < spine) {
        colour = kMaroon;
      } else if (y % ruling == 0) {
        colour = kGrey;
      }
      // Row-major: pixel (x, y) is at y*width + x.
      bitmap.pixels[static_cast<std::size_t>(y * width + x)] = colour;
    }
  }
  return bitmap;
}

com::DialogTemplate options_dialog() {
  namespace id = options_item;
  com::DialogTemplate dialog = parts::property_page_frame(kOptionsPageDialog);
  // Each drop-down's string order is what the page's DDX_CBIndex and the type library's
  // enumerations rely on; reordering the strings changes the stored values.
  dialog.items = {
      parts::label("&Target type:", {11, 16, 46, 8}),
      parts::drop_down_list(id::TargetType, {11, 26, 37, 34}, {"None", "BC:", "CC:", "To"}),
      parts::check_box(id::DrawBitmaps, "Draw &bitmaps", {61, 18, 58, 10}),
      parts::check_box(id::GenericList, "&Generic address list", {61, 28, 75, 10}),
      parts::check_box(id::UseSavedPosition, "&Use saved position", {10, 58, 76, 10}),
      parts::check_box(id::StartWithAddDialog, "&Start with add dialog", {10, 69, 80, 10}),
      parts::check_box(id::UpdateFrequentlyUsedOnClose, "Update frequently used on &close",
                       {10, 80, 119, 10}),
      parts::check_box(id::UpdateFrequentlyUsedOnExit, "Update frequently used on &exit",
                       {10, 91, 111, 10}),
      parts::label("Default &list state:", {162, 21, 52, 8}),
      parts::drop_down_list(id::DefaultListState, {162, 31, 66, 42}, {"Closed", "Open", "Default"}),
      parts::check_box(id::EnableListClose, "E&nable list close", {162, 59, 68, 10}),
      parts::check_box(id::EnableListOpen, "Enable list &open", {162, 73, 66, 10}),
      parts::check_box(id::MultipleSelect, "Allow &multiple select", {162, 87, 76, 10}),
      parts::group_box("Multiple Selection Options", {152, 5, 90, 99}),
      parts::group_box("Open/Close options", {6, 47, 137, 57}),
      parts::group_box("Options", {7, 5, 136, 39}),
  };
  return dialog;
}

com::DialogTemplate settings_dialog() {
  namespace id = settings_item;
  com::DialogTemplate dialog = parts::property_page_frame(kSettingsPageDialog);
  dialog.items = {
      parts::label("Dialog &caption:", {7, 2, 47, 8}),
      parts::edit_box(id::DialogCaption, {9, 11, 78, 14}),
      parts::label("&Dial button text:", {19, 62, 49, 8}),
      parts::edit_box(id::DialButtonText, {19, 71, 60, 14}),
      parts::check_box(id::DismissOnDial, "D&ismiss  on dial", {19, 90, 65, 10}),
      parts::check_box(id::ShowCloseButton, "Cl&ose button", {127, 15, 54, 10}),
      parts::edit_box(id::CloseButtonText, {186, 13, 40, 14}),
      parts::check_box(id::ShowExitButton, "E&xit button", {127, 32, 48, 10}),
      parts::edit_box(id::ExitButtonText, {186, 30, 40, 14}),
      parts::label("&Mail button text:", {135, 62, 50, 8}),
      parts::edit_box(id::MailButtonText, {135, 71, 59, 14}),
      parts::check_box(id::DismissOnMail, "Di&smiss on mail", {135, 90, 64, 10}),
      parts::group_box("Dial Options", {8, 53, 99, 52}),
      parts::group_box("Mail Options", {119, 52, 121, 54}),
      parts::group_box("Buttons", {119, 3, 121, 45}),
      parts::label("Address Book Name:", {7, 27, 75, 8}),
      parts::edit_box(id::AddressBookName, {9, 36, 78, 14}),
  };
  return dialog;
}

// Ids tie these resources to their users. Dialogs 100 and 101 are loaded by the page constructors.
// String ids 2 and 101 go to the page factories, and 100 and 102 are the page captions. Bitmap 203
// is the toolbox picture, and icon 202 carries 32×32 and 16×16 images and is shown by about dialog
// 1.
control_template::ModuleResources make_resources() {
  control_template::ModuleResources resources;
  resources.strings = {
      {1, "Orvanta Address Book"},
      {kOptionsPageTypeNameString, "Orvanta Address Book Property Page"},
      {kOptionsPageCaptionString, "Options"},
      {kSettingsPageTypeNameString, "Orvanta Address Book Settings Property Page"},
      {kSettingsPageCaptionString, "Settings"},
  };
  resources.bitmaps = {{1, address_book_picture(41, 40)},
                       {kToolboxBitmap, address_book_picture(16, 16)}};
  resources.icons = {{kIcon, {address_book_picture(32, 32), address_book_picture(16, 16)}}};
  resources.dialogs = {
      {1, parts::about_dialog("About OvContactra Control",
                              "Orvanta Address Book Component, Version 7.0", kIcon)},
      {kOptionsPageDialog, options_dialog()},
      {kSettingsPageDialog, settings_dialog()}};
  resources.version = parts::module_version_block(
      {"Orvanta Address Book OCX", "Contactra", "Orvanta Address Book OCX"});
  return resources;
}

// One enumeration member per entry of the engine's kFieldTags, in table order, with its name, its
// field value and an empty help string.
com::TypeDescription field_enumeration() {
  std::vector<com::EnumMemberDescription> members;
  for (const ::contactra::engine::FieldTagEntry& field : ::contactra::engine::kFieldTags) {
    members.push_back({field.name, field.field, ""});
  }
  return parts::enumeration_type("enumFieldData", std::move(members));
}

// The control's properties come first from its property table; the methods follow in this order.
// AboutBox uses the standard DISPID_ABOUTBOX.
com::TypeDescription contactra_dispatch() {
  using parts::method_member;
  std::vector<com::MemberDescription> members =
      parts::library_properties(CContactraCtrl::property_table());
  for (com::MemberDescription& method : std::vector<com::MemberDescription>{
           method_member(dispid::GetBoolFieldData, "GetBoolFieldData", "VARIANT_BOOL",
                         {"long FieldTag"}),
           method_member(dispid::GetStringFieldData, "GetStringFieldData", "BSTR",
                         {"long FieldTag"}),
           method_member(dispid::GetLongFieldData, "GetLongFieldData", "long", {"long FieldTag"}),
           method_member(dispid::OpenDatabase, "OpenDatabase", "VARIANT_BOOL"),
           method_member(dispid::CloseDatabase, "CloseDatabase", "void"),
           method_member(dispid::Execute, "Execute", "VARIANT_BOOL"),
           method_member(com::DISPID_ABOUTBOX, "AboutBox", "void"),
       }) {
    // The temporary vector lives for the whole loop, so each method is moved out of it safely.
    members.push_back(std::move(method));
  }
  return parts::dispatch_interface("_DContactra", DIID__DContactra,
                                   "Dispatch interface for Contactra Control", std::move(members));
}

// Declares the two events, Dial and Mail, neither with parameters.
com::TypeDescription contactra_events() {
  return parts::event_interface("_DContactraEvents", DIID__DContactraEvents,
                                "Event interface for Contactra Control",
                                {parts::method_member(event_dispid::Dial, "Dial", "void"),
                                 parts::method_member(event_dispid::Mail, "Mail", "void")});
}

// The interfaces are pushed before the coclass that names their ids. enumListState and enumTarget
// take their values from the same constants the Options page's lists follow; enumReturnType is
// fixed at 0 and 1.
com::TypeLibraryDescription make_type_library() {
  using parts::enumeration_type;
  com::TypeLibraryDescription library = parts::control_type_library(
      LIBID_ContactraLib, "ContactraLib", "Orvanta AddressBook", "OvContactra.Hlp>commands");

  library.types.push_back(field_enumeration());
  library.types.push_back(
      enumeration_type("enumReturnType", {{"RETURN_FULL", 0, "Return Full Addresses"},
                                          {"RETURN_EMAIL", 1, "Return E-Mail Addresses"}}));
  library.types.push_back(enumeration_type(
      "enumListState", {{"DEFAULT_CLOSED", DEFAULT_CLOSED, "List closed at start"},
                        {"DEFAULT_OPEN", DEFAULT_OPEN, "List open at start"},
                        {"DEFAULT_AT_START", DEFAULT_AT_START, "Default list state"}}));
  library.types.push_back(
      enumeration_type("enumTarget", {{"TARGET_NONE", TARGET_NONE, "None Specified"},
                                      {"TARGET_BC", TARGET_BC, "Blind Copy"},
                                      {"TARGET_CC", TARGET_CC, "Carbon Copy"},
                                      {"TARGET_TO", TARGET_TO, "To"}}));
  library.types.push_back(contactra_dispatch());
  library.types.push_back(contactra_events());

  library.types.push_back(parts::control_class("OvAddressBook", CLSID_ContactraCtrl,
                                               "Orvanta AddressBook", DIID__DContactra,
                                               DIID__DContactraEvents));
  return library;
}

}  // namespace

// A function-local static: built once, even under concurrent first calls, and the same object is
// returned afterwards.
const control_template::ModuleResources& contactra_resources() {
  static const control_template::ModuleResources resources = make_resources();
  return resources;
}

const com::TypeLibraryDescription& contactra_type_library() {
  static const com::TypeLibraryDescription library = make_type_library();
  return library;
}

}  // namespace controls::contactra
