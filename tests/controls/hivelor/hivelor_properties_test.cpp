/*
 * Checks the control's properties as seen through its dispatch interface, its persistence and its
 * notifications. The tests cover defaults, dispatch ids and declared types, and how RootKey and
 * HivelorDataType map to a registry root and value type. They also cover the order of the modified
 * flag against change notifications, and what saving, loading and resetting each do. Most tests
 * use the fixture's control and its sink_, whose received lines read "changed <dispid>". Two tests
 * hand the control's persistence and a property put to helpers that release it inside a
 * notification, and a seeded fuzz test loads random bags and saves them again.
 */
#include <algorithm>
#include <iterator>
#include <random>
#include <utility>

#include "controls/hivelor/hivelor_dispids.h"
#include "controls/hivelor/hivelor_enums.h"
#include "controls/hivelor/hivelor_ids.h"
#include "controls/hivelor/hivelor_resources.h"
#include "platform/com/property_bag_file.h"
#include "tests/controls/hivelor/hivelor_fixture.h"
#include "tests/support/com/released_in_notification.h"

namespace controls::hivelor {
namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using Lines = std::vector<std::string>;

// Root key 0 means HKEY_CLASSES_ROOT and type 0 means REG_NONE.
TEST_F(HivelorTest, AFreshControlHasTheDefaultsAndWritesWithNoType) {
  EXPECT_EQ(get("RootKey"), com::Variant(std::int32_t{0}));
  EXPECT_EQ(get("Item"), com::Variant(""));
  EXPECT_EQ(get("SubKey"), com::Variant(""));
  EXPECT_EQ(get("String"), com::Variant(""));
  EXPECT_EQ(get("Boolean"), com::Variant(false));
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{0}));
  EXPECT_EQ(get("HivelorDataType"), com::Variant(std::int32_t{0}));
  EXPECT_EQ(control_->root_key_in_use(), reg::HKEY_CLASSES_ROOT);
  EXPECT_EQ(control_->value_type_in_use(), reg::REG_NONE);
  EXPECT_EQ(control_->IsDirty(), com::S_FALSE);
}

// One dispatch member: its id and name, how it is invoked, the variant type it yields on a fresh
// control and the type the type library declares.
struct MemberCase {
  com::DispId id;
  const char* name;
  com::InvokeKind kind;
  com::VariantType type;  // a property's value on a fresh control, a method's result
  const char* declared;   // the type the type library states
};

TEST_F(HivelorTest, TheDispatchInterfaceHasItsMembersAtTheirDispIds) {
  using Kind = com::InvokeKind;
  using Type = com::VariantType;
  // AboutBox sits at a negative id and returns nothing; the others are numbered 1 to 14 in table
  // order.
  const MemberCase members[] = {
      {1, "String", Kind::property_get, Type::text, "BSTR"},
      {2, "Word", Kind::property_get, Type::integer, "long"},
      {3, "Boolean", Kind::property_get, Type::boolean, "VARIANT_BOOL"},
      {4, "Item", Kind::property_get, Type::text, "BSTR"},
      {5, "SubKey", Kind::property_get, Type::text, "BSTR"},
      {6, "HivelorDataType", Kind::property_get, Type::integer, "enumType"},
      {7, "RootKey", Kind::property_get, Type::integer, "enumRootKey"},
      {8, "Read", Kind::method, Type::boolean, "VARIANT_BOOL"},
      {9, "PutString", Kind::method, Type::boolean, "VARIANT_BOOL"},
      {10, "PutWord", Kind::method, Type::boolean, "VARIANT_BOOL"},
      {11, "PutBoolean", Kind::method, Type::boolean, "VARIANT_BOOL"},
      {12, "CreateKey", Kind::method, Type::boolean, "VARIANT_BOOL"},
      {13, "DeleteKey", Kind::method, Type::boolean, "VARIANT_BOOL"},
      {14, "DeleteValue", Kind::method, Type::boolean, "VARIANT_BOOL"},
      {-552, "AboutBox", Kind::method, Type::empty, "void"},
  };
  const com::TypeDescription& dispatch_description = *hivelor_type_library().find(DIID__DHivelor);
  // The type library must describe exactly as many members as the table lists, and the dispatch
  // map at the end must hold the same count, so any extra member fails both.
  ASSERT_EQ(dispatch_description.members.size(), std::size(members));
  for (const MemberCase& member : members) {
    com::DispId id = 0;
    ASSERT_EQ(control_->GetIDsOfNames(member.name, &id), com::S_OK) << member.name;
    EXPECT_EQ(id, member.id) << member.name;
    std::string name;
    ASSERT_EQ(control_->GetNameOfID(member.id, &name), com::S_OK) << member.id;
    EXPECT_EQ(name, member.name);
    com::Variant value;
    // With no arguments a property_get reads the property and a method call runs the method.
    ASSERT_EQ(control_->Invoke(member.id, member.kind, {}, &value), com::S_OK) << member.name;
    EXPECT_EQ(value.type(), member.type) << member.name;
    const auto& described = dispatch_description.members;
    auto found = std::find_if(described.begin(), described.end(),
                              [&](const com::MemberDescription& d) { return d.id == member.id; });
    ASSERT_NE(found, described.end()) << member.name;
    EXPECT_EQ(found->name, member.name);
    EXPECT_EQ(found->type, member.declared) << member.name;
  }
  EXPECT_EQ(std::as_const(*control_).dispatch_map().members().size(), std::size(members))
      << "no other member";
}

