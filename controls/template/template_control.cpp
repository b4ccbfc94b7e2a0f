/*
 * Gives every template control its shared behaviour. The constructor sets the module's type
 * library, declares the control's interfaces, takes its initial size from the face bitmap and adds
 * two verbs. The face bitmap also fixes the window size and is stretched over the bounds when
 * drawn, and extent changes are refused. The property-page list is cached once for the whole
 * module, so the first control that asks decides it for all the others.
 */
#include "controls/template/template_control.h"

#include "controls/template/module_definition.h"

namespace controls::control_template {

namespace com = platform::com;

namespace {

// The module's page list: filled on the first request, then kept for the module's life.
struct PropertyPageList {
  std::vector<com::Guid> ids;
  // A count of -1 marks a list that has not been filled yet.
  int count = -1;
};

PropertyPageList& module_page_list() {
  // This is a function-local static, so every TemplateControl in the module shares the same list.
  static PropertyPageList list;
  return list;
}

}  // namespace

TemplateControl::TemplateControl(ControlValues values) : values_(std::move(values)) {
  com::set_module_type_library(module_definition().type_library);
  InitializeIIDs(values_.dispatch_interface, values_.event_interface);
  // Without a face bitmap the initial size stays at the base class's default.
  if (auto face = LoadBitmap(kFaceBitmap)) SetInitialSize(face->width, face->height);
  // Both verbs capture this, so they must not outlive the control.
  add_verb("&Edit", [this] { OnEdit(); });
  add_verb("&Properties...", [this] { OnProperties(); });
}

TemplateControl::~TemplateControl() = default;

std::string TemplateControl::user_type_name() const {
  return LoadString(GetUserTypeNameID());
}

com::HRESULT TemplateControl::GetTypeLib(std::uint32_t locale, com::ITypeLib** library) {
  return com::LoadRegTypeLib(values_.type_library, values_.major, values_.minor, locale, library);
}

const com::Guid* TemplateControl::GetPropPageIDs(unsigned& count) {
  PropertyPageList& list = module_page_list();
  if (list.count == -1) {
    // Only the first call copies its own values_.property_pages; later controls get that same list
    // whatever theirs holds.
    list.ids = values_.property_pages;
    list.count = static_cast<int>(list.ids.size());
  }
  count = static_cast<unsigned>(list.count);
  // The vector never changes after it is filled, so the pointer stays valid for the module's life.
  return list.ids.data();
}

bool TemplateControl::PreCreateWindow(com::WindowCreation& creation) {
  if (auto face = LoadBitmap(kFaceBitmap)) {
    // The face bitmap's size replaces the size asked for, matching the size set at construction.
    creation.cx = face->width;
    creation.cy = face->height;
  }
  return Control::PreCreateWindow(creation);
}

void TemplateControl::OnDraw(com::Canvas& canvas, const com::Rect& bounds, const com::Rect&) {
  auto face = LoadBitmap(kFaceBitmap);
  if (!face) return;
  // The whole bitmap is scaled into bounds; without a face bitmap nothing is drawn.
  com::render_bitmap(*face, com::Rect{0, 0, face->width, face->height}, canvas, bounds);
}

bool TemplateControl::OnSetExtent(const com::Size&) {
  // Returning false refuses every new extent, so the control keeps its bitmap's size.
  return false;
}

void TemplateControl::OnResetState() {
  Control::OnResetState();
}

void TemplateControl::AboutBox() {
  auto layout = LoadDialog(kAboutDialog);
  if (!layout) return;
  com::DialogModel dialog(std::move(*layout));
  RunModalDialog(dialog);
}

com::DispatchMember TemplateControl::about_box_member() {
  // Exposed under DISPID_ABOUTBOX; the method returns an empty Variant once the dialog closes.
  return com::method(com::DISPID_ABOUTBOX, "AboutBox", com::VariantType::empty, [this] {
    AboutBox();
    return com::Variant();
  });
}

}  // namespace controls::control_template
