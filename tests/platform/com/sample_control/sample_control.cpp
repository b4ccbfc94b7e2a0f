// A small control module on the control template, for the framework's tests: two properties held
// in members, one served by get and set functions, an event, two property pages, and a start
// hook that refuses the load when SAMPLE_CONTROL_REFUSE is set. SAMPLE_VARIANT (1 or 2) gives
// each build its own ids, so that two copies can be registered and loaded side by side.
// SAMPLE_CONTROL_FAIL_PAGE_REGISTRATION makes the second page's registration fail.
// SAMPLE_CONTROL_EXIT_MARK names a file that the module's end creates.
// The second build has a third page that gives no dialog, as a page of another maker may.
// SAMPLE_CONTROL_OUT_OF_MEMORY makes the module's definition (its type library, its resources)
// unobtainable, as when memory runs out.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "controls/template/class_objects.h"
#include "controls/template/control_template.h"
#include "controls/template/module_definition.h"
#include "platform/com/guarded.h"
#include "platform/com/property_page.h"

namespace sample {

namespace com = platform::com;
namespace control_template = controls::control_template;

// The variant becomes the last byte of every id below, and the suffix of the ProgID.
constexpr std::uint8_t kVariant = SAMPLE_VARIANT;

// The first field names the role (library, dispatch, events, control, pages) and the last byte the
// build. For example, kControl in the second build is 0x51000004 with a final byte of 2.
constexpr com::Guid id_with(std::uint32_t first) {
  return com::Guid{first, 0x5A3E, 0x4B11, {0x90, 0x01, 0x7C, 0x3D, 0x00, 0x00, 0x00, kVariant}};
}

constexpr com::Guid kLibrary = id_with(0x51000001);
constexpr com::Guid kDispatch = id_with(0x51000002);
constexpr com::Guid kEvents = id_with(0x51000003);
constexpr com::Guid kControl = id_with(0x51000004);
constexpr com::Guid kFirstPage = id_with(0x51000005);
constexpr com::Guid kSecondPage = id_with(0x51000006);
constexpr com::Guid kDialoglessPage = id_with(0x51000007);

std::vector<com::Guid> page_ids() {
  // The second build lists the dialogless page as well, matching the factory that only that build
  // defines.
  if (kVariant == 2) return {kFirstPage, kSecondPage, kDialoglessPage};
  return {kFirstPage, kSecondPage};
}

std::string prog_id() {
  // Gives "Sample.SampleCtrl.1" or "Sample.SampleCtrl.2".
  return "Sample.SampleCtrl." + std::to_string(kVariant);
}

bool environment_set(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value && *value;
}

class SampleCtrl final : public control_template::ControlTemplate {
 public:
  static SampleCtrl* create() { return new SampleCtrl(); }

 private:
  // Uses the same misc status 0x20491 and library id as control_factory's registration values.
  SampleCtrl()
      : ControlTemplate(control_template::ControlValues{kControl, kDispatch, kEvents, 0x20491,
                                                        kLibrary, 1, 0, page_ids()}) {
    com::DispatchTable& map = dispatch_map();
    // Each member property calls changed with its own dispid, so edits mark the control modified
    // and report which property changed.
    map.add(com::member_property(1, "Caption", caption_, [this] { changed(1); }));
    map.add(com::member_property(2, "Count", count_, [this] { changed(2); }));
    // Total is computed as count_ * 2 on every read; its setter accepts a value and keeps nothing.
    map.add(com::function_property(
        3, "Total", com::VariantType::integer, [this] { return com::Variant(count_ * 2); },
        [](const com::Variant&) {}));
    // Fires event 1, which is "Dial", member 1 of _DSampleEvents in make_library.
    map.add(com::method(4, "Ring", com::VariantType::empty, [this] {
      FireEvent(1, "Dial");
      return com::Variant();
    }));
    map.add(com::method(5, "ModuleObjects", com::VariantType::integer,
                        [] { return com::Variant(com::this_module().object_count()); }));
    // Two integer parameters are declared and then read as arguments[0] and arguments[1]. For
    // example, Add(2, 3) returns 5.
    map.add(com::method(6, "Add", com::VariantType::integer,
                        {com::VariantType::integer, com::VariantType::integer},
                        [](std::span<const com::Variant> arguments) {
                          return com::Variant(arguments[0].integer() + arguments[1].integer());
                        }));
    map.add(about_box_member());
  }

  // The modified flag is set before the bound change is reported.
  void changed(com::DispId id) {
    SetModifiedFlag(true);
    BoundPropertyChanged(id);
  }

  void DoPropExchange(com::PropExchange& px) override {
    // The version is exchanged before the base class and the properties. Caption defaults to
    // "Sample" and Count to 3.
    com::ExchangeVersion(px, loaded_version(), 0x00010000, true);
    ComControl::DoPropExchange(px);
    com::PX_String(px, "Caption", caption_, "Sample");
    com::PX_Long(px, "Count", count_, 3);
  }