struct RootKeyCase {
  std::int32_t value;
  std::uintptr_t handle;
};

TEST_F(HivelorTest, RootKeyMapsToThePredefinedRootsAndKeepsThePreviousOneOutOfRange) {
  // 0 to 5 select six roots in order, with 4 skipping one handle. 6, -1 and INT32_MIN are out of
  // range and keep whichever handle was in use, so 6 and -1 keep 5's handle and INT32_MIN keeps
  // 1's.
  const RootKeyCase cases[] = {
      {0, 0x80000000}, {1, 0x80000001}, {2, 0x80000002},  {3, 0x80000003}, {4, 0x80000005},
      {5, 0x80000006}, {6, 0x80000006}, {-1, 0x80000006}, {1, 0x80000001}, {INT32_MIN, 0x80000001}};
  for (const RootKeyCase& c : cases) {
    forget_notifications();
    control_->SetModifiedFlag(false);
    ASSERT_EQ(put("RootKey", com::Variant(c.value)), com::S_OK);
    EXPECT_EQ(reg::HandleValue(control_->root_key_in_use()), c.handle) << c.value;
    // An out-of-range number is still stored as the property's value; only the handle stays
    // behind.
    EXPECT_EQ(get("RootKey"), com::Variant(c.value)) << "the property keeps what was written";
    // Every put notifies RootKey and marks the control dirty, whether in range or not.
    EXPECT_EQ(sink_.received, Lines{"changed 7"}) << c.value;
    EXPECT_EQ(control_->IsDirty(), com::S_OK);
  }
}

struct DataTypeCase {
  std::int32_t value;
  reg::DWORD type;
};

TEST_F(HivelorTest, DataTypeMapsToRegistryTypesAndKeepsThePreviousOneOutOfRange) {
  // 1 to 4 map to themselves, 5 repeats 4, and 6 to 11 map to one less; 12 and -3 are out of range
  // and keep 10, while 0 maps back to 0.
  const DataTypeCase cases[] = {{1, 1}, {2, 2}, {3, 3},  {4, 4},   {5, 4},   {6, 5},   {7, 6},
                                {8, 7}, {9, 8}, {10, 9}, {11, 10}, {12, 10}, {-3, 10}, {0, 0}};
  for (const DataTypeCase& c : cases) {
    forget_notifications();
    ASSERT_EQ(put("HivelorDataType", com::Variant(c.value)), com::S_OK);
    EXPECT_EQ(control_->value_type_in_use(), c.type) << c.value;
    EXPECT_EQ(sink_.received, Lines{"changed 6"});
  }
}

// Records the order of "modified" and "changed" for one set.
class OrderSink final : public com::IPropertyNotifySink {
 public:
  explicit OrderSink(CHivelorCtrl& control) : control_(control) {}
  Lines seen;
  // Hands out itself for any interface, so Advise can query it for the sink interface.
  com::HRESULT QueryInterface(const com::Guid&, void** object) noexcept override {
    *object = this;
    return com::S_OK;
  }
  // Fixed counts: the sink lives on the test's stack and is unadvised before it goes out of scope,
  // so no release must free it.
  std::uint32_t AddRef() noexcept override { return 2; }
  std::uint32_t Release() noexcept override { return 1; }
  com::HRESULT OnChanged(com::DispId id) noexcept override {
    seen.push_back(std::string(control_.IsModified() ? "modified, " : "clean, ") + "changed " +
                   std::to_string(id));
    return com::S_OK;
  }
  com::HRESULT OnRequestEdit(com::DispId) noexcept override { return com::S_OK; }

 private:
  CHivelorCtrl& control_;
};

struct OrderCase {
  const char* property;
  com::Variant value;
  std::string expected;
};

