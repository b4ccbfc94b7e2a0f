// Our file format for a control's saved properties: UTF-8 text, a header line, then one property
// a line, in the order they were written:
//
//   callora-properties 1
//   "RootKey" integer 2
//   "Boolean" boolean true
//   "Item" text "line one\nsaid \"hi\" \\ \x01"
//
// Names and texts are double-quoted; inside the quotes \\, \", \n, \r, \t and \xHH (two hex
// digits) stand for their byte. Bytes that are not printable ASCII or part of valid UTF-8 are
// written as \xHH, so any bytes survive a round trip and the file stays valid UTF-8. Blank lines
// are allowed; a name may appear once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/module_state.h"
#include "platform/com/persistence.h"

namespace platform::com {

inline constexpr std::string_view kPropertyBagHeader = "callora-properties 1";

// Properties in the order they were first written; writing a name again replaces its value.
// Each name is held once, in its entry; the index beside the entries holds only their positions
// (open addressing, at most half full), so a bag of n properties is filled in O(n) and a loaded
// file of small properties takes little more memory than its entries.
class PropertyBagData {
 public:
  void set(std::string_view name, Variant value);
  // Adds a property whose name is not in the bag yet; false, changing nothing, when it is.
  bool add(std::string_view name, Variant value);
  const Variant* find(std::string_view name) const;
  const std::vector<std::pair<std::string, Variant>>& entries() const { return entries_; }
  // Makes room for `count` properties in all, so that filling the bag up to it moves nothing.
  void reserve(std::size_t count);

 private:
  static constexpr std::uint32_t kFreeSlot = UINT32_MAX;
  // The slot that holds `name`'s position, or the free slot where it would go.
  std::size_t slot_of(std::string_view name) const;
  void rebuild_index(std::size_t slots);

  std::vector<std::pair<std::string, Variant>> entries_;
  std::vector<std::uint32_t> slots_;  // positions in entries_; the size a power of two
};

std::string serialize_property_bag(const PropertyBagData& data);

struct PropertyBagParse {
  bool ok = false;
  std::string error;  // "line 3: ..." when not ok
  PropertyBagData data;
};
PropertyBagParse parse_property_bag(std::string_view text);

// The most a property file may hold; reading a larger one (or an endless one such as /dev/zero)
// fails without holding more than this in memory.
inline constexpr std::size_t kMaximumPropertyFileBytes = std::size_t{256} << 20;

// File helpers; on failure `error` names the file and says what went wrong.
// Saving refuses properties whose file would be larger than kMaximumPropertyFileBytes, leaving
// the file as it was.
// Saving keeps the file's owner, group, mode and hard links: it replaces the file whole where
// that keeps them, else rewrites it in place (see replace_file in platform/com/file_replace.h);
// a pipe or a device is written as it is. Reading takes the file a piece at a time, holding no
// more of its text than the line being read, and sizes the bag once for the properties the file
// can hold.
bool write_property_bag_file(const std::string& path, const PropertyBagData& data,
                             std::string* error);
bool read_property_bag_file(const std::string& path, PropertyBagData* data, std::string* error);

// A property bag in memory, handed to a control's Load and Save.
class MemoryPropertyBag final : public ComObject<MemoryPropertyBag, IPropertyBag>,
                                private ModuleObjectCount {
 public:
  static ComPtr<MemoryPropertyBag> create(PropertyBagData data = {});

  HRESULT Read(std::string_view name, Variant* value) noexcept override;
  HRESULT Write(std::string_view name, const Variant& value) noexcept override;

  const PropertyBagData& data() const { return data_; }

 private:
  explicit MemoryPropertyBag(PropertyBagData data) : data_(std::move(data)) {}
  ~MemoryPropertyBag() = default;
  friend ComObject;

  PropertyBagData data_;
};

}  // namespace platform::com
