/*
 * Exercises the control's registry operations against real values under
 * HKEY_CURRENT_USER\Software\HivelorTest. Each test sets properties through the fixture's put and
 * runs a method by name with call. It then checks both the method's boolean result and the bytes
 * and type the registry holds afterwards. SetUp points every test at that key and at the value
 * named Value, so a test only changes what it examines. store and stored reach the registry
 * directly, around the control, so Read can be checked against known bytes and the writers against
 * what actually landed. The last test checks decode_value on its own.
 */
#include "controls/hivelor/value_codec.h"
#include "platform/com/property_bag_file.h"
#include "tests/controls/hivelor/hivelor_fixture.h"

namespace controls::hivelor {
namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using Bytes = std::vector<reg::BYTE>;

// Relative to HKEY_CURRENT_USER; SetUp's SubKey and both helpers default to it.
constexpr const char* kKey = "Software\\HivelorTest";

// Puts a value into HKEY_CURRENT_USER\Software\HivelorTest, creating the key.
void store(const std::string& name, reg::DWORD type, const Bytes& data) {
  reg::HKEY key = nullptr;
  // KEY_ALL_ACCESS lets the same handle set the value; a failing ASSERT_EQ returns from this void
  // helper only, so the calling test continues without the value written.
  ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, kKey, 0, nullptr, 0, reg::KEY_ALL_ACCESS,
                                nullptr, &key, nullptr),
            reg::ERROR_SUCCESS);
  // The byte count is the vector's full size, so a string case must carry its own terminating zero
  // in data.
  ASSERT_EQ(reg::RegSetValueEx(key, name.c_str(), 0, type, data.data(),
                               static_cast<reg::DWORD>(data.size())),
            reg::ERROR_SUCCESS);
  reg::RegCloseKey(key);
}

// Reads a value straight from the registry without going through the control; tests treat an empty
// result as proof that a value was deleted or never written.
std::optional<test_support::RawValue> stored(const std::string& name,
                                             const std::string& key = kKey) {
  return test_support::read_value(reg::HKEY_CURRENT_USER, key, name);
}

class HivelorOperationsTest : public HivelorTest {
 protected:
  // RootKey 1 selects HKEY_CURRENT_USER, where store and stored act; the notifications these puts
  // send are dropped so each test's sink starts empty.
  void SetUp() override {
    HivelorTest::SetUp();
    put("RootKey", com::Variant(std::int32_t{1}));
    put("SubKey", com::Variant(kKey));
    put("Item", com::Variant("Value"));
    forget_notifications();
  }
};

// One Read case: the stored type and bytes, and what String, Word and Boolean must show after
// reading them.
struct ReadCase {
  const char* what;
  reg::DWORD type;
  Bytes data;
  std::string text;
  std::int32_t word;
  bool boolean;
};

TEST_F(HivelorOperationsTest, ReadTakesTextNumberAndFlagFromTheSameBytes) {
  // Word is the first two bytes read little-endian: for Hello, 0x48 then 0x65 gives 0x6548, a
  // single byte 0xFF gives 0xFF and no bytes give 0. String stops at the first zero byte, so
  // REG_DWORD 65 reads as "A" and the multi-string as only "ab", while bytes with no zero all
  // become text. The all-zero and empty cases read Boolean false.
  const ReadCase cases[] = {
      {"REG_SZ Hello", reg::REG_SZ, {0x48, 0x65, 0x6C, 0x6C, 0x6F, 0}, "Hello", 0x6548, true},
      {"REG_DWORD 65", reg::REG_DWORD, {0x41, 0, 0, 0}, "A", 65, true},
      {"REG_DWORD 0", reg::REG_DWORD, {0, 0, 0, 0}, "", 0, false},
      {"REG_DWORD 0x12345678", reg::REG_DWORD, {0x78, 0x56, 0x34, 0x12}, "xV4\x12", 0x5678, true},
      {"binary without zero", reg::REG_BINARY, {1, 2, 3, 4}, "\x01\x02\x03\x04", 0x0201, true},
      {"empty data", reg::REG_EXPAND_SZ, {}, "", 0, false},
      {"one byte", reg::REG_BINARY, {0xFF}, "\xFF", 0xFF, true},
      {"REG_MULTI_SZ", reg::REG_MULTI_SZ, {'a', 'b', 0, 'c', 0, 0}, "ab", 0x6261, true},
  };
  for (const ReadCase& c : cases) {
    store("Value", c.type, c.data);
    forget_notifications();
    // Cleared so the IsDirty check below shows that Read itself does not mark the control
    // modified.
    control_->SetModifiedFlag(false);
    EXPECT_EQ(call("Read"), com::Variant(true)) << c.what;
    EXPECT_EQ(get("String"), com::Variant(c.text)) << c.what;
    EXPECT_EQ(get("Word"), com::Variant(c.word)) << c.what;
    EXPECT_EQ(get("Boolean"), com::Variant(c.boolean)) << c.what;
    // Read adopts the stored value's type as the one later writes use.
    EXPECT_EQ(control_->value_type_in_use(), c.type) << c.what;
    EXPECT_TRUE(sink_.received.empty()) << "Read notifies nobody: " << c.what;
    EXPECT_EQ(control_->IsDirty(), com::S_FALSE) << c.what;
  }
  // The property stays 0 even though the type in use has followed each read.
  EXPECT_EQ(get("HivelorDataType"), com::Variant(std::int32_t{0})) << "Read leaves it alone";
}