TEST_F(HivelorTest, EachHandlerMarksModifiedAndNotifiesInItsOwnOrder) {
  OrderSink order(*control_);
  std::uint32_t cookie = 0;
  control_->Advise(com::IPropertyNotifySink::iid, &order, &cookie);
  // String, Word, Boolean and HivelorDataType mark the control modified before notifying; Item,
  // SubKey and RootKey notify first.
  const OrderCase cases[] = {
      {"String", com::Variant("x"), "modified, changed 1"},
      {"Word", com::Variant(std::int32_t{3}), "modified, changed 2"},
      {"Boolean", com::Variant(true), "modified, changed 3"},
      {"Item", com::Variant("i"), "clean, changed 4"},
      {"SubKey", com::Variant("k"), "clean, changed 5"},
      {"HivelorDataType", com::Variant(std::int32_t{1}), "modified, changed 6"},
      {"RootKey", com::Variant(std::int32_t{1}), "clean, changed 7"},
  };
  for (const OrderCase& c : cases) {
    // Cleared each round so the recorded state reflects only this put's order.
    control_->SetModifiedFlag(false);
    order.seen.clear();
    ASSERT_EQ(put(c.property, c.value), com::S_OK);
    EXPECT_EQ(order.seen, Lines{c.expected}) << c.property;
    // Either order ends with the control dirty.
    EXPECT_EQ(control_->IsDirty(), com::S_OK) << c.property;
  }
  // Unadvising before order leaves scope keeps the control from calling a sink that no longer
  // exists.
  control_->Unadvise(cookie);
}

TEST_F(HivelorTest, SavingWritesByNameInOrderAndLeavesTheDataTypeAlone) {
  put("HivelorDataType", com::Variant(std::int32_t{1}));
  put("RootKey", com::Variant(std::int32_t{2}));
  put("Item", com::Variant("Name"));
  put("SubKey", com::Variant("Software\\Test"));
  put("String", com::Variant("text"));
  put("Boolean", com::Variant(true));
  put("Word", com::Variant(std::int32_t{513}));
  forget_notifications();
  auto bag = com::MemoryPropertyBag::create();
  // true clears the dirty flag after saving, as the IsDirty check below shows.
  ASSERT_EQ(control_->Save(bag.get(), true), com::S_OK);
  Lines names;
  for (const auto& [name, value] : bag->data().entries()) names.emplace_back(name);
  // The version and extent entries come first, then the properties in a fixed order;
  // HivelorDataType is not among them.
  EXPECT_EQ(names, (Lines{"_Version", "_ExtentX", "_ExtentY", "RootKey", "Item", "SubKey", "String",
                          "Boolean", "Word"}));
  EXPECT_EQ(*bag->data().find("_Version"), com::Variant(std::int32_t{0x00010000}));
  // Saving reruns the root key's handler, which notifies RootKey once.
  EXPECT_EQ(sink_.received, Lines{"changed 7"}) << "the root key's handler runs on save too";
  EXPECT_EQ(control_->IsDirty(), com::S_FALSE);
  // Fixed: saving does not set HivelorDataType back; only load and reset do.
  EXPECT_EQ(get("HivelorDataType"), com::Variant(std::int32_t{1}));
  EXPECT_EQ(control_->value_type_in_use(), reg::REG_SZ);
}

TEST_F(HivelorTest, LoadingRestoresThePropertiesAndNotifiesTheRootKey) {
  // The bag has no String, Word or HivelorDataType entries, so the test shows what load does with
  // each missing name.
  com::PropertyBagData data;
  data.set("RootKey", com::Variant(std::int32_t{2}));
  data.set("Item", com::Variant("Name"));
  data.set("SubKey", com::Variant("Software\\Test"));
  data.set("Boolean", com::Variant(true));
  put("String", com::Variant("kept"));
  put("Word", com::Variant(std::int32_t{9}));
  put("HivelorDataType", com::Variant(std::int32_t{4}));
  forget_notifications();
  auto bag = com::MemoryPropertyBag::create(data);
  ASSERT_EQ(control_->Load(bag.get()), com::S_OK);
  EXPECT_EQ(control_->root_key_in_use(), reg::HKEY_LOCAL_MACHINE);
  EXPECT_EQ(sink_.received, Lines{"changed 7"});
  EXPECT_EQ(get("String"), com::Variant("kept")) << "String has no default";
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{0})) << "a missing Word takes its default";
  EXPECT_EQ(get("Boolean"), com::Variant(true));
  EXPECT_EQ(get("HivelorDataType"), com::Variant(std::int32_t{0}));
  // Load sets HivelorDataType to 0 without applying it, so the type in use stays REG_DWORD from
  // the earlier put of 4.
  EXPECT_EQ(control_->value_type_in_use(), reg::REG_DWORD) << "the writers keep their type";
  EXPECT_EQ(control_->IsDirty(), com::S_FALSE);
}

