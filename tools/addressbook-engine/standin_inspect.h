// What a test in the same process can ask the stand-in engine besides its entry points: how many
// of the objects it handed out are still held, so that a test sees every list, reply and book
// access given back, and how many calls it could not honour.
#pragma once

#include <cstdint>

extern "C" {

typedef struct ABStandinCounts {
  std::int32_t initialisations;  // successful ABInitialize calls not yet matched by ABDeinitialize
  std::int32_t book_lists;       // lists from ABGetAddrBooks not yet freed
  std::int32_t replies;          // replies from ABInvokeAddressBook not yet freed
  std::int32_t open_books;       // handles from ABGetABAccess not yet freed
  std::int32_t bad_frees;        // frees of unknown objects, or of a list with a wrong count
  std::int32_t uninitialised_calls;  // calls that needed an initialised engine and had none
} ABStandinCounts;

// Fills `counts`; does nothing when it is null.
void ABStandinLiveObjects(ABStandinCounts* counts);

typedef void (*PFN_ABStandinLiveObjects)(ABStandinCounts*);

}  // extern "C"
