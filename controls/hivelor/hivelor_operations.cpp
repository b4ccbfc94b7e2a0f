// The registry control's seven methods: each opens or creates the key that RootKey and SubKey
// name, does one thing with it and closes it again, and reports TRUE exactly when the registry
// call that does the work succeeded.
#include <memory>
#include <new>
#include <span>
#include <string>

#include "controls/hivelor/hivelor_ctrl.h"
#include "controls/hivelor/value_codec.h"

namespace controls::hivelor {

namespace reg = platform::registry;

namespace {

// A zero-filled data block from the heap, or null when no memory can be had.
std::unique_ptr<reg::BYTE[]> allocate_zeroed(reg::DWORD size) {
  return std::unique_ptr<reg::BYTE[]>(new (std::nothrow) reg::BYTE[size == 0 ? 1 : size]());
}

// A registry name ends at its first NUL byte: a SubKey or Item holding one would name another
// key or value than the one the container gave, so such a name is refused whole.
bool holds_nul(const std::string& name) {
  return name.find('\0') != std::string::npos;
}

}  // namespace

bool CHivelorCtrl::SubKeyAndItemAreWhole() const {
  return !holds_nul(sub_key_) && !holds_nul(item_);
}

bool CHivelorCtrl::Read() {
  if (!SubKeyAndItemAreWhole()) return false;
  bool result = false;
  if (reg::RegOpenKeyExA(m_hRootKey, sub_key_.c_str(), 0, reg::KEY_READ, &m_hKey) !=
      reg::ERROR_SUCCESS) {
    return false;
  }
  reg::DWORD size = 0;
  if (reg::RegQueryValueExA(m_hKey, item_.c_str(), nullptr, nullptr, nullptr, &size) !=
      reg::ERROR_SUCCESS) {
    reg::RegCloseKey(m_hKey);
    return false;
  }
  std::unique_ptr<reg::BYTE[]> buffer = allocate_zeroed(size);
  if (!buffer) {
    reg::RegCloseKey(m_hKey);
    return false;
  }
  reg::DWORD type = reg::REG_NONE;
  reg::DWORD received = size;
  if (reg::RegQueryValueExA(m_hKey, item_.c_str(), nullptr, &type, buffer.get(), &received) ==
      reg::ERROR_SUCCESS) {
    result = true;
    m_dwValueType = type;
    // Only the bytes the registry gave back count.
    DecodedValue value = decode_value(std::span<const reg::BYTE>(buffer.get(), received));
    string_ = std::move(value.text);
    word_ = value.word;
    boolean_ = value.boolean;
  }
  buffer.reset();
  reg::RegCloseKey(m_hKey);
  return result;
}

bool CHivelorCtrl::PutValue(PutKind kind) {
  std::vector<reg::BYTE> data;
  try {
    switch (kind) {
      case PutKind::string:
        data = encode_text(string_);
        break;
      case PutKind::word:
        data = encode_word(word_);
        break;
      case PutKind::boolean:
        data = encode_boolean(boolean_);
        break;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!SubKeyAndItemAreWhole()) return false;
  bool result = false;
  if (reg::RegOpenKeyExA(m_hRootKey, sub_key_.c_str(), 0, reg::KEY_SET_VALUE, &m_hKey) ==
      reg::ERROR_SUCCESS) {
    result = reg::RegSetValueExA(m_hKey, item_.c_str(), 0, m_dwValueType, data.data(),
                                 static_cast<reg::DWORD>(data.size())) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(m_hKey);
  }
  return result;
}

bool CHivelorCtrl::PutString() {
  return PutValue(PutKind::string);
}

bool CHivelorCtrl::PutWord() {
  return PutValue(PutKind::word);
}

bool CHivelorCtrl::PutBoolean() {
  return PutValue(PutKind::boolean);
}

bool CHivelorCtrl::CreateKey() {
  if (holds_nul(sub_key_)) return false;
  reg::DWORD disposition = 0;
  if (reg::RegCreateKeyExA(m_hRootKey, sub_key_.c_str(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE,
                           reg::KEY_ALL_ACCESS, nullptr, &m_hKey,
                           &disposition) != reg::ERROR_SUCCESS) {
    return false;
  }
  reg::RegCloseKey(m_hKey);
  return true;
}

bool CHivelorCtrl::DeleteKey() {
  // An empty SubKey would name the root itself: never deleted. A key with sub keys is refused by
  // the registry; only unregistration deletes whole trees.
  if (sub_key_.empty() || holds_nul(sub_key_)) return false;
  return reg::RegDeleteKeyA(m_hRootKey, sub_key_.c_str()) == reg::ERROR_SUCCESS;
}

bool CHivelorCtrl::DeleteValue() {
  if (!SubKeyAndItemAreWhole()) return false;
  if (reg::RegOpenKeyExA(m_hRootKey, sub_key_.c_str(), 0, reg::KEY_SET_VALUE, &m_hKey) !=
      reg::ERROR_SUCCESS) {
    return false;
  }
  bool result = reg::RegDeleteValueA(m_hKey, item_.c_str()) == reg::ERROR_SUCCESS;
  reg::RegCloseKey(m_hKey);
  return result;
}

}  // namespace controls::hivelor
