#include "tools/contactra-standin-engine/standin_books.h"

#include <array>

#include "controls/contactra/engine/field_tags.h"

namespace tools::addressbook_engine {
namespace {

// The tags are constant expressions computed from these names, so every row built below uses the
// same values a reader would match against.
constexpr std::uint32_t kDisplayName = contactra::engine::prop_tag_named("enum_Display_Name");
constexpr std::uint32_t kAddrType = contactra::engine::prop_tag_named("enum_AddrType");
constexpr std::uint32_t kEmailAddress = contactra::engine::prop_tag_named("enum_EMail_Address");
constexpr std::uint32_t kDepth = contactra::engine::prop_tag_named("enum_Depth");
constexpr std::uint32_t kConversionProhibited =
    contactra::engine::prop_tag_named("enum_Conversion_Prohibited");
constexpr std::uint32_t kDiscloseRecipients =
    contactra::engine::prop_tag_named("enum_Disclose_Recipients");
constexpr std::uint32_t kGivenName = contactra::engine::prop_tag_named("enum_Given_Name");
constexpr std::uint32_t kOfficeTelephone =
    contactra::engine::prop_tag_named("enum_Office_Telephone_Number");
constexpr std::uint32_t kMailPermission = contactra::engine::prop_tag_named("enum_Mail_Permission");
constexpr std::uint32_t kSurname = contactra::engine::prop_tag_named("enum_Surname");
constexpr std::uint32_t kCompanyName = contactra::engine::prop_tag_named("enum_Company_Name");

// Every text is a string literal, so the row values that point at it stay valid for the library's
// whole life.
struct Person {
  const char* display_name;
  const char* given_name;
  const char* surname;
  const char* email;
  const char* office_telephone;
  bool conversion_prohibited;
};

// Table order is row order; it also fixes each person's depth, 0 for Alma up to 3 for Dario.
constexpr std::array<Person, 4> kPersonalBook{{
    {"Alma Brandt", "Alma", "Brandt", "alma.brandt@example.org", "555-0101", false},
    {"Bruno Castell", "Bruno", "Castell", "bruno.castell@example.org", "555-0102", true},
    {"Clara Dunmore", "Clara", "Dunmore", "clara.dunmore@example.org", "555-0103", false},
    {"Dario Ekwall", "Dario", "Ekwall", "dario.ekwall@example.org", "555-0104", false},
}};

ABPropValue text_value(std::uint32_t tag, const char* text) {
  ABPropValue value{};
  value.dwPropTag = tag;
  value.value.pszText = text;
  return value;
}

ABPropValue long_value(std::uint32_t tag, std::int32_t number) {
  ABPropValue value{};
  value.dwPropTag = tag;
  value.value.lLong = number;
  return value;
}

// The raw field takes low_bits as given, so values like 0x00008000 keep bits beyond the low byte,
// and the reader decides which bits mean TRUE.
ABPropValue bool_value(std::uint32_t tag, std::uint32_t low_bits) {
  ABPropValue value{};
  value.dwPropTag = tag;
  value.value.qwRaw = low_bits;
  return value;
}

// Ten values per person in a fixed order; address type and company name are the same for everyone.
std::vector<ABPropValue> person_row(const Person& person, std::int32_t depth) {
  return {text_value(kDisplayName, person.display_name),
          text_value(kGivenName, person.given_name),
          text_value(kSurname, person.surname),
          text_value(kAddrType, "SMTP"),
          text_value(kEmailAddress, person.email),
          text_value(kOfficeTelephone, person.office_telephone),
          text_value(kCompanyName, "Orchard Lane Traders"),
          long_value(kDepth, depth),
          bool_value(kConversionProhibited, person.conversion_prohibited ? 1 : 0),
          bool_value(kMailPermission, 1)};
}

std::vector<std::vector<ABPropValue>> personal_rows() {
  std::vector<std::vector<ABPropValue>> rows;
  std::int32_t depth = 0;
  // depth++ hands out 0, 1, 2, 3 in table order.
  for (const Person& person : kPersonalBook) rows.push_back(person_row(person, depth++));
  return rows;
}

// The first row repeats the telephone, Conversion Prohibited and Depth tags with different values,
// so a reader's choice between first and last occurrence shows. The second row has a null text and
// a negative long; the third has no values at all.
std::vector<std::vector<ABPropValue>> directory_rows() {
  return {
      {text_value(kDisplayName, "Front Desk"), text_value(kEmailAddress, "frontdesk@example.net"),
       text_value(kOfficeTelephone, "555-0100"), bool_value(kConversionProhibited, 0),
       long_value(kDepth, 5), text_value(kOfficeTelephone, "555-0199"),
       bool_value(kConversionProhibited, 1), long_value(kDepth, 7),
       bool_value(kDiscloseRecipients, 0x00000100), bool_value(kMailPermission, 0x00008000)},
      {text_value(kDisplayName, nullptr), long_value(kDepth, -3),
       bool_value(kMailPermission, 0x00010000)},
      {},
  };
}

Book make_book(std::uint32_t data1, const char* name, std::uint32_t data2, std::uint32_t data3,
               std::vector<std::vector<ABPropValue>> rows) {
  // The rows are moved into book.values before any record is made, because each record's pValues
  // points into the inner vectors' storage. Moving the Book afterwards (on return, or into the
  // books vector) moves the outer containers but leaves those inner buffers where they are.
  Book book;
  book.ident = ABIdent{data1, name, data2, data3};
  book.values = std::move(rows);
  std::uint32_t position = 0;
  for (std::vector<ABPropValue>& fields : book.values) {
    ABRowRecord record{};
    // dwEngineData numbers rows from 0 in book order.
    record.dwEngineData = position++;
    record.row.cValues = static_cast<std::uint32_t>(fields.size());
    // An empty row gets a null value array rather than the data pointer of an empty vector.
    record.row.pValues = fields.empty() ? nullptr : fields.data();
    book.records.push_back(record);
  }
  return book;
}

std::vector<Book> build_books() {
  std::vector<Book> books;
  // Push order is listing order; get_address_books lists a prefix of it.
  books.push_back(make_book(101, "Personal Address Book", 0x11, 0x21, personal_rows()));
  books.push_back(make_book(102, "Company Directory", 0x12, 0x22, directory_rows()));
  books.push_back(make_book(103, "Empty List", 0x13, 0x23, {}));
  return books;
}

}  // namespace

const std::vector<Book>& standin_books() {
  // Built on the first call only (a function-local static) and never changed after, so record and
  // value pointers handed out stay put.
  static const std::vector<Book> books = build_books();
  return books;
}

const Book* find_book(const ABIdent* ident) {
  if (ident == nullptr) return nullptr;
  for (const Book& book : standin_books()) {
    // Only dwData1 is compared; the name and other data fields are ignored, and the first match is
    // returned.
    if (book.ident.dwData1 == ident->dwData1) return &book;
  }
  return nullptr;
}

}  // namespace tools::addressbook_engine
