// The stand-in engine's exported entry points, with C linkage, each handing its call to the one
// engine of the library. Nothing thrown leaves the library: a failure reports 0 or null.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/contactra/engine/engine_api.h"
#include "tools/contactra-standin-engine/standin_engine.h"
#include "tools/contactra-standin-engine/standin_inspect.h"

namespace {

using tools::addressbook_engine::StandinEngine;

// Reports misuse on standard error, where a container's user and a test both see it.
StandinEngine& engine() {
  static StandinEngine instance(
      [](const char* name) { return std::getenv(name); },
      [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  return instance;
}

template <typename Call>
auto guarded(Call call) noexcept -> decltype(call()) {
  try {
    return call();
  } catch (...) {
    return {};
  }
}

}  // namespace

extern "C" {

std::uint32_t ABInitialize(std::uint32_t reserved1, std::uint32_t version,
                           std::uint32_t reserved2) {
  return guarded([&] { return engine().initialize(reserved1, version, reserved2); });
}

std::uint32_t ABDeinitialize(void) {
  return guarded([] { return engine().deinitialize(); });
}

std::uint32_t ABInvokeAddressBook(ABRequest* request) {
  return guarded([&] { return engine().invoke_address_book(request); });
}

std::uint32_t ABFreeFullReply(ABFullReply* reply) {
  return guarded([&] { return engine().free_full_reply(reply); });
}

ABHandle ABGetABAccess(const ABIdent* book) {
  return guarded([&] { return engine().get_access(book); });
}

ABBool ABGetRowFirst(ABHandle book, ABRowCursor* cursor) {
  return guarded([&] { return engine().get_row_first(book, cursor); });
}

ABBool ABGetRowNext(ABHandle book, ABRowCursor* cursor) {
  return guarded([&] { return engine().get_row_next(book, cursor); });
}

std::uint32_t ABGetRowClose(ABHandle book, ABRowCursor* cursor) {
  return guarded([&] { return engine().get_row_close(book, cursor); });
}

std::uint32_t ABFreeABAccess(ABHandle book) {
  return guarded([&] { return engine().free_access(book); });
}

ABIdent** ABGetAddrBooks(std::int32_t* count) {
  return guarded([&] { return engine().get_address_books(count); });
}

// The partial build leaves this entry point out, for callers that must cope with a library that
// lacks one.
#ifndef ADDRESSBOOK_STANDIN_WITHOUT_FREE_IDENT_ARRAY
std::uint32_t ABFreeABIdentArray(ABIdent** books, std::int32_t count) {
  return guarded([&] { return engine().free_ident_array(books, count); });
}
#endif

void ABStandinLiveObjects(ABStandinCounts* counts) {
  if (counts == nullptr) return;
  *counts = guarded([] { return engine().counts(); });
}

}  // extern "C"
