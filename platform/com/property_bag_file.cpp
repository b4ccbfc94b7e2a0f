#include "platform/com/property_bag_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>

#include "platform/com/file_replace.h"
#include "platform/com/guarded.h"
#include "platform/com/utf8.h"

namespace platform::com {

namespace {

// The load at which the index grows: three slots in four taken.
constexpr std::size_t kIndexLoadNumerator = 3;
constexpr std::size_t kIndexLoadDenominator = 4;
constexpr std::uint64_t kPositionMask = 0xFFFF'FFFF;
// Where a name's search starts is its hash's low half scaled to the slots, so there are at most
// 2^32 of them, and so at most three quarters of that many properties.
constexpr std::size_t kMostSlots = std::size_t{1} << 32;
constexpr std::size_t kMostProperties = kMostSlots / kIndexLoadDenominator * kIndexLoadNumerator;
// Replaced texts are given back once they are half the buffer, and no sooner than at this size.
constexpr std::size_t kLeastReplacedBytesGivenBack = 4096;

std::uint64_t hash_of(std::string_view name) {
  return std::hash<std::string_view>{}(name);
}

// Slots hold the high half of a name's hash above its record's position.
std::uint64_t slot_hash(std::uint64_t hash) {
  return hash & ~kPositionMask;
}

// Where the search for a name starts: its hash's low half, scaled to the slots.
std::size_t first_slot(std::uint64_t hash, std::size_t slots) {
  return static_cast<std::size_t>(((hash & kPositionMask) * slots) >> 32);
}

bool index_has_room(std::size_t count, std::size_t slots) {
  return count * kIndexLoadDenominator <= slots * kIndexLoadNumerator;
}

}  // namespace

void PropertyBagData::set(std::string_view name, const Variant& value) {
  if (!slots_.empty()) {
    std::uint64_t slot = slots_[slot_of(name, hash_of(name))];
    if (slot != kFreeSlot) {
      store_value(records_[slot & kPositionMask], value);
      give_back_replaced_text();
      return;
    }
  }
  add(name, value);
}

bool PropertyBagData::add(std::string_view name, const Variant& value) {
  if (records_.size() >= kMostProperties) throw std::length_error("too many properties in one bag");
  if (name.size() >= (std::size_t{1} << 30)) throw std::length_error("property name too long");
  if (!index_has_room(records_.size() + 1, slots_.size())) {
    rebuild_index(std::min(std::max<std::size_t>(16, slots_.size() * 2), kMostSlots));
  }
  const std::uint64_t hash = hash_of(name);
  const std::size_t slot = slot_of(name, hash);
  if (slots_[slot] != kFreeSlot) return false;
  Record record{};
  record.name_at = append_text(name);
  record.name_size = static_cast<std::uint32_t>(name.size());
  store_value(record, value);
  slots_[slot] = slot_hash(hash) | records_.size();
  records_.push_back(record);
  return true;
}

std::optional<Variant> PropertyBagData::find(std::string_view name) const {
  if (slots_.empty()) return std::nullopt;
  std::uint64_t slot = slots_[slot_of(name, hash_of(name))];
  if (slot == kFreeSlot) return std::nullopt;
  return entry(slot & kPositionMask).value;
}

void PropertyBagData::reserve(std::size_t count, std::size_t text_bytes) {
  records_.reserve(count);
  text_.reserve(text_bytes);
  std::size_t slots = std::max<std::size_t>(16, slots_.size());
  if (!index_has_room(count, slots)) {
    slots = std::min(count * kIndexLoadDenominator / kIndexLoadNumerator + 1, kMostSlots);
  }
  if (slots != slots_.size()) rebuild_index(slots);
}

void PropertyBagData::prefetch(std::string_view name) const {
  if (slots_.empty()) return;
  __builtin_prefetch(&slots_[first_slot(hash_of(name), slots_.size())]);
}

PropertyBagData::Entry PropertyBagData::entry(std::size_t position) const {
  const Record& record = records_[position];
  Entry entry{name_of(record), Variant()};
  switch (static_cast<VariantType>(record.type)) {
    case VariantType::integer:
      entry.value = Variant(static_cast<std::int32_t>(record.value));
      break;
    case VariantType::boolean:
      entry.value = Variant(record.value != 0);
      break;
    case VariantType::text:
      entry.value = Variant(std::string_view(text_).substr(record.value, record.text_size));
      break;
    case VariantType::empty:
      break;
  }
  return entry;
}

std::uint32_t PropertyBagData::append_text(std::string_view text) {
  const std::size_t at = text_.size();
  if (at + text.size() > UINT32_MAX) throw std::length_error("too much text in one bag");
  text_.append(text);
  return static_cast<std::uint32_t>(at);
}

void PropertyBagData::store_value(Record& record, const Variant& value) {
  const bool was_text = record.type == static_cast<std::uint32_t>(VariantType::text);
  const VariantType type = value.type();
  if (type == VariantType::text && was_text && value.text().size() <= record.text_size) {
    // The new text takes the old one's place.
    text_.replace(record.value, value.text().size(), value.text());
    replaced_bytes_ += record.text_size - value.text().size();
    record.text_size = static_cast<std::uint32_t>(value.text().size());
    return;
  }
  if (was_text) replaced_bytes_ += record.text_size;
  record.type = static_cast<std::uint32_t>(type);
  record.text_size = 0;
  switch (type) {
    case VariantType::integer:
      record.value = static_cast<std::uint32_t>(value.integer());
      break;
    case VariantType::boolean:
      record.value = value.boolean() ? 1 : 0;
      break;
    case VariantType::text:
      record.value = append_text(value.text());
      record.text_size = static_cast<std::uint32_t>(value.text().size());
      break;
    case VariantType::empty:
      record.value = 0;
      break;
  }
}

void PropertyBagData::give_back_replaced_text() {
  if (replaced_bytes_ < kLeastReplacedBytesGivenBack || replaced_bytes_ * 2 < text_.size()) return;
  std::string kept;
  kept.reserve(text_.size() - replaced_bytes_);
  for (Record& record : records_) {
    const std::size_t name_at = kept.size();
    kept.append(name_of(record));
    record.name_at = static_cast<std::uint32_t>(name_at);
    if (record.type == static_cast<std::uint32_t>(VariantType::text)) {
      const std::size_t text_at = kept.size();
      kept.append(text_, record.value, record.text_size);
      record.value = static_cast<std::uint32_t>(text_at);
    }
  }
  text_ = std::move(kept);
  replaced_bytes_ = 0;
}

std::size_t PropertyBagData::slot_of(std::string_view name, std::uint64_t hash) const {
  const std::size_t count = slots_.size();
  std::size_t slot = first_slot(hash, count);
  const std::uint64_t wanted = slot_hash(hash);
  while (true) {
    const std::uint64_t held = slots_[slot];
    if (held == kFreeSlot) return slot;
    if ((held & ~kPositionMask) == wanted && name_of(records_[held & kPositionMask]) == name) {
      return slot;
    }
    if (++slot == count) slot = 0;
  }
}

void PropertyBagData::rebuild_index(std::size_t slots) {
  slots_.assign(slots, kFreeSlot);
  for (std::size_t position = 0; position < records_.size(); ++position) {
    const std::string_view name = name_of(records_[position]);
    const std::uint64_t hash = hash_of(name);
    slots_[slot_of(name, hash)] = slot_hash(hash) | position;
  }
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool written_as_it_is(unsigned char c) {
  return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (written_as_it_is(c)) {  // a run of plain characters goes in at once
      std::size_t end = i + 1;
      while (end < text.size() && written_as_it_is(static_cast<unsigned char>(text[end]))) ++end;
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (std::size_t length = c >= 0x80 ? utf8_sequence_at(text, i).length : 0) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    } else {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0x0F];
    }
    ++i;
  }
  out += '"';
}

