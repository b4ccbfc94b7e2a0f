// The address books the stand-in engine serves, built once from its own table of people.
//
//   1 "Personal Address Book" (data 101, 0x11, 0x21): four rows, in this order
//       Alma Brandt, Bruno Castell, Clara Dunmore, Dario Ekwall; each row holds the display
//       name, given name, surname, address type "SMTP", e-mail address, office telephone number,
//       company name, the long Depth (0 to 3, the row's position - 1), the Boolean
//       Conversion Prohibited (TRUE for Bruno only) and the Boolean Mail Permission (TRUE).
//   2 "Company Directory" (data 102, 0x12, 0x22): three rows that try the edges of a reader
//       1. "Front Desk": e-mail frontdesk@example.net; office telephone twice ("555-0100", then
//          "555-0199"); Conversion Prohibited twice (FALSE, then TRUE); Depth twice (5, then 7);
//          Disclose Recipients 0x00000100 and Mail Permission 0x00008000 (set bits only above the
//          low byte of the low 16 bits, so both read TRUE).
//       2. a row whose display name is a null text, Depth -3, and Mail Permission 0x00010000
//          (its low 16 bits are 0, so it reads FALSE).
//       3. a row without values (no value array).
//   3 "Empty List" (data 103, 0x13, 0x23): no rows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "controls/contactra/engine/engine_api.h"

namespace tools::addressbook_engine {

struct Book {
  ABIdent ident{};
  std::vector<std::vector<ABPropValue>> values;  // each row's fields
  std::vector<ABRowRecord> records;              // the rows, pointing into `values`
};

// The books in listing order; built on first use and never changed afterwards, so every row
// pointer handed out stays valid while the library is loaded.
const std::vector<Book>& standin_books();

// The book an ident names, by its first datum (the name is the caller's and may differ); null
// when no book has it.
const Book* find_book(const ABIdent* ident);

}  // namespace tools::addressbook_engine
