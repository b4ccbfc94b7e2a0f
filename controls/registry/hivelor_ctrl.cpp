/*
 * Implements the registry control object. The constructor gives the base its class, interface,
 * type-library and property-page ids plus the misc status flags, then fills the dispatch map with
 * seven properties bound to member fields, seven methods and the about box. Every property change
 * runs a handler that marks the control modified and signals the bound property change. The
 * RootKey and HivelorDataType handlers also translate the enum number into m_hRootKey or
 * m_dwValueType. DoPropExchange saves and loads the persistent properties and reruns the RootKey
 * translation.
 */
#include "controls/registry/hivelor_ctrl.h"

#include "controls/registry/hivelor_ids.h"
#include "controls/registry/hivelor_tables.h"

namespace controls::hivelor {

namespace com = platform::com;

namespace {

// Version 1.0 of the persisted format: major in the high half, minor in the low half.
constexpr std::uint32_t kPersistedVersion = 0x00010000;
constexpr std::uint32_t kHivelorMiscStatus =
    com::OLEMISC_SETCLIENTSITEFIRST | com::OLEMISC_INVISIBLEATRUNTIME |
    com::OLEMISC_ACTIVATEWHENVISIBLE | com::OLEMISC_INSIDEOUT | com::OLEMISC_CANTLINKINSIDE |
    com::OLEMISC_RECOMPOSEONRESIZE;
// Pins the combined flags to one value, so changing any of the six flag constants stops the build.
static_assert(kHivelorMiscStatus == 0x20591);

// Wraps a method's bool outcome in a Variant, matching the boolean result type each method is
// registered with below.
com::Variant boolean_result(bool result) {
  return com::Variant(result);
}

}  // namespace

control_template::ControlValues hivelor_control_values() {
  control_template::ControlValues values;
  values.class_id = CLSID_HivelorCtrl;
  values.dispatch_interface = DIID__DHivelor;
  values.event_interface = DIID__DHivelorEvents;
  values.misc_status = kHivelorMiscStatus;
  values.type_library = LIBID_HivelorLib;
  // The one page listed is the one CHivelorPropPage implements.
  values.property_pages = {CLSID_HivelorPropPage};
  return values;
}

CHivelorCtrl* CHivelorCtrl::create() {
  return new CHivelorCtrl();
}

CHivelorCtrl::CHivelorCtrl() : ControlTemplate(hivelor_control_values()) {
  // The map is filled after the base has been built from hivelor_control_values, since
  // dispatch_map() belongs to that base.
  build_dispatch_map();
}

CHivelorCtrl::~CHivelorCtrl() = default;

void CHivelorCtrl::build_dispatch_map() {
  com::DispatchTable& map = dispatch_map();
  // Each property is bound to its member field and to the handler its lambda calls on change.
  map.add(com::member_property(dispid::String, "String", m_string, [this] { OnStringChanged(); }));
  map.add(com::member_property(dispid::Word, "Word", m_word, [this] { OnWordChanged(); }));
  map.add(
      com::member_property(dispid::Boolean, "Boolean", m_boolean, [this] { OnBooleanChanged(); }));
  map.add(com::member_property(dispid::Item, "Item", m_item, [this] { OnItemChanged(); }));
  map.add(com::member_property(dispid::SubKey, "SubKey", m_subKey, [this] { OnSubKeyChanged(); }));
  map.add(com::member_property(dispid::HivelorDataType, "HivelorDataType", m_hivelorDataType,
                               [this] { OnHivelorDataTypeChanged(); }));
  map.add(
      com::member_property(dispid::RootKey, "RootKey", m_rootKey, [this] { OnRootKeyChanged(); }));
  const com::VariantType flag = com::VariantType::boolean;
  map.add(com::method(dispid::Read, "Read", flag, [this] { return boolean_result(Read()); }));
  map.add(com::method(dispid::PutString, "PutString", flag,
                      [this] { return boolean_result(PutString()); }));
  map.add(
      com::method(dispid::PutWord, "PutWord", flag, [this] { return boolean_result(PutWord()); }));
  map.add(com::method(dispid::PutBoolean, "PutBoolean", flag,
                      [this] { return boolean_result(PutBoolean()); }));
  map.add(com::method(dispid::CreateKey, "CreateKey", flag,
                      [this] { return boolean_result(CreateKey()); }));
  map.add(com::method(dispid::DeleteKey, "DeleteKey", flag,
                      [this] { return boolean_result(DeleteKey()); }));
  map.add(com::method(dispid::DeleteValue, "DeleteValue", flag,
                      [this] { return boolean_result(DeleteValue()); }));
  // AboutBox is added last, after the seven methods that return Boolean results.
  map.add(about_box_member());
}

// ---- Change handlers ---------------------------------------------------------------------------

void CHivelorCtrl::OnStringChanged() {
  SetModifiedFlag(true);
  BoundPropertyChanged(dispid::String);
}

void CHivelorCtrl::OnWordChanged() {
  SetModifiedFlag(true);
  BoundPropertyChanged(dispid::Word);
}

void CHivelorCtrl::OnBooleanChanged() {
  SetModifiedFlag(true);
  BoundPropertyChanged(dispid::Boolean);
}

void CHivelorCtrl::OnItemChanged() {
  BoundPropertyChanged(dispid::Item);
  SetModifiedFlag(true);
}

void CHivelorCtrl::OnSubKeyChanged() {
  BoundPropertyChanged(dispid::SubKey);
  SetModifiedFlag(true);
}

void CHivelorCtrl::OnHivelorDataTypeChanged() {
  // When value_type_for yields nothing for the number, m_dwValueType keeps its previous setting
  // while the control is still marked modified.
  if (auto type = value_type_for(m_hivelorDataType)) m_dwValueType = *type;
  SetModifiedFlag(true);
  BoundPropertyChanged(dispid::HivelorDataType);
}

void CHivelorCtrl::OnRootKeyChanged() {
  // Same pattern for the root: a RootKey number root_key_for cannot map leaves m_hRootKey as it
  // was.
  if (auto root = root_key_for(m_rootKey)) m_hRootKey = *root;
  BoundPropertyChanged(dispid::RootKey);
  SetModifiedFlag(true);
}

// ---- Persistence -------------------------------------------------------------------------------

void CHivelorCtrl::DoPropExchange(com::PropExchange& px) {
  // The version is exchanged before anything else, so a load knows the stream's format before
  // reading any property.
  com::ExchangeVersion(px, loaded_version(), kPersistedVersion, true);
  ComControl::DoPropExchange(px);
  com::PX_Long(px, "RootKey", m_rootKey, 0);
  // RootKey defaults to 0, CLASSES_ROOT in enumRootKey, and the handler runs right after the
  // exchange so m_hRootKey follows the loaded number.
  OnRootKeyChanged();
  // Item and SubKey default to empty strings, Boolean to false and Word to 0.
  com::PX_String(px, "Item", m_item, "");
  com::PX_String(px, "SubKey", m_subKey, "");
  com::PX_String(px, "String", m_string);
  com::PX_Bool(px, "Boolean", m_boolean, false);
  com::PX_Long(px, "Word", m_word, 0);
  // HivelorDataType is not persisted: a load or reset sets it back to TYPE_NONE (without its
  // handler, so the writers keep their type); a save leaves it alone.
  if (px.direction() != com::PropExchange::Direction::save) m_hivelorDataType = 0;
}

}  // namespace controls::hivelor