TEST_F(HivelorTest, PropertiesSurviveASaveToFileAndALoadIntoANewControl) {
  put("RootKey", com::Variant(std::int32_t{1}));
  // Newlines, quotes, backslashes, high bytes, raw control bytes and a negative number check that
  // the file format carries each value back unchanged.
  put("Item", com::Variant("line one\nline \"two\" \\"));
  put("SubKey", com::Variant("Software\\Hivelor Tests\\\xC3\xA9"));
  put("String", com::Variant(std::string("bytes \x01\x7F\xFF end")));
  put("Boolean", com::Variant(true));
  put("Word", com::Variant(std::int32_t{-70000}));
  auto bag = com::MemoryPropertyBag::create();
  ASSERT_EQ(control_->Save(bag.get(), true), com::S_OK);
  const std::string path = sandbox_.directory() + "/hivelor.properties";
  std::string error;
  ASSERT_TRUE(com::write_property_bag_file(path, bag->data(), &error)) << error;
  com::PropertyBagData read;
  ASSERT_TRUE(com::read_property_bag_file(path, &read, &error)) << error;

  auto loaded = com::ComPtr<CHivelorCtrl>::attach(CHivelorCtrl::create());
  auto read_bag = com::MemoryPropertyBag::create(read);
  ASSERT_EQ(loaded->Load(read_bag.get()), com::S_OK);
  // Compares each property through the dispatch interface of both controls.
  for (const char* name : {"RootKey", "Item", "SubKey", "String", "Boolean", "Word"}) {
    com::DispId id = 0;
    com::Variant original, copy;
    control_->GetIDsOfNames(name, &id);
    control_->Invoke(id, com::InvokeKind::property_get, {}, &original);
    loaded->Invoke(id, com::InvokeKind::property_get, {}, &copy);
    EXPECT_EQ(copy, original) << name;
  }
  // Loading RootKey 1 also sets the handle in use.
  EXPECT_EQ(loaded->root_key_in_use(), reg::HKEY_CURRENT_USER);
}

TEST_F(HivelorTest, ResetTakesEveryPropertyButStringBackToItsDefault) {
  put("RootKey", com::Variant(std::int32_t{3}));
  put("String", com::Variant("stays"));
  put("Word", com::Variant(std::int32_t{3}));
  put("HivelorDataType", com::Variant(std::int32_t{3}));
  // InitNew restores the defaults but keeps String.
  ASSERT_EQ(control_->InitNew(), com::S_OK);
  EXPECT_EQ(get("RootKey"), com::Variant(std::int32_t{0}));
  EXPECT_EQ(control_->root_key_in_use(), reg::HKEY_CLASSES_ROOT);
  EXPECT_EQ(get("String"), com::Variant("stays"));
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{0}));
  EXPECT_EQ(get("HivelorDataType"), com::Variant(std::int32_t{0}));
  // The property reads 0, yet the type in use stays the one 3 selected, REG_BINARY.
  EXPECT_EQ(control_->value_type_in_use(), reg::REG_BINARY);
}

TEST_F(HivelorTest, AValueThatDoesNotConvertIsRefusedAndChangesNothing) {
  // Text that is not a number is refused with DISP_E_TYPEMISMATCH, and no notification is sent.
  EXPECT_EQ(put("Word", com::Variant("many")), com::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(put("RootKey", com::Variant("HKEY_USERS")), com::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{0}));
  EXPECT_TRUE(sink_.received.empty());
  // The lower-case name reaches Word, and the text "12" converts to 12.
  EXPECT_EQ(put("word", com::Variant("12")), com::S_OK) << "names ignore case, text converts";
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{12}));
}

TEST_F(HivelorTest, ANumberGivenAsTextWithASignKeepsItsValue) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"+5", 5}, {" +5 ", 5}, {"-5", -5}, {"+2147483647", 2147483647}, {"+0", 0}};
  for (const auto& [text, value] : cases) {
    // Setting 99 first makes each check prove the text put changed Word.
    ASSERT_EQ(put("Word", com::Variant(std::int32_t{99})), com::S_OK);
    EXPECT_EQ(put("Word", com::Variant(text)), com::S_OK) << text;
    EXPECT_EQ(get("Word"), com::Variant(value)) << text;
  }
  EXPECT_EQ(put("RootKey", com::Variant("+2")), com::S_OK);
  EXPECT_EQ(control_->root_key_in_use(), reg::HKEY_LOCAL_MACHINE);
  // A second sign, a blank after the sign or a sign alone is refused; Word keeps the 0 from the
  // last accepted case, +0.
  for (const char* text : {"+-5", "+ 5", "++5", "+"}) {
    EXPECT_EQ(put("Word", com::Variant(text)), com::DISP_E_TYPEMISMATCH) << text;
    EXPECT_EQ(get("Word"), com::Variant(std::int32_t{0})) << text;
  }
}