TEST_F(HivelorOperationsTest, AFailedReadChangesNothing) {
  put("String", com::Variant("s"));
  put("Word", com::Variant(std::int32_t{5}));
  put("Boolean", com::Variant(true));
  put("HivelorDataType", com::Variant(std::int32_t{1}));
  // Fails because nothing has created the test key yet.
  EXPECT_EQ(call("Read"), com::Variant(false)) << "missing key";
  store("Other", reg::REG_SZ, {'x', 0});
  // The key exists now but holds no value named Value, so Read fails again.
  EXPECT_EQ(call("Read"), com::Variant(false)) << "missing value";
  EXPECT_EQ(get("String"), com::Variant("s"));
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{5}));
  EXPECT_EQ(get("Boolean"), com::Variant(true));
  // REG_SZ is what HivelorDataType 1 selected before the failed reads, so neither failure adopted
  // a type.
  EXPECT_EQ(control_->value_type_in_use(), reg::REG_SZ);
}

// One writer call: the method, the property it takes its value from, that value and the bytes
// expected in the registry.
struct WriteCase {
  const char* method;
  const char* property;
  com::Variant value;
  Bytes expected;
};

TEST_F(HivelorOperationsTest, TheWritersStoreTheirBytesWithTheChosenType) {
  ASSERT_EQ(call("CreateKey"), com::Variant(true));
  // PutString stores the text plus one terminating zero, so an empty string is one byte. PutWord
  // stores four bytes little-endian, two's complement for negatives (-2 gives FE FF FF FF).
  // PutBoolean stores 1 or 0 as four bytes.
  const WriteCase cases[] = {
      {"PutString", "String", com::Variant("abc"), {0x61, 0x62, 0x63, 0}},
      {"PutString", "String", com::Variant(""), {0}},
      {"PutWord", "Word", com::Variant(std::int32_t{7}), {7, 0, 0, 0}},
      // Fixed: all 32 bits of Word are stored, little-endian.
      {"PutWord", "Word", com::Variant(std::int32_t{0x12345678}), {0x78, 0x56, 0x34, 0x12}},
      {"PutWord", "Word", com::Variant(std::int32_t{-2}), {0xFE, 0xFF, 0xFF, 0xFF}},
      {"PutBoolean", "Boolean", com::Variant(true), {1, 0, 0, 0}},
      {"PutBoolean", "Boolean", com::Variant(false), {0, 0, 0, 0}},
  };
  // The bytes must be the same under either chosen type, so the bytes depend only on the writer
  // and the stored type only on HivelorDataType.
  for (reg::DWORD data_type : {0, 4}) {
    put("HivelorDataType", com::Variant(static_cast<std::int32_t>(data_type)));
    for (const WriteCase& c : cases) {
      put(c.property, c.value);
      EXPECT_EQ(call(c.method), com::Variant(true)) << c.method;
      auto value = stored("Value");
      ASSERT_TRUE(value) << c.method;
      EXPECT_EQ(value->data, c.expected) << c.method;
      EXPECT_EQ(value->type, data_type) << c.method;
    }
  }
}

