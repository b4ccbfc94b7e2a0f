// What a test in the same process can ask the stand-in engine besides its entry points: how many
// of the objects it handed out are still held, so that a test sees every list, reply and book
// access given back, and how many calls misused it.
#pragma once

#include <cstdint>

extern "C" {

typedef struct ABStandinCounts {
  std::int32_t initialisations;  // successful ABInitialize calls not yet matched by ABDeinitialize
  std::int32_t book_lists;       // lists from ABGetAddrBooks not yet freed
  std::int32_t replies;          // replies from ABInvokeAddressBook not yet freed
  std::int32_t open_books;       // handles from ABGetABAccess not yet freed
  std::int32_t bad_frees;        // frees of unknown objects, or of a list with a wrong count
  // calls of any entry point but ABInitialize while no initialisation was in force: before the
  // first ABInitialize or after the last ABDeinitialize (the frees are honoured, but counted)
  std::int32_t uninitialised_calls;
  // ABGetRowNext calls after a walk of an engine whose rows never end had left its cursor empty
  std::int32_t calls_past_the_end;
} ABStandinCounts;

// Fills `counts`; does nothing when it is null.
void ABStandinLiveObjects(ABStandinCounts* counts);

typedef void (*PFN_ABStandinLiveObjects)(ABStandinCounts*);

}  // extern "C"
