/*
 * Puts the registry control together on the control template. It hands the template its ids and
 * misc status, and builds the dispatch map from the property table followed by the seven methods
 * and the about box. Setting a property stores into the row's member and then runs that row's
 * handler. The RootKey and HivelorDataType handlers turn the enumeration number into the root key
 * handle and the value type that the operations use. DoPropExchange saves and loads the table and
 * resets HivelorDataType on load.
 */
#include "controls/hivelor/hivelor_ctrl.h"

#include "controls/hivelor/hivelor_dispids.h"
#include "controls/hivelor/hivelor_enums.h"
#include "controls/hivelor/hivelor_ids.h"

namespace controls::hivelor {

namespace com = platform::com;

namespace {

// Version 1.0 of the persisted format: major in the high half, minor in the low half.
constexpr std::uint32_t kPersistedVersion = 0x00010000;
// The static_assert below pins the combined flags, so any change to this set must also change the
// number.
constexpr std::uint32_t kHivelorMiscStatus =
    com::OLEMISC_SETCLIENTSITEFIRST | com::OLEMISC_INVISIBLEATRUNTIME |
    com::OLEMISC_ACTIVATEWHENVISIBLE | com::OLEMISC_INSIDEOUT | com::OLEMISC_CANTLINKINSIDE |
    com::OLEMISC_RECOMPOSEONRESIZE;
static_assert(kHivelorMiscStatus == 0x20591);

// Every method returns its bool inside a boolean Variant.
com::Variant boolean_result(bool result) {
  return com::Variant(result);
}

}  // namespace

// These values feed both the constructor and the module's registration of the class.
control_template::ControlValues hivelor_control_values() {
  control_template::ControlValues values;
  values.class_id = CLSID_HivelorCtrl;
  values.dispatch_interface = DIID__DHivelor;
  values.event_interface = DIID__DHivelorEvents;
  values.misc_status = kHivelorMiscStatus;
  values.type_library = LIBID_HivelorLib;
  values.property_pages = {CLSID_HivelorPropPage};
  return values;
}

CHivelorCtrl* CHivelorCtrl::create() {
  return new CHivelorCtrl();
}

// The base has the control values before the dispatch map is filled.
CHivelorCtrl::CHivelorCtrl() : ControlTemplate(hivelor_control_values()) {
  build_dispatch_map();
}

CHivelorCtrl::~CHivelorCtrl() = default;

// ---- Property table ----------------------------------------------------------------------------

std::span<const HivelorProperty> CHivelorCtrl::property_table() {
  using control_template::NoDefault;
  using control_template::notify_by;
  using C = CHivelorCtrl;
  // notify runs the row's handler after an exchange; quiet only stores the value.
  constexpr auto notify = control_template::AfterExchange::notify;
  constexpr auto quiet = control_template::AfterExchange::quiet;
  // saved_at orders the saved file as RootKey 1, Item 2, SubKey 3, String 4, Boolean 5, Word 6; 0
  // keeps HivelorDataType out of it.
  static constexpr HivelorProperty table[] = {
      // id, name, member, library type, default, saved at, after exchange, handler
      {dispid::String, "String", &C::string_, "BSTR", NoDefault{}, 4, quiet,
       &C::OnHeldValueChanged},
      {dispid::Word, "Word", &C::word_, "long", std::int32_t{0}, 6, quiet, &C::OnHeldValueChanged},
      {dispid::Boolean, "Boolean", &C::boolean_, "VARIANT_BOOL", false, 5, quiet,
       &C::OnHeldValueChanged},
      {dispid::Item, "Item", &C::item_, "BSTR", std::string_view(""), 2, quiet,
       &C::OnNamePartChanged},
      {dispid::SubKey, "SubKey", &C::sub_key_, "BSTR", std::string_view(""), 3, quiet,
       &C::OnNamePartChanged},
      // Not saved: a load or reset sets it back to TYPE_NONE (see DoPropExchange).
      {dispid::HivelorDataType, "HivelorDataType", &C::hivelor_data_type_, "enumType", NoDefault{},
       0, quiet, &notify_by<&C::OnHivelorDataTypeChanged, C>},
      {dispid::RootKey, "RootKey", &C::root_key_, "enumRootKey", std::int32_t{0}, 1, notify,
       &notify_by<&C::OnRootKeyChanged, C>},
  };
  // A seventh row must also get its DISPID in hivelor_dispids.h and a slot in the saved order.
  static_assert(std::size(table) == 7);
  static_assert(control_template::well_formed(table));
  return table;
}

// ---- Dispatch map ------------------------------------------------------------------------------

void CHivelorCtrl::build_dispatch_map() {
  com::DispatchTable& map = dispatch_map();
  // Properties go in first, then the methods with DISPIDs 8 to 14, then the about box.
  control_template::add_properties(map, *this, property_table());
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
  map.add(about_box_member());
}

// ---- Change handlers ---------------------------------------------------------------------------

void CHivelorCtrl::OnHeldValueChanged(CHivelorCtrl& control, const HivelorProperty& row) {
  // row.id names whichever of the rows sharing this handler changed.
  control.SetModifiedFlag(true);
  control.BoundPropertyChanged(row.id);
}

void CHivelorCtrl::OnNamePartChanged(CHivelorCtrl& control, const HivelorProperty& row) {
  control.BoundPropertyChanged(row.id);
  control.SetModifiedFlag(true);
}

void CHivelorCtrl::OnHivelorDataTypeChanged() {
  // For example, 5 gives REG_DWORD_LITTLE_ENDIAN, while 12 or -1 keeps the previous type even
  // though the property holds the out-of-range number.
  if (auto type = value_type_for(hivelor_data_type_)) m_dwValueType = *type;
  SetModifiedFlag(true);
  BoundPropertyChanged(dispid::HivelorDataType);
}

void CHivelorCtrl::OnRootKeyChanged() {
  // For example, 2 gives handle 0x80000002, while 6 or any negative value keeps the previous root
  // key.
  if (auto root = root_key_for(root_key_)) m_hRootKey = *root;
  BoundPropertyChanged(dispid::RootKey);
  SetModifiedFlag(true);
}

// ---- Persistence -------------------------------------------------------------------------------

void CHivelorCtrl::DoPropExchange(com::PropExchange& px) {
  // The version goes first, then the base class's properties, then the table's rows.
  com::ExchangeVersion(px, loaded_version(), kPersistedVersion, true);
  ComControl::DoPropExchange(px);
  // Only RootKey's handler runs after its exchange (the root key in use follows it); the other
  // properties are taken quietly.
  control_template::exchange_properties(px, *this, property_table(),
                                        control_template::ZeroByteText::accept);
  // HivelorDataType is not persisted: a load or reset sets it back to TYPE_NONE (without its
  // handler, so the writers keep their type); a save leaves it alone.
  if (px.direction() != com::PropExchange::Direction::save) hivelor_data_type_ = 0;
}

}  // namespace controls::hivelor