TEST_F(HivelorOperationsTest, WritersUseTheLastChosenOrReadTypeWhateverTheKind) {
  ASSERT_EQ(call("CreateKey"), com::Variant(true));
  // Type 1 is REG_SZ; PutWord still writes its four number bytes under it.
  put("HivelorDataType", com::Variant(std::int32_t{1}));
  put("Word", com::Variant(std::int32_t{1}));
  ASSERT_EQ(call("PutWord"), com::Variant(true));
  EXPECT_EQ(stored("Value")->type, reg::REG_SZ) << "four number bytes stored as REG_SZ";

  // A successful Read of a REG_BINARY value replaces the chosen type until HivelorDataType is set
  // again.
  store("Binary", reg::REG_BINARY, {9});
  put("Item", com::Variant("Binary"));
  ASSERT_EQ(call("Read"), com::Variant(true));
  put("Item", com::Variant("Value"));
  ASSERT_EQ(call("PutString"), com::Variant(true));
  EXPECT_EQ(stored("Value")->type, reg::REG_BINARY) << "the type of the last Read";

  // Setting the property again brings REG_SZ back, and the Save below does not change it.
  put("HivelorDataType", com::Variant(std::int32_t{1}));
  auto bag = com::MemoryPropertyBag::create();
  control_->Save(bag.get(), true);
  EXPECT_EQ(control_->value_type_in_use(), reg::REG_SZ);
  // HivelorDataType is not among the saved names, so a control loaded from this bag starts with no
  // chosen type.
  auto fresh = com::ComPtr<CHivelorCtrl>::attach(CHivelorCtrl::create());
  fresh->Load(bag.get());
  EXPECT_EQ(fresh->value_type_in_use(), reg::REG_NONE) << "a loaded control writes REG_NONE";
}

TEST_F(HivelorOperationsTest, EveryWordFrom0To255ComesBackThroughADword) {
  ASSERT_EQ(call("CreateKey"), com::Variant(true));
  put("HivelorDataType", com::Variant(std::int32_t{4}));
  // Each round writes a DWORD, spoils Word with -1 and reads back, so a pass proves the value came
  // from the registry.
  for (std::int32_t word = 0; word <= 255; ++word) {
    put("Word", com::Variant(word));
    ASSERT_EQ(call("PutWord"), com::Variant(true));
    put("Word", com::Variant(std::int32_t{-1}));
    ASSERT_EQ(call("Read"), com::Variant(true));
    ASSERT_EQ(get("Word"), com::Variant(word));
  }
  // 0x12345 is stored as 45 23 01 00; Read keeps only the first two bytes, 45 23, giving 0x2345.
  put("Word", com::Variant(std::int32_t{0x12345}));
  call("PutWord");
  call("Read");
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{0x2345})) << "Read takes two bytes back";
}

TEST_F(HivelorOperationsTest, WritersNeedAnExistingKeyThatCreateKeyMakesWithItsPath) {
  // Three levels below the test key, none of which exist yet.
  put("SubKey", com::Variant("Software\\HivelorTest\\A\\B\\C"));
  put("String", com::Variant("abc"));
  // The writers only open an existing key and do not create it, so this fails.
  EXPECT_EQ(call("PutString"), com::Variant(false));
  EXPECT_EQ(call("CreateKey"), com::Variant(true));
  // CreateKey also made the intermediate keys.
  EXPECT_TRUE(test_support::key_exists(reg::HKEY_CURRENT_USER, "Software\\HivelorTest\\A\\B"));
  EXPECT_EQ(call("PutString"), com::Variant(true));
  EXPECT_EQ(call("CreateKey"), com::Variant(true)) << "an existing key";
  EXPECT_EQ(stored("Value", "Software\\HivelorTest\\A\\B\\C")->data, (Bytes{'a', 'b', 'c', 0}));
}

TEST_F(HivelorOperationsTest, DeleteKeyRemovesOneLeafKeyOnly) {
  // SetUp's SubKey names the test key, which has not been created yet.
  EXPECT_EQ(call("DeleteKey"), com::Variant(false)) << "missing key";
  put("SubKey", com::Variant("Software\\HivelorTest\\Leaf"));
  ASSERT_EQ(call("CreateKey"), com::Variant(true));
  // The test key now has the Leaf sub key, so deleting it is refused and Leaf stays.
  put("SubKey", com::Variant(kKey));
  // Fixed: a key with sub keys is refused, and so is an empty SubKey (the root itself).
  EXPECT_EQ(call("DeleteKey"), com::Variant(false));
  EXPECT_TRUE(test_support::key_exists(reg::HKEY_CURRENT_USER, "Software\\HivelorTest\\Leaf"));
  put("SubKey", com::Variant(""));
  EXPECT_EQ(call("DeleteKey"), com::Variant(false));
  put("SubKey", com::Variant("Software\\HivelorTest\\Leaf"));
  // A key with no sub keys is deleted.
  EXPECT_EQ(call("DeleteKey"), com::Variant(true));
  EXPECT_FALSE(test_support::key_exists(reg::HKEY_CURRENT_USER, "Software\\HivelorTest\\Leaf"));
}