  std::string caption_;
  std::int32_t count_ = 0;
};

class CaptionPage final : public com::PropertyPage {
 public:
  static CaptionPage* create() { return new CaptionPage(); }

 private:
  // Dialog 100 and string 100 ("Caption"). If the dialog cannot be loaded, the page gets an empty
  // template.
  CaptionPage()
      : PropertyPage(kFirstPage, control_template::LoadDialog(100).value_or(com::DialogTemplate{}),
                     control_template::LoadString(100)) {}
  void DoDataExchange(com::DataExchange& dx) override {
    // Binds edit item 10, which is the edit that page_dialog(100, 10) places, to the control's
    // Caption. DDX_Text then moves the text, and post-processing comes last.
    com::DDP_Text(dx, 10, caption_, "Caption");
    com::DDX_Text(dx, 10, caption_);
    com::DDP_PostProcessing(dx);
  }
  std::string caption_;
};

class CountPage final : public com::PropertyPage {
 public:
  static CountPage* create() { return new CountPage(); }

 private:
  // Dialog 101 (edit item 20) and string 102 ("Count") for the caption.
  CountPage()
      : PropertyPage(kSecondPage, control_template::LoadDialog(101).value_or(com::DialogTemplate{}),
                     control_template::LoadString(102)) {}
  void DoDataExchange(com::DataExchange& dx) override {
    // Bound with another spelling: names match ignoring case.
    com::DDP_Text(dx, 20, count_, "count");
    com::DDX_Text(dx, 20, count_);
    com::DDP_PostProcessing(dx);
  }
  std::int32_t count_ = 0;
};

// A page that opens and applies but has no dialog to show or drive.
class DialoglessPage final : public com::ComObject<DialoglessPage, com::IPropertyPage>,
                             private com::ModuleObjectCount {
 public:
  static DialoglessPage* create() { return new DialoglessPage(); }

  com::HRESULT GetPageInfo(com::PageInfo* info) noexcept override {
    // A null out pointer is refused before anything runs inside guarded.
    if (!info) return com::E_POINTER;
    return com::guarded([&] {
      info->caption = "Nothing";
      return com::S_OK;
    });
  }
  com::HRESULT SetObjects(std::span<com::IDispatch* const>) noexcept override { return com::S_OK; }
  com::HRESULT Activate(std::string*) noexcept override { return com::S_OK; }
  com::HRESULT Deactivate() noexcept override { return com::S_OK; }
  // Clears the out pointer and reports E_NOTIMPL, so callers get no dialog model.
  com::HRESULT GetDialog(com::DialogModel** dialog) noexcept override {
    if (!dialog) return com::E_POINTER;
    *dialog = nullptr;
    return com::E_NOTIMPL;
  }
  // Always reports the page as not dirty.
  com::HRESULT IsPageDirty() noexcept override { return com::S_FALSE; }
  com::HRESULT Apply(std::string*) noexcept override { return com::S_OK; }

 private:
  // The constructor and destructor are private: objects come from create, and only the friend
  // ComObject destroys them.
  DialoglessPage() = default;
  ~DialoglessPage() = default;
  friend ComObject;
};

class SampleApp final : public control_template::ControlModule {
 public:
  // A false result refuses the module's load whenever SAMPLE_CONTROL_REFUSE is non-empty.
  bool InitInstance() override { return !environment_set("SAMPLE_CONTROL_REFUSE"); }
  // Leaves a mark in the file SAMPLE_CONTROL_EXIT_MARK names, to show that the end ran.
  int ExitInstance() override {
    if (const char* mark = std::getenv("SAMPLE_CONTROL_EXIT_MARK")) {
      // Opening with "w" creates or empties the file, so the mark is an empty file. A file that
      // cannot be opened is ignored.
      if (std::FILE* file = std::fopen(mark, "w")) std::fclose(file);
    }
    return 0;
  }
};

// Wraps the second page's factory. While SAMPLE_CONTROL_FAIL_PAGE_REGISTRATION is set, both
// registering and unregistering report failure without calling the base.
class FailingPageFactory final : public control_template::PropertyPageClassFactory {
 public:
  FailingPageFactory()
      : PropertyPageClassFactory(
            kSecondPage, [] { return static_cast<com::IPropertyPage*>(CountPage::create()); },
            "Sample.CountPage", 101) {}
  bool UpdateRegistry(bool register_class) override {
    if (environment_set("SAMPLE_CONTROL_FAIL_PAGE_REGISTRATION")) return false;
    return PropertyPageClassFactory::UpdateRegistry(register_class);
  }
};

// A child-window dialog 250 x 110 in size, with one edit at (10, 10) of size 100 x 14 carrying the
// given item id.
com::DialogTemplate page_dialog(int resource, int id) {
  com::DialogTemplate dialog;
  dialog.resource_id = resource;
  dialog.place = {0, 0, 250, 110};
  dialog.child_window = true;
  com::DialogItemTemplate edit;
  edit.id = id;
  edit.kind = com::DialogItemKind::edit;
  edit.place = {10, 10, 100, 14};
  dialog.items = {edit};
  return dialog;
}

control_template::ModuleResources make_resources() {
  control_template::ModuleResources resources;
  // The factories below pass 1, 2 and 101, and the pages pass 100 and 102, all of them ids in this
  // table.
  resources.strings = {{1, "Sample Control"},
                       {2, "Sample Caption Page"},
                       {100, "Caption"},
                       {101, "Sample Count Page"},
                       {102, "Count"}};
  com::Bitmap face;
  face.width = 41;
  face.height = 40;
  face.palette[0] = 0x000000;
  face.palette[1] = 0xFF0000;
  face.pixels.assign(41 * 40, 0);
  // The pixels are stored row by row, so indices 0 to 40 form the top row; palette entry 1 is
  // 0xFF0000.
  for (int x = 0; x < 41; ++x) face.pixels[static_cast<std::size_t>(x)] = 1;  // a red top row
  // The same picture is stored under 1 and under 203, which control_factory passes.
  resources.bitmaps = {{1, face}, {203, face}};
  com::DialogTemplate about;
  about.resource_id = 1;
  about.caption = "About Sample Control";
  com::DialogItemTemplate ok;
  ok.id = com::IDOK;
  ok.kind = com::DialogItemKind::push_button;
  ok.caption = "OK";
  about.items = {ok};
  // The page dialogs' edit ids 10 and 20 match the ids used in CaptionPage's and CountPage's
  // DoDataExchange.
  resources.dialogs = {{1, about}, {100, page_dialog(100, 10)}, {101, page_dialog(101, 20)}};
  return resources;
}

com::TypeLibraryDescription make_library() {
  com::TypeLibraryDescription library;
  library.id = kLibrary;
  library.name = "SampleLib";
  library.flags = com::LIBFLAG_FCONTROL;
  com::TypeDescription dispatch;
  dispatch.kind = com::TypeKind::dispatch;
  dispatch.name = "_DSample";
  dispatch.id = kDispatch;
  // These dispids 1 and 2 match Caption and Count in the control's dispatch map.
  dispatch.members = {{1, "Caption", com::MemberDescriptionKind::property, "BSTR", {}},
                      {2, "Count", com::MemberDescriptionKind::property, "long", {}}};
  com::TypeDescription events;
  events.kind = com::TypeKind::dispatch;
  events.name = "_DSampleEvents";
  events.id = kEvents;
  events.members = {{1, "Dial", com::MemberDescriptionKind::method, "void", {}}};
  com::TypeDescription coclass;
  coclass.kind = com::TypeKind::coclass;
  coclass.name = "Sample";
  coclass.id = kControl;
  // Links the coclass to its dispatch and event interfaces by id.
  coclass.default_interface = kDispatch;
  coclass.default_source = kEvents;
  library.types = {dispatch, events, coclass};
  return library;
}

SampleApp the_module;
// Registered as not insertable, with the same misc status and library as the control's own values.
control_template::ControlClassFactory control_factory(
    kControl, [] { return static_cast<com::IDispatch*>(SampleCtrl::create()); }, prog_id(),
    control_template::ControlRegistrationValues{1, 203, false, 0x20491, kLibrary, 1, 0});
control_template::PropertyPageClassFactory first_page_factory(
    kFirstPage, [] { return static_cast<com::IPropertyPage*>(CaptionPage::create()); },
    "Sample.CaptionPage", 2);
FailingPageFactory second_page_factory;
#if SAMPLE_VARIANT == 2
// Only the second build defines this factory, in step with page_ids.
control_template::PropertyPageClassFactory dialogless_page_factory(
    kDialoglessPage, [] { return static_cast<com::IPropertyPage*>(DialoglessPage::create()); },
    "Sample.DialoglessPage", 2);
#endif

}  // namespace sample

namespace controls::control_template {

const ModuleDefinition& module_definition() {
  // The check comes before the statics, so every call throws while the variable is set, even after
  // an earlier call has built the definition.
  if (sample::environment_set("SAMPLE_CONTROL_OUT_OF_MEMORY")) throw std::bad_alloc();
  static const ModuleResources resources = sample::make_resources();
  static const platform::com::TypeLibraryDescription library = sample::make_library();
  // Holds pointers to function-local statics and to the_module, which live until the program ends.
  static const ModuleDefinition definition{&library, &resources, &sample::the_module};
  return definition;
}

}  // namespace controls::control_template
