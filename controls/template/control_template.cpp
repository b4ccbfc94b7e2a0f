/*
 * Implements the control template: the constructor ties the module's type library to the
 * framework, names the dispatch and event interfaces, sizes the control to the face bitmap and
 * adds the Edit and Properties verbs. The overrides answer the container from the stored
 * ControlValues. The face bitmap is loaded afresh for each sizing and drawing; when it is missing
 * the control keeps its default size and draws nothing.
 */
#include "controls/template/control_template.h"

#include "controls/template/module_definition.h"

namespace controls::control_template {

namespace com = platform::com;

namespace {

// The module's page list: filled on the first request, then kept for the module's life.
struct PropertyPageList {
  std::vector<com::Guid> ids;
  // -1 marks a list not yet filled, so an empty page list (count 0) is still filled only once.
  int count = -1;
};

PropertyPageList& module_page_list() {
  static PropertyPageList list;
  return list;
}

}  // namespace

ControlTemplate::ControlTemplate(ControlValues values) : values_(std::move(values)) {
  com::set_module_type_library(module_definition().type_library);
  InitializeIIDs(values_.dispatch_interface, values_.event_interface);
  if (auto face = LoadBitmap(kFaceBitmap)) SetInitialSize(face->width, face->height);
  add_verb("&Edit", [this] { OnEdit(); });
  add_verb("&Properties...", [this] { OnProperties(); });
}

ControlTemplate::~ControlTemplate() = default;

std::string ControlTemplate::user_type_name() const {
  return LoadString(GetUserTypeNameID());
}

com::HRESULT ControlTemplate::GetTypeLib(std::uint32_t locale, com::ITypeLib** library) {
  return com::LoadRegTypeLib(values_.type_library, values_.major, values_.minor, locale, library);
}

const com::Guid* ControlTemplate::GetPropPageIDs(unsigned& count) {
  PropertyPageList& list = module_page_list();
  // Only the first call copies this control's pages; later calls, from any control of the module,
  // return that same copy.
  if (list.count == -1) {
    list.ids = values_.property_pages;
    list.count = static_cast<int>(list.ids.size());
  }
  count = static_cast<unsigned>(list.count);
  return list.ids.data();
}

bool ControlTemplate::PreCreateWindow(com::WindowCreation& creation) {
  if (auto face = LoadBitmap(kFaceBitmap)) {
    creation.cx = face->width;
    creation.cy = face->height;
  }
  return ComControl::PreCreateWindow(creation);
}

void ControlTemplate::OnDraw(com::Canvas& canvas, const com::Rect& bounds, const com::Rect&) {
  auto face = LoadBitmap(kFaceBitmap);
  if (!face) return;
  com::render_bitmap(*face, com::Rect{0, 0, face->width, face->height}, canvas, bounds);
}

bool ControlTemplate::OnSetExtent(const com::Size&) {
  // Returning false refuses every new extent, so the control stays at the size it was given from
  // the face bitmap.
  return false;
}

void ControlTemplate::OnResetState() {
  ComControl::OnResetState();
}

void ControlTemplate::AboutBox() {
  auto layout = LoadDialog(kAboutDialog);
  // With no About dialog in the resources, nothing is shown.
  if (!layout) return;
  com::DialogModel dialog(std::move(*layout));
  RunModalDialog(dialog);
}

com::DispatchMember ControlTemplate::about_box_member() {
  return com::method(com::DISPID_ABOUTBOX, "AboutBox", com::VariantType::empty, [this] {
    AboutBox();
    return com::Variant();
  });
}

}  // namespace controls::control_template