TEST_F(HivelorOperationsTest, DeleteValueRemovesTheNamedValueOnly) {
  // The key is missing here; store below creates it.
  EXPECT_EQ(call("DeleteValue"), com::Variant(false)) << "missing key";
  store("Value", reg::REG_SZ, {'x', 0});
  store("Other", reg::REG_SZ, {'y', 0});
  EXPECT_EQ(call("DeleteValue"), com::Variant(true));
  EXPECT_FALSE(stored("Value"));
  EXPECT_TRUE(stored("Other"));
  // The value is already gone, so the second delete fails.
  EXPECT_EQ(call("DeleteValue"), com::Variant(false)) << "missing value";
}

TEST_F(HivelorOperationsTest, AnEmptyItemNamesTheKeysUnnamedValue) {
  ASSERT_EQ(call("CreateKey"), com::Variant(true));
  // An empty Item goes to the registry as an empty value name, which is the key's unnamed value;
  // stored("") reads that value back.
  put("Item", com::Variant(""));
  put("String", com::Variant("default"));
  ASSERT_EQ(call("PutString"), com::Variant(true));
  EXPECT_EQ(stored("")->data, (Bytes{'d', 'e', 'f', 'a', 'u', 'l', 't', 0}));
  put("String", com::Variant(""));
  ASSERT_EQ(call("Read"), com::Variant(true));
  EXPECT_EQ(get("String"), com::Variant("default"));
  ASSERT_EQ(call("DeleteValue"), com::Variant(true));
  EXPECT_FALSE(stored(""));
}

TEST_F(HivelorOperationsTest, RefusedAccessMakesEveryMethodReturnFalse) {
  store("Value", reg::REG_SZ, {'x', 0});
  // From here the sandbox refuses registry access, so every method, Read of the existing value
  // included, must report false.
  sandbox_.refuse_access();
  for (const char* method :
       {"Read", "PutString", "PutWord", "PutBoolean", "CreateKey", "DeleteKey", "DeleteValue"}) {
    EXPECT_EQ(call(method), com::Variant(false)) << method;
  }
}

// What a NUL byte in a name could change: the keys below the test key, the leaf's value and the
// control's three value properties.
struct RegistryAndControl {
  std::vector<std::string> keys;
  std::vector<std::string> leaf_keys;
  std::optional<test_support::RawValue> leaf_value;
  com::Variant text, word, flag;

  // Compares the optional value by presence, type and bytes only, so two snapshots of the same
  // registry state compare equal.
  bool operator==(const RegistryAndControl& other) const {
    auto same_value = [](const auto& a, const auto& b) {
      // An empty value equals only another empty one; two present values must match in both type
      // and data.
      return a.has_value() == b.has_value() && (!a || (a->type == b->type && a->data == b->data));
    };
    return keys == other.keys && leaf_keys == other.leaf_keys &&
           same_value(leaf_value, other.leaf_value) && text == other.text && word == other.word &&
           flag == other.flag;
  }
};

// One refused call: the method and the SubKey and Item it runs with, one of which carries a NUL.
struct NulNameCase {
  const char* method;
  std::string sub_key;
  std::string item;
};

