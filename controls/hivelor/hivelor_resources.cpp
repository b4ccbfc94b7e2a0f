/*
 * Describes the registry control module's resources and type library as data, building most pieces
 * from the shared control_template helpers. make_resources gathers the string table, the generated
 * cabinet pictures, the about box, the General page's dialog and the version block.
 * make_type_library adds two enumerations, the dispatch interface built from the control's
 * property table plus its methods, an empty event interface and the control class. The two public
 * accessors build each description on the first call and return the same object after that.
 */
#include "controls/hivelor/hivelor_resources.h"

#include "controls/hivelor/hivelor_ctrl.h"
#include "controls/hivelor/hivelor_dispids.h"
#include "controls/hivelor/hivelor_ids.h"
#include "controls/hivelor/hivelor_prop_page.h"
#include "controls/template/resource_parts.h"
#include "controls/template/type_library_parts.h"

namespace controls::hivelor {

namespace com = platform::com;
namespace parts = control_template;

namespace {

// Colour indices of the pictures (control_template::kPicturePalette).
constexpr std::uint8_t kBlack = 0, kNavy = 4, kSilver = 7, kGrey = 8, kYellow = 11, kWhite = 15;

// A cabinet of three drawers, each with a small key: our registry's picture, at any size.
com::Bitmap cabinet_picture(int size) {
  com::Bitmap bitmap = parts::blank_picture(size, size, kSilver);
  // Each drawer gets (size - 2) / 3 rows inside the one-pixel border: size 29 gives 9, so rows
  // 1-9, 10-18 and 19-27 form the three drawers.
  const int drawer = (size - 2) / 3;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t colour = kSilver;
      bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      // The drawer > 0 guards stop a division by zero below size 5, where every inner pixel then
      // counts as row 0 of drawer 0.
      int row = drawer > 0 ? (y - 1) / drawer : 0;
      int in_drawer = drawer > 0 ? (y - 1) % drawer : 0;
      // The tests run in priority order: navy border, grey drawer divider, key, grey right and
      // bottom inner edge, then white left and top inner edge.
      if (border) {
        colour = kNavy;
      } else if (in_drawer == 0 && row > 0) {
        // At size 29 the dividers fall on y = 10 and y = 19; drawer 0 gets none because row 0 is
        // excluded.
        colour = kGrey;
      } else if (in_drawer == drawer / 2 && x > size / 3 && x < size * 2 / 3) {
        // The key sits on each drawer's middle row (y = 5, 14, 23 at size 29) for x from 10 to 18;
        // its leftmost pixel, x = size / 3 + 1 = 10, is kYellow and the rest kBlack.
        colour = x == size / 3 + 1 ? kYellow : kBlack;
      } else if (x == size - 2 || y == size - 2) {
        colour = kGrey;
      } else if (x == 1 || y == 1) {
        colour = kWhite;
      }
      // The loop writes every pixel in row-major order, at index y * size + x.
      bitmap.pixels[static_cast<std::size_t>(y * size + x)] = colour;
    }
  }
  return bitmap;
}

