// CHivelorCtrl: the registry control. Three properties name one registry value (RootKey,
// SubKey, Item), three hold it (String, Word, Boolean), HivelorDataType chooses the type the
// writers store with; seven methods read, write, create and delete on our registry. It raises no
// events and is invisible at run time.
#pragma once

#include <cstdint>
#include <string>

#include "controls/template/control_template.h"
#include "controls/template/property_table.h"
#include "platform/registry/registry_api.h"

namespace controls::hivelor {

// What the registry control gives the control template: its ids, misc status, type library and
// property page.
control_template::ControlValues hivelor_control_values();

class CHivelorCtrl;
using HivelorProperty = control_template::PropertyRow<CHivelorCtrl>;

class CHivelorCtrl : public control_template::ControlTemplate {
 public:
  // The seven properties, in DISPID order; each row's saved_at gives the order of the saved file.
  static std::span<const HivelorProperty> property_table();

  // A new control holding one reference; the container then initialises or loads it.
  static CHivelorCtrl* create();

  // The methods (each reports success as TRUE, never an error).
  bool Read();
  bool PutString();
  bool PutWord();
  bool PutBoolean();
  bool CreateKey();
  bool DeleteKey();
  bool DeleteValue();

  // The state behind the properties, for tests.
  platform::registry::HKEY root_key_in_use() const { return m_hRootKey; }
  platform::registry::DWORD value_type_in_use() const { return m_dwValueType; }

 protected:
  CHivelorCtrl();
  ~CHivelorCtrl() override;

  void DoPropExchange(platform::com::PropExchange& px) override;

 private:
  enum class PutKind : std::int16_t { string = 0, word = 1, boolean = 2 };

  void build_dispatch_map();
  bool PutValue(PutKind kind);
  // False when SubKey or Item holds a NUL byte, which no registry name can.
  bool SubKeyAndItemAreWhole() const;

  // Change handlers. A held value marks the control changed before it notifies; a part of the
  // value's name notifies first.
  static void OnHeldValueChanged(CHivelorCtrl& control, const HivelorProperty& row);
  static void OnNamePartChanged(CHivelorCtrl& control, const HivelorProperty& row);
  void OnHivelorDataTypeChanged();
  void OnRootKeyChanged();

  platform::registry::HKEY m_hKey = nullptr;
  platform::registry::HKEY m_hRootKey = platform::registry::HKEY_CLASSES_ROOT;
  platform::registry::DWORD m_dwValueType = platform::registry::REG_NONE;
  std::string string_;
  std::int32_t word_ = 0;
  bool boolean_ = false;
  std::string item_;
  std::string sub_key_;
  std::int32_t hivelor_data_type_ = 0;
  std::int32_t root_key_ = 0;
};

}  // namespace controls::hivelor