TEST_F(HivelorOperationsTest, ASubKeyOrItemHoldingANulByteIsRefusedAndChangesNothing) {
  const std::string leaf = "Software\\HivelorTest\\Leaf";
  // The explicit length 5 keeps the NUL and the bytes after it, which a C string would cut off;
  // the prefix is the real Leaf key, so a call that stopped at the NUL would act on Leaf.
  const std::string leaf_with_nul = leaf + std::string("\0junk", 5);
  // The prefix names a key that does not exist, so a CreateKey that cut at the NUL would add Fresh
  // and change the snapshot's keys.
  const std::string fresh_with_nul = "Software\\HivelorTest\\Fresh" + std::string("\0junk", 5);
  const std::string item_with_nul = "Value" + std::string("\0junk", 5);
  const NulNameCase cases[] = {
      {"Read", leaf_with_nul, "Value"},        {"Read", leaf, item_with_nul},
      {"PutString", leaf_with_nul, "Value"},   {"PutString", leaf, item_with_nul},
      {"PutWord", leaf_with_nul, "Value"},     {"PutWord", leaf, item_with_nul},
      {"PutBoolean", leaf_with_nul, "Value"},  {"PutBoolean", leaf, item_with_nul},
      {"CreateKey", fresh_with_nul, "Value"},  {"DeleteKey", leaf_with_nul, "Value"},
      {"DeleteValue", leaf_with_nul, "Value"}, {"DeleteValue", leaf, item_with_nul},
  };
  // Builds the state every case must leave alone: Leaf exists and holds "old", while the control's
  // properties differ from it so that a stray Read would show.
  put("SubKey", com::Variant(leaf));
  ASSERT_EQ(call("CreateKey"), com::Variant(true));
  put("String", com::Variant("old"));
  ASSERT_EQ(call("PutString"), com::Variant(true));
  put("String", com::Variant("new"));
  put("Word", com::Variant(std::int32_t{7}));
  put("Boolean", com::Variant(true));
  // Captures the test key's sub keys, Leaf's sub keys, Leaf's Value and the three value
  // properties.
  auto snapshot = [&] {
    return RegistryAndControl{test_support::sub_keys(reg::HKEY_CURRENT_USER, kKey),
                              test_support::sub_keys(reg::HKEY_CURRENT_USER, leaf),
                              test_support::read_value(reg::HKEY_CURRENT_USER, leaf, "Value"),
                              get("String"),
                              get("Word"),
                              get("Boolean")};
  };
  const RegistryAndControl before = snapshot();
  // Fresh must be absent before the cases run, or the CreateKey case could not show a change.
  ASSERT_EQ(before.keys, std::vector<std::string>{"Leaf"});
  for (const NulNameCase& c : cases) {
    put("SubKey", com::Variant(c.sub_key));
    put("Item", com::Variant(c.item));
    // The size in the message tells whether this case put the NUL in SubKey or in Item.
    EXPECT_EQ(call(c.method), com::Variant(false)) << c.method << " " << c.sub_key.size();
    EXPECT_TRUE(snapshot() == before) << c.method << " changed something";
  }
  // The same names without the NUL byte work.
  put("SubKey", com::Variant(leaf));
  put("Item", com::Variant("Value"));
  // Reading and deleting with the clean names proves that Leaf and its value were real and
  // reachable all along.
  EXPECT_EQ(call("Read"), com::Variant(true));
  EXPECT_EQ(get("String"), com::Variant("old"));
  EXPECT_EQ(call("DeleteValue"), com::Variant(true));
  EXPECT_EQ(call("DeleteKey"), com::Variant(true));
}

TEST_F(HivelorOperationsTest, TheRootKeyChoosesWhereEveryOperationActs) {
  // 2 selects HKEY_LOCAL_MACHINE.
  put("RootKey", com::Variant(std::int32_t{2}));
  ASSERT_EQ(call("CreateKey"), com::Variant(true));
  put("String", com::Variant("machine"));
  ASSERT_EQ(call("PutString"), com::Variant(true));
  EXPECT_TRUE(test_support::read_value(reg::HKEY_LOCAL_MACHINE, kKey, "Value"));
  EXPECT_FALSE(stored("Value"));
  put("RootKey", com::Variant(std::int32_t{9}));  // out of range: still HKEY_LOCAL_MACHINE
  put("String", com::Variant(""));
  // Read succeeds only because the root stayed on HKEY_LOCAL_MACHINE, where the value was written.
  ASSERT_EQ(call("Read"), com::Variant(true));
  EXPECT_EQ(get("String"), com::Variant("machine"));
}

TEST(ValueCodec, DecodesOnlyTheBytesGiven) {
  const reg::BYTE data[] = {'h', 'i', 'x', 'y'};
  // The span covers two of the four bytes, so the text is "hi" and the word is 'h' (0x68) low plus
  // 'i' (0x69) high, 0x6968.
  DecodedValue value = decode_value(std::span<const reg::BYTE>(data, 2));
  EXPECT_EQ(value.text, "hi") << "bytes past the given size are not read";
  EXPECT_EQ(value.word, 0x6968);
  // An empty span gives an empty text, a zero word and a false flag.
  DecodedValue empty = decode_value({});
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(empty.word, 0);
  EXPECT_FALSE(empty.boolean);
}

}  // namespace
}  // namespace controls::hivelor