com::DialogTemplate page_dialog() {
  // The frame is built under kPageDialog, the id CHivelorPropPage loads its dialog by.
  com::DialogTemplate dialog = parts::property_page_frame(kPageDialog);
  // The drop-down's six entries follow enumRootKey's values 0 to 5, so the page's selected index
  // is also the RootKey number.
  dialog.items = {
      parts::label("&Root Key:", {6, 8, 30, 8}),
      parts::drop_down_list(page_item::RootKey, {6, 19, 103, 61},
                            {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                             "HKEY_USERS", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"}),
      parts::label("&SubKey:", {7, 41, 26, 8}),
      parts::edit_box(page_item::SubKey, {7, 51, 131, 14}),
      parts::label("&Item:", {9, 73, 15, 8}),
      parts::edit_box(page_item::Item, {9, 82, 116, 14}),
      parts::radio_button(page_item::StringMode, "S&tring", {160, 17, 33, 10}),
      parts::radio_button(page_item::BooleanMode, "&Boolean", {160, 46, 42, 10}),
      parts::radio_button(page_item::WordMode, "&Word", {160, 68, 33, 10}),
      parts::edit_box(page_item::String, {172, 28, 63, 14}),
      parts::check_box(page_item::Boolean, "FALSE", {172, 56, 37, 10}),
      parts::edit_box(page_item::Word, {172, 80, 51, 14}),
      parts::group_box("Default Key Value", {151, 2, 91, 99}),
  };
  return dialog;
}

control_template::ModuleResources make_resources() {
  control_template::ModuleResources resources;
  // String 100, "General", is the page caption CHivelorPropPage loads through kPageCaptionString.
  resources.strings = {{1, "Registry Control"}, {2, "Registry Property Page"}, {100, "General"}};
  // One generated picture serves at 29 pixels under id 1, at 21 pixels for the toolbox, and at 32
  // and 16 pixels as the two images of icon kIcon, which the about dialog also shows.
  resources.bitmaps = {{1, cabinet_picture(29)}, {kToolboxBitmap, cabinet_picture(21)}};
  resources.icons = {{kIcon, {cabinet_picture(32), cabinet_picture(16)}}};
  resources.dialogs = {
      {1, parts::about_dialog("About Registry Control", "Registry Control, Version 7.0", kIcon)},
      {kPageDialog, page_dialog()}};
  resources.version = parts::module_version_block(
      {"Registry Control Module", "Hivelor", "Hivelor OLE Control Module"});
  return resources;
}

com::TypeDescription hivelor_dispatch() {
  using parts::method_member;
  std::vector<com::MemberDescription> members =
      parts::library_properties(CHivelorCtrl::property_table());
  for (com::MemberDescription& method : std::vector<com::MemberDescription>{
           method_member(dispid::Read, "Read", "VARIANT_BOOL"),
           method_member(dispid::PutString, "PutString", "VARIANT_BOOL"),
           method_member(dispid::PutWord, "PutWord", "VARIANT_BOOL"),
           method_member(dispid::PutBoolean, "PutBoolean", "VARIANT_BOOL"),
           method_member(dispid::CreateKey, "CreateKey", "VARIANT_BOOL"),
           method_member(dispid::DeleteKey, "DeleteKey", "VARIANT_BOOL"),
           method_member(dispid::DeleteValue, "DeleteValue", "VARIANT_BOOL"),
           method_member(com::DISPID_ABOUTBOX, "AboutBox", "void"),
       }) {
    // Each entry is moved out of the temporary vector, which the loop keeps alive for its whole
    // run.
    members.push_back(std::move(method));
  }
  // Every method returns VARIANT_BOOL except AboutBox, which returns void.
  return parts::dispatch_interface("_DHivelor", DIID__DHivelor,
                                   "Dispatch interface for Hivelor Control", std::move(members));
}

com::TypeLibraryDescription make_type_library() {
  using parts::enumeration_type;
  com::TypeLibraryDescription library = parts::control_type_library(
      LIBID_HivelorLib, "HivelorLib", "Registration Database OCX", "Hivelor.Hlp>commands");
  // enumRootKey's order 0-5 matches the page's drop-down, and the control's persisted RootKey
  // default of 0 is CLASSES_ROOT.
  library.types.push_back(enumeration_type("enumRootKey", {{"CLASSES_ROOT", 0, "CLASSES_ROOT"},
                                                           {"CURRENT_USER", 1, "CURRENT_USER"},
                                                           {"LOCAL_MACHINE", 2, "LOCAL_MACHINE"},
                                                           {"USERS", 3, "USERS"},
                                                           {"CURRENT_CONFIG", 4, "CURRENT_CONFIG"},
                                                           {"DYN_DATA", 5, "DYN_DATA"}}));
  // These 0-11 numbers are what the HivelorDataType property holds; 0, TYPE_NONE, is the value a
  // load resets it to.
  library.types.push_back(
      enumeration_type("enumType", {{"TYPE_NONE", 0, "None"},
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
  library.types.push_back(hivelor_dispatch());
  // The event interface is declared with no members.
  library.types.push_back(parts::event_interface("_DHivelorEvents", DIID__DHivelorEvents,
                                                 "Event interface for Hivelor Control", {}));
  library.types.push_back(parts::control_class("Registry", CLSID_HivelorCtrl, "Hivelor Control",
                                               DIID__DHivelor, DIID__DHivelorEvents));
  return library;
}

}  // namespace

const control_template::ModuleResources& hivelor_resources() {
  // The static is built on the first call, the language runs that initialization only once even
  // when first calls overlap, and later calls return the same object.
  static const control_template::ModuleResources resources = make_resources();
  return resources;
}

const com::TypeLibraryDescription& hivelor_type_library() {
  static const com::TypeLibraryDescription library = make_type_library();
  return library;
}

}  // namespace controls::hivelor
