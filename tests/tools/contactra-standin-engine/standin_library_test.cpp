/*
 * Loads the built engine libraries with dlopen and checks them from outside: which entry points
 * they export by name, and that the full library reads its switches from the real process
 * environment when ABInitialize runs. The library paths come from the build as
 * ADDRESSBOOK_STANDIN_LIBRARY and ADDRESSBOOK_STANDIN_PARTIAL_LIBRARY. Each test holds its own
 * LoadedLibrary, which closes its handle when the test ends.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/contactra/engine/engine_api.h"
#include "tools/contactra-standin-engine/standin_inspect.h"

namespace {

// One load of a stand-in library file, released when the test ends.
class LoadedLibrary {
 public:
  // RTLD_NOW resolves every symbol at load time, so a library with an unresolved reference fails
  // here rather than at its first call. RTLD_LOCAL keeps its symbols out of later lookups.
  explicit LoadedLibrary(const char* path) : handle_(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  // dlsym gives null for a name the library does not export, and the tests rely on that to check
  // that a name is absent.
  template <typename Function>
  Function lookup(const char* name) const {
    return reinterpret_cast<Function>(::dlsym(handle_, name));
  }

 private:
  void* handle_;
};

TEST(StandinLibrary, ExportsTheElevenEntryPointsByName) {
  LoadedLibrary library(ADDRESSBOOK_STANDIN_LIBRARY);
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  for (const char* name : contactra::engine::kEntryPointNames) {
    EXPECT_NE(library.lookup<void*>(name), nullptr) << name;
  }
  // This extra export reports the engine's live-object counts and is used by the next tests.
  EXPECT_NE(library.lookup<void*>("ABStandinLiveObjects"), nullptr);
  // Only the entry points are exported.
  EXPECT_EQ(library.lookup<void*>("_ZN5tools20addressbook_engine13standin_booksEv"), nullptr);
}

// The comparison expects null for exactly one name, ABFreeABIdentArray, and a non-null address for
// every other entry point.
TEST(StandinLibrary, PartialBuildLacksOnlyTheListRelease) {
  LoadedLibrary library(ADDRESSBOOK_STANDIN_PARTIAL_LIBRARY);
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  for (const char* name : contactra::engine::kEntryPointNames) {
    EXPECT_EQ(library.lookup<void*>(name) == nullptr, std::string(name) == "ABFreeABIdentArray")
        << name;
  }
}

// The variable is set just before initialize and removed straight after it, yet the count of 2
// still holds when the list is taken, so the switch was read at initialisation.
TEST(StandinLibrary, ReadsItsSwitchesFromTheEnvironmentAtInitialisation) {
  LoadedLibrary library(ADDRESSBOOK_STANDIN_LIBRARY);
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  const auto initialize = library.lookup<PFN_ABInitialize>("ABInitialize");
  const auto deinitialize = library.lookup<PFN_ABDeinitialize>("ABDeinitialize");
  const auto get_books = library.lookup<PFN_ABGetAddrBooks>("ABGetAddrBooks");
  const auto free_books = library.lookup<PFN_ABFreeABIdentArray>("ABFreeABIdentArray");
  const auto live_objects = library.lookup<PFN_ABStandinLiveObjects>("ABStandinLiveObjects");

  ::setenv("ADDRESSBOOK_STANDIN_BOOKS", "2", 1);
  ASSERT_NE(initialize(0, contactra::engine::kABInterfaceVersion, 0), 0u);
  ::unsetenv("ADDRESSBOOK_STANDIN_BOOKS");
  std::int32_t count = 0;
  ABIdent** books = get_books(&count);
  ASSERT_NE(books, nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(books[1]->pszName, "Company Directory");

  ABStandinCounts counts{};
  live_objects(&counts);
  EXPECT_EQ(counts.book_lists, 1);
  // Deinitialising before freeing the list still lets the free release it, and every tally reaches
  // zero.
  deinitialize();
  free_books(books, count);
  live_objects(&counts);
  EXPECT_EQ(counts.initialisations, 0);
  EXPECT_EQ(counts.book_lists, 0);
  EXPECT_EQ(counts.bad_frees, 0);
  live_objects(nullptr);  // harmless

  ::setenv("ADDRESSBOOK_STANDIN_FAIL", "ABInitialize", 1);
  EXPECT_EQ(initialize(0, contactra::engine::kABInterfaceVersion, 0), 0u);
  ::unsetenv("ADDRESSBOOK_STANDIN_FAIL");
}

}  // namespace
