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

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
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
// Each property is held once, in a 16-byte record: its name and its text, if any, sit in one
// buffer shared by the whole bag, and the record holds where, or the integer or Boolean itself.
// An index beside the records (open addressing, at most three quarters full) holds their
// positions with a part of each name's hash. So a loaded file of small properties takes not much
// more memory than its own size (about 1.35 times for 250 MiB of them), with no allocation for
// each property, and a bag of n properties is filled in O(n).
class PropertyBagData {
 public:
  // One property as `entries()` gives it; the name is valid until the bag next changes.
  struct Entry {
    std::string_view name;
    Variant value;
  };
  class Entries;

  void set(std::string_view name, const Variant& value);
  // Adds a property whose name is not in the bag yet; false, changing nothing, when it is.
  bool add(std::string_view name, const Variant& value);
  std::optional<Variant> find(std::string_view name) const;
  // The properties in order, each as an Entry: `for (const auto& [name, value] : entries())`.
  Entries entries() const;
  // Makes room for `count` properties in all, whose names and texts hold `text_bytes` in all,
  // so that filling the bag up to them moves nothing.
  void reserve(std::size_t count, std::size_t text_bytes = 0);
  // Starts to fetch the part of the index where `name` would be, for a search soon after.
  void prefetch(std::string_view name) const;
  // The bytes the names and texts take, including those of texts since replaced that are not
  // yet given back (the bag gives them back once they are half of it).
  std::size_t text_bytes() const { return text_.size(); }

 private:
  struct Record {
    std::uint32_t name_at;
    std::uint32_t name_size : 30;
    std::uint32_t type : 2;   // a VariantType
    std::uint32_t value;      // the integer, the Boolean, or where the text starts
    std::uint32_t text_size;  // for a text
  };
  static_assert(sizeof(Record) == 16);
  static constexpr std::uint64_t kFreeSlot = UINT64_MAX;

  Entry entry(std::size_t position) const;
  std::string_view name_of(const Record& record) const {
    return std::string_view(text_).substr(record.name_at, record.name_size);
  }
  // Appends to text_, returning where it starts.
  std::uint32_t append_text(std::string_view text);
  void store_value(Record& record, const Variant& value);
  void give_back_replaced_text();
  // The slot that holds `name`'s position, or the free slot where it would go.
  std::size_t slot_of(std::string_view name, std::uint64_t hash) const;
  void rebuild_index(std::size_t slots);

  std::string text_;  // every name and text, one after another
  std::vector<Record> records_;
  // Each slot: a record's position in the low half, the high half of its name's hash above.
  std::vector<std::uint64_t> slots_;
  std::size_t replaced_bytes_ = 0;  // bytes of text_ no record refers to any more
};

class PropertyBagData::Entries {
 public:
  class iterator {
   public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = Entry;
    using iterator_category = std::input_iterator_tag;

    iterator() = default;
    iterator(const PropertyBagData* data, std::size_t position)
        : data_(data), position_(position) {}
    Entry operator*() const { return data_->entry(position_); }
    iterator& operator++() {
      ++position_;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++position_;
      return was;
    }
    friend bool operator==(const iterator& a, const iterator& b) {
      return a.position_ == b.position_;
    }

   private:
    const PropertyBagData* data_ = nullptr;
    std::size_t position_ = 0;
  };

  explicit Entries(const PropertyBagData& data) : data_(&data) {}
  std::size_t size() const { return data_->records_.size(); }
  bool empty() const { return data_->records_.empty(); }
  Entry operator[](std::size_t position) const { return data_->entry(position); }
  iterator begin() const { return iterator(data_, 0); }
  iterator end() const { return iterator(data_, size()); }

 private:
  const PropertyBagData* data_;
};

inline PropertyBagData::Entries PropertyBagData::entries() const {
  return Entries(*this);
}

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
// more of its text than a piece and the line being read, and sizes the bag once for the
// properties, names and texts the file can hold. It trusts in a shared directory what a save
// trusts (see open_to_read in platform/com/file_replace.h), and never waits long on a pipe or a
// device: one that gives nothing for `stalled_read_wait` fails ("Connection timed out").
bool write_property_bag_file(const std::string& path, const PropertyBagData& data,
                             std::string* error);
bool read_property_bag_file(const std::string& path, PropertyBagData* data, std::string* error,
                            std::chrono::milliseconds stalled_read_wait = std::chrono::seconds(5));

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