// Reads one line's fields; each failure names what is wrong.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool at_end() const { return at_ >= line_.size(); }
  const std::string& error() const { return error_; }

  bool skip_blanks() {
    std::size_t start = at_;
    while (!at_end() && line_[at_] == ' ') ++at_;
    return at_ > start;
  }

  bool read_quoted(std::string& out) {
    if (at_end() || line_[at_] != '"') return fail("expected a double-quoted text");
    ++at_;
    while (true) {
      if (at_end()) return fail("unterminated text (missing closing quote)");
      unsigned char c = static_cast<unsigned char>(line_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        if (!read_escape(out)) return false;
        continue;
      }
      if (c < 0x20 || c == 0x7F) return fail("control byte inside a text (write it escaped)");
      if (c >= 0x80) {
        std::size_t length = utf8_sequence_at(line_, at_).length;
        if (length == 0) return fail("invalid UTF-8 inside a text");
        out.append(line_.substr(at_, length));
        at_ += length;
        continue;
      }
      out += static_cast<char>(c);
      ++at_;
    }
  }

  std::string read_word() {
    std::size_t start = at_;
    while (!at_end() && line_[at_] != ' ') ++at_;
    return std::string(line_.substr(start, at_ - start));
  }

  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

 private:
  static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool read_escape(std::string& out) {
    ++at_;  // the backslash
    if (at_end()) return fail("unterminated escape at the end of the line");
    char c = line_[at_++];
    switch (c) {
      case '\\':
      case '"':
        out += c;
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'x': {
        if (at_ + 2 > line_.size()) return fail("\\x needs two hex digits");
        int high = hex_value(line_[at_]);
        int low = hex_value(line_[at_ + 1]);
        if (high < 0 || low < 0) return fail("\\x needs two hex digits");
        out += static_cast<char>(high * 16 + low);
        at_ += 2;
        return true;
      }
      default:
        return fail(std::string("unknown escape \\") + c);
    }
  }

  std::string_view line_;
  std::size_t at_ = 0;
  std::string error_;
};

