/*
 * Each helper copies its string_view path and name into owned strings, because the registry calls
 * take zero-terminated text and a view need not end in a zero byte. A key is opened through a
 * scoped holder that closes it when the helper returns, so no handle outlives one call. The
 * writers create the whole path before setting a value. The readers open for reading only and
 * report a missing key or value as nothing or false rather than as an error code. delete_tree and
 * store_refusal pass straight through to the registry layer.
 */
#include "platform/com/registry_helpers.h"

#include <vector>

#include "platform/registry/store_file.h"

namespace platform::com::registry_helpers {

namespace reg = platform::registry;

namespace {

// Opens (and closes again) one key for the length of a call.
class OpenKey {
 public:
  // Only a key that an open or create call filled in is closed; after a failed call the slot stays
  // null and nothing is closed.
  ~OpenKey() {
    if (key_) reg::RegCloseKey(key_);
  }
  reg::HKEY* put() { return &key_; }
  reg::HKEY get() const { return key_; }

 private:
  reg::HKEY key_ = nullptr;
};

}  // namespace

LONG create_key(HKEY root, std::string_view path) {
  OpenKey key;
  std::string sub_key(path);
  return reg::RegCreateKeyEx(root, sub_key.c_str(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE,
                             reg::KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
}

LONG set_string(HKEY root, std::string_view path, std::string_view name, std::string_view text) {
  OpenKey key;
  std::string sub_key(path);
  LONG status = reg::RegCreateKeyEx(root, sub_key.c_str(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE,
                                    reg::KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
  if (status != reg::ERROR_SUCCESS) return status;
  std::string value_name(name);
  std::string data(text);
  // The size counts the terminating zero byte, so "abc" is stored as 4 bytes.
  return reg::RegSetValueEx(key.get(), value_name.c_str(), 0, reg::REG_SZ,
                            reinterpret_cast<const reg::BYTE*>(data.c_str()),
                            static_cast<reg::DWORD>(data.size() + 1));
}

std::optional<std::string> query_string(HKEY root, std::string_view path, std::string_view name) {
  OpenKey key;
  std::string sub_key(path);
  if (reg::RegOpenKeyEx(root, sub_key.c_str(), 0, reg::KEY_READ, key.put()) != reg::ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::string value_name(name);
  reg::DWORD type = 0;
  reg::DWORD size = 0;
  // The first query passes no buffer, only to learn the value's type and size; a value of another
  // type is rejected before any data is read.
  if (reg::RegQueryValueEx(key.get(), value_name.c_str(), nullptr, &type, nullptr, &size) !=
      reg::ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ) return std::nullopt;
  std::vector<reg::BYTE> data(size);
  if (reg::RegQueryValueEx(key.get(), value_name.c_str(), nullptr, &type, data.data(), &size) !=
      reg::ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The second query reports the size actually written, and the buffer is cut to it; the text then
  // ends at its first zero byte, so stored bytes "abc\0" give "abc".
  data.resize(size);
  std::string text(data.begin(), data.end());
  return text.substr(0, text.find('\0'));
}

bool key_exists(HKEY root, std::string_view path) {
  OpenKey key;
  std::string sub_key(path);
  return reg::RegOpenKeyEx(root, sub_key.c_str(), 0, reg::KEY_READ, key.put()) ==
         reg::ERROR_SUCCESS;
}

LONG delete_tree(HKEY root, std::string_view path) {
  std::string sub_key(path);
  return reg::RegDeleteTree(root, sub_key.c_str());
}

std::string store_refusal() {
  // The answer is ignored: the look is made only so that both stores have been opened before the
  // refusal is asked for.
  key_exists(reg::HKEY_CLASSES_ROOT, "CLSID");
  return reg::last_store_refusal();
}

}  // namespace platform::com::registry_helpers