// A container may drop its last reference in any notification; the control goes once the call
// that sent it has returned.
TEST_F(HivelorTest, AReleaseInANotificationLeavesTheControlAliveUntilTheCallReturns) {
  using Control = CHivelorCtrl;
  auto bag = com::MemoryPropertyBag::create();
  {
    auto saved = com::ComPtr<Control>::attach(Control::create());
    ASSERT_EQ(saved->InitNew(), com::S_OK);
    ASSERT_EQ(test_support::put_property(*saved, "RootKey", com::Variant(std::int32_t{2})),
              com::S_OK);
    ASSERT_EQ(test_support::put_property(*saved, "SubKey", com::Variant("Software\\Kept")),
              com::S_OK);
    ASSERT_EQ(saved->Save(bag.get(), true), com::S_OK);
  }
  // The saved bag gives the persistence helper a RootKey and SubKey to load, so loading sends
  // notifications in which the container can release.
  test_support::expect_persistence_survives_release<Control>(&Control::create, bag->data());
  const auto initialised = [](Control& c) { ASSERT_EQ(c.InitNew(), com::S_OK); };
  // A name part's handler notifies first and marks the control modified after.
  test_support::expect_call_survives_release<Control>(
      "a put of SubKey", &Control::create, initialised,
      [](Control& c) { return test_support::put_property(c, "SubKey", com::Variant("Software")); });
}

}  // namespace
}  // namespace controls::hivelor

namespace controls::hivelor {
namespace {

// Bounded fuzzing of loading: stored states with any mix of known and unknown names and values
// of any type load without harm, and the control stays usable.
TEST_F(HivelorTest, LoadingArbitraryStoredStatesIsHarmless) {
  // Unknown and HivelorDataType are names Save never writes, so load also meets names it does not
  // save.
  const char* names[] = {"_Version", "RootKey", "Item",    "SubKey",   "String",
                         "Boolean",  "Word",    "Unknown", "_ExtentX", "HivelorDataType"};
  // A fixed seed makes every run load the same 500 bags.
  std::mt19937 random(1214);
  std::uniform_int_distribution<int> pick_name(0, 9), pick_type(0, 3), count(0, 10);
  std::uniform_int_distribution<std::int32_t> number(INT32_MIN, INT32_MAX);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 12);
  for (int round = 0; round < 500; ++round) {
    com::PropertyBagData data;
    for (int i = count(random); i > 0; --i) {
      com::Variant value;
      // Type 3 leaves the variant empty.
      switch (pick_type(random)) {
        case 0:
          value = com::Variant(number(random));
          break;
        case 1:
          value = com::Variant(byte(random) % 2 == 0);
          break;
        case 2: {
          std::string text;
          // Up to 12 random bytes, zero bytes included.
          for (int n = length(random); n > 0; --n) text += static_cast<char>(byte(random));
          value = com::Variant(text);
          break;
        }
        default:
          break;
      }
      data.set(names[pick_name(random)], value);
    }
    auto loaded = com::ComPtr<CHivelorCtrl>::attach(CHivelorCtrl::create());
    auto bag = com::MemoryPropertyBag::create(data);
    ASSERT_EQ(loaded->Load(bag.get()), com::S_OK);
    // Each load must leave the control clean, whatever the bag held.
    EXPECT_EQ(loaded->IsDirty(), com::S_FALSE);
    com::Variant root;
    loaded->Invoke(dispid::RootKey, com::InvokeKind::property_get, {}, &root);
    // The handle must match the RootKey the control reports; when that number is out of range the
    // handle stays at a fresh control's HKEY_CLASSES_ROOT.
    auto expected = root_key_for(root.integer()).value_or(reg::HKEY_CLASSES_ROOT);
    EXPECT_EQ(loaded->root_key_in_use(), expected);
    auto out = com::MemoryPropertyBag::create();
    // Saving afterwards checks that the loaded state can be written out again.
    ASSERT_EQ(loaded->Save(out.get(), true), com::S_OK);
  }
}

}  // namespace
}  // namespace controls::hivelor