bool parse_integer_field(std::string_view word, std::int32_t* value) {
  if (word.empty()) return false;
  std::int64_t wide = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), wide);
  if (error != std::errc{} || end != word.data() + word.size()) return false;
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  *value = static_cast<std::int32_t>(wide);
  return true;
}

// Parses "NAME TYPE VALUE" into `name` and `value`; false with the reader's error.
bool parse_property_line(LineReader& reader, std::string& name, Variant& value) {
  if (!reader.read_quoted(name)) return false;
  if (name.empty()) return reader.fail("empty property name");
  if (!reader.skip_blanks()) return reader.fail("expected a blank after the name");
  std::string type = reader.read_word();
  if (!reader.skip_blanks()) return reader.fail("expected a value after the type");
  if (type == "text") {
    std::string text;
    if (!reader.read_quoted(text)) return false;
    value = Variant(std::move(text));
  } else if (type == "integer") {
    std::int32_t number = 0;
    if (!parse_integer_field(reader.read_word(), &number)) {
      return reader.fail("expected a 32-bit decimal integer");
    }
    value = Variant(number);
  } else if (type == "boolean") {
    std::string word = reader.read_word();
    if (word != "true" && word != "false") return reader.fail("expected true or false");
    value = Variant(word == "true");
  } else {
    return reader.fail("unknown type '" + type + "' (integer, boolean or text)");
  }
  if (!reader.at_end()) return reader.fail("unexpected text after the value");
  return true;
}

std::string_view without_carriage_return(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string larger_than_the_bound() {
  return "larger than " + std::to_string(kMaximumPropertyFileBytes >> 20) +
         " MiB, the most a property file may hold";
}

// The longest name whose place in the bag is fetched ahead of its line.
constexpr std::size_t kLongestNameLookedAhead = 64;
// A file of fewer properties has an index that mostly stays in the processor's caches (under
// about 6 MiB): fetching ahead would only cost the time to find and hash each name once more.
constexpr std::size_t kLeastPropertiesLookedAhead = std::size_t{1} << 19;

// Takes a property file line by line, as it is read, into one bag.
class BagParser {
 public:
  // The text after the line about to be taken: the bag starts to fetch the place of the name
  // the next line adds (a plain name, read as it stands) while this one is parsed.
  void expect_line(std::string_view text) {
    if (!look_ahead_ || text.empty() || text.front() != '"') return;
    const std::size_t length = std::min(text.size(), kLongestNameLookedAhead + 1);
    for (std::size_t end = 1; end < length; ++end) {
      if (text[end] == '\\') return;
      if (text[end] == '"') return parse_.data.prefetch(text.substr(1, end - 1));
    }
  }

  // One line without its line feed; false once a line has failed.
  bool take(std::string_view line) {
    line = without_carriage_return(line);
    ++line_number_;
    if (!header_seen_) {
      if (line != kPropertyBagHeader) {
        return failure("not a property file (expected the header \"" +
                       std::string(kPropertyBagHeader) + "\")");
      }
      header_seen_ = true;
      return true;
    }
    if (line.empty()) return true;
    LineReader reader(line);
    std::string name;
    Variant value;
    if (!parse_property_line(reader, name, value)) return failure(reader.error());
    if (!parse_.data.add(name, value)) {
      return failure("property \"" + name + "\" appears twice");
    }
    return true;
  }

  // The names and texts of a file take no more than its size, for escapes only shorten them.
  void expect_properties(std::size_t count, std::size_t file_bytes) {
    parse_.data.reserve(count, file_bytes);
    look_ahead_ = count >= kLeastPropertiesLookedAhead;
  }

  PropertyBagParse finish() && {
    if (parse_.error.empty() && !header_seen_) {
      parse_.error =
          "line 1: empty file (expected the header \"" + std::string(kPropertyBagHeader) + "\")";
    }
    parse_.ok = parse_.error.empty();
    return std::move(parse_);
  }

 private:
  bool failure(const std::string& message) {
    parse_.error = "line " + std::to_string(line_number_) + ": " + message;
    parse_.data = {};
    return false;
  }

  PropertyBagParse parse_;
  std::size_t line_number_ = 0;
  bool header_seen_ = false;
  bool look_ahead_ = false;
};

// Small enough that reading touches little memory beside the bag's own.
constexpr std::size_t kReadChunkBytes = std::size_t{256} << 10;

// The shortest line that holds a property: "a" text "" and its line feed.
constexpr std::size_t kShortestPropertyLine = 12;

// How many properties a regular file can hold at most, read through once so that the bag is
// sized before it is filled: the lines that start with a quote, and no more than the file's size
// leaves room for. 0 when the file cannot be read.
std::size_t count_property_lines(int file, std::size_t size, std::span<char> chunk) {
  std::size_t lines = 0;
  bool after_line_feed = false;  // the last byte of the chunk before was a line feed
  off_t offset = 0;
  while (true) {
    ssize_t got = ::pread(file, chunk.data(), chunk.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return 0;
    if (got == 0) break;
    const char* at = chunk.data();
    const char* end = at + got;
    if (after_line_feed && *at == '"') ++lines;
    while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      at = static_cast<const char*>(found) + 1;
      if (at < end && *at == '"') ++lines;
    }
    after_line_feed = end[-1] == '\n';
    offset += got;
  }
  return std::min(lines, size / kShortestPropertyLine + 1);
}

// Reads what there is into `chunk`, as read() answers; a pipe or a device (opened non-blocking)
// that has nothing for `stalled` fails with ETIMEDOUT. A pipe is waited on before its first read
// too, for until a writer comes it reads as empty.
ssize_t read_some(int file, std::span<char> chunk, bool wait_first,
                  std::chrono::milliseconds stalled) {
  while (true) {
    ssize_t got = wait_first ? -1 : ::read(file, chunk.data(), chunk.size());
    if (wait_first) errno = EAGAIN;
    wait_first = false;
    if (got >= 0 || (errno != EINTR && errno != EAGAIN)) return got;
    if (errno == EINTR) continue;
    pollfd data{file, POLLIN, 0};
    const int ready = ::poll(&data, 1, static_cast<int>(stalled.count()));
    if (ready == 0) {
      errno = ETIMEDOUT;
      return -1;
    }
    if (ready < 0 && errno != EINTR) return -1;
  }
}

// Reads the file a chunk at a time into `parser`, holding no more of it than a chunk and the line
// being read, and refuses one larger than kMaximumPropertyFileBytes: a regular file by its size
// before any byte is read, anything else (a pipe, a device) once it has given more. A line that
// fails ends the read; the parser tells. The file is opened as open_to_read opens it.
bool read_bounded_file(const std::string& path, BagParser& parser, std::string* error,
                       std::chrono::milliseconds stalled) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  auto too_large = [&] { return fail(path + ": " + larger_than_the_bound()); };
  files::Descriptor opened;
  struct stat status {};
  if (!open_to_read(path, &opened, &status, error)) return false;
  const int file = opened.get();
  // A chunk no larger than a regular file needs, and not cleared: a small file touches little
  // fresh memory.
  std::size_t chunk_bytes = kReadChunkBytes;
  const bool regular = S_ISREG(status.st_mode);
  if (regular) {
    if (static_cast<std::uintmax_t>(status.st_size) > kMaximumPropertyFileBytes) {
      return too_large();
    }
    chunk_bytes = std::min(chunk_bytes, static_cast<std::size_t>(status.st_size) + 1);
  }
  const std::unique_ptr<char[]> buffer(new char[chunk_bytes]);
  const std::span<char> chunk(buffer.get(), chunk_bytes);
  if (regular) {
    const auto size = static_cast<std::size_t>(status.st_size);
    parser.expect_properties(count_property_lines(file, size, chunk), size);
  }
  std::string pending;  // the start of a line begun in a chunk before
  std::size_t total = 0;
  bool wait_first = S_ISFIFO(status.st_mode);
  while (true) {
    ssize_t got = read_some(file, chunk, wait_first, stalled);
    wait_first = false;
    if (got < 0) return fail("cannot read " + path + ": " + std::strerror(errno));
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    if (total > kMaximumPropertyFileBytes) return too_large();
    std::string_view text(chunk.data(), static_cast<std::size_t>(got));
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(end + 1)) {
      std::string_view line = text.substr(0, end);
      if (!pending.empty()) {
        pending.append(line);
        line = pending;
      }
      parser.expect_line(text.substr(end + 1));
      const bool taken = parser.take(line);
      pending.clear();
      if (!taken) return true;
    }
    pending.append(text);
  }
  if (!pending.empty()) parser.take(pending);
  return true;
}

}  // namespace

std::string serialize_property_bag(const PropertyBagData& data) {
  // Room for the usual case, where nothing needs escaping, so a large bag is not copied as the
  // text grows.
  std::size_t expected = kPropertyBagHeader.size() + 1;
  for (const auto& [name, value] : data.entries()) {
    expected += name.size() + 24 + (value.type() == VariantType::text ? value.text().size() : 0);
  }
  std::string out;
  out.reserve(expected);
  out += kPropertyBagHeader;
  out += '\n';
  for (const auto& [name, value] : data.entries()) {
    append_quoted(out, name);
    switch (value.type()) {
      case VariantType::integer:
        out += " integer " + std::to_string(value.integer());
        break;
      case VariantType::boolean:
        out += value.boolean() ? " boolean true" : " boolean false";
        break;
      case VariantType::text:
        out += " text ";
        append_quoted(out, value.text());
        break;
      case VariantType::empty:
        out += " text \"\"";
        break;
    }
    out += '\n';
  }
  return out;
}

PropertyBagParse parse_property_bag(std::string_view text) {
  BagParser parser;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (!parser.take(text.substr(0, end))) break;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return std::move(parser).finish();
}

bool write_property_bag_file(const std::string& path, const PropertyBagData& data,
                             std::string* error) {
  // A save never writes what a load would refuse.
  const std::string content = serialize_property_bag(data);
  if (content.size() > kMaximumPropertyFileBytes) {
    if (error) *error = "cannot write " + path + ": " + larger_than_the_bound();
    return false;
  }
  return replace_file(path, content, error);
}

bool read_property_bag_file(const std::string& path, PropertyBagData* data, std::string* error,
                            std::chrono::milliseconds stalled_read_wait) {
  BagParser parser;
  if (!read_bounded_file(path, parser, error, stalled_read_wait)) return false;
  PropertyBagParse parse = std::move(parser).finish();
  if (!parse.ok) {
    if (error) *error = path + ": " + parse.error;
    return false;
  }
  *data = std::move(parse.data);
  return true;
}

ComPtr<MemoryPropertyBag> MemoryPropertyBag::create(PropertyBagData data) {
  return ComPtr<MemoryPropertyBag>::attach(new MemoryPropertyBag(std::move(data)));
}

HRESULT MemoryPropertyBag::Read(std::string_view name, Variant* value) noexcept {
  if (!value) return E_POINTER;
  return guarded([&] {
    std::optional<Variant> stored = data_.find(name);
    if (!stored) return E_INVALIDARG;
    *value = std::move(*stored);
    return S_OK;
  });
}

HRESULT MemoryPropertyBag::Write(std::string_view name, const Variant& value) noexcept {
  return guarded([&] {
    data_.set(name, value);
    return S_OK;
  });
}

}  // namespace platform::com
