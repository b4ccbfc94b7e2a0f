// A registry client for the multi-process tests, started by them with REGISTRY_DIR set:
//   registry_worker concurrent <writer> <rounds>   shared keys, own values, checks what it reads
//   registry_worker crash                          large writes until killed, one line per commit
// Exits 0 when every call succeeded and every value read was whole.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/registry/registry_api.h"
#include "tests/platform/registry/numbered.h"
#include "tests/platform/registry_crash/value_pattern.h"

namespace platform::registry {
namespace {

using testing::check_pattern;
using testing::make_pattern;
using testing::numbered;
using testing::PatternStamp;

constexpr int kSharedKeys = 6;
constexpr std::size_t kLargeValue = 256 * 1024;
constexpr int kLargeKeys = 3;
constexpr int kChains = 4;

int fail(const char* what, LONG result) {
  std::fprintf(stderr, "registry_worker: %s gave %d\n", what, int(result));
  return 1;
}

LONG set(HKEY key, const std::string& name, const std::vector<BYTE>& data) {
  return RegSetValueEx(key, name.c_str(), 0, REG_BINARY, data.data(), DWORD(data.size()));
}

// 0 when the value is missing or whole; 1 (with a message) when a call failed or it is torn.
int check_value(HKEY key, const char* name) {
  DWORD size = 0;
  LONG result = RegQueryValueEx(key, name, nullptr, nullptr, nullptr, &size);
  if (result == ERROR_FILE_NOT_FOUND) return 0;
  if (result != ERROR_SUCCESS) return fail("size query", result);
  std::vector<BYTE> data(size);
  result = RegQueryValueEx(key, name, nullptr, nullptr, data.data(), &size);
  if (result == ERROR_MORE_DATA) return 0;  // replaced by a longer one meanwhile
  if (result != ERROR_SUCCESS) return fail("query", result);
  if (!check_pattern(data.data(), size)) return fail("whole value check", -1);
  return 0;
}

int concurrent(std::uint32_t writer, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < kSharedKeys; ++k) {
      const std::string path = numbered("Shared\\Key", k) + "\\Leaf";
      HKEY key = nullptr;
      LONG result = RegCreateKeyEx(k % 2 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, path.c_str(), 0,
                                   nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
      if (result != ERROR_SUCCESS) return fail("create", result);
      const PatternStamp stamp{writer, std::uint32_t(round)};
      const std::size_t size = 16 + (writer * 977 + round * 131 + k * 17) % 6000;
      result = set(key, "shared", make_pattern(stamp, size));
      if (result != ERROR_SUCCESS) return fail("set shared", result);
      const std::string own = numbered("w", writer) + numbered("r", round);
      result = set(key, own, make_pattern(stamp, 32));
      if (result != ERROR_SUCCESS) return fail("set own", result);
      if (check_value(key, "shared")) return 1;
      RegCloseKey(key);
    }
  }
  return 0;
}

int crash() {
  HKEY root = nullptr;
  LONG result = RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Crash", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                               &root, nullptr);
  if (result != ERROR_SUCCESS) return fail("create", result);
  // Go on from the sequence already stored, so sequences only grow across runs.
  std::uint32_t sequence = 0;
  DWORD size = sizeof sequence;
  RegQueryValueEx(root, "sequence", nullptr, nullptr, reinterpret_cast<BYTE*>(&sequence), &size);
  for (;;) {
    ++sequence;
    for (int k = 0; k < kLargeKeys; ++k) {
      const std::string name = numbered("big", k);
      const std::size_t length = kLargeValue - (sequence * 4099 + k * 7) % 65536;
      result = set(root, name, make_pattern({std::uint32_t(k), sequence}, length));
      if (result != ERROR_SUCCESS) return fail("set big", result);
    }
    // A chain of levels created in one call and removed in one call.
    const std::string chain = numbered("Chain", sequence % kChains);
    HKEY leaf = nullptr;
    if (sequence % 2) {
      result = RegCreateKeyEx(root, (chain + "\\a\\b\\c\\d").c_str(), 0, nullptr, 0, KEY_READ,
                              nullptr, &leaf, nullptr);
      if (leaf) RegCloseKey(leaf);
    } else {
      result = RegDeleteTree(root, chain.c_str());
      if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;
    }
    if (result != ERROR_SUCCESS) return fail("chain", result);
    result = RegSetValueEx(root, "sequence", 0, REG_DWORD, reinterpret_cast<BYTE*>(&sequence),
                           sizeof sequence);
    if (result != ERROR_SUCCESS) return fail("set sequence", result);
    std::printf("%u\n", sequence);
    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace platform::registry

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "concurrent" && argc == 4) {
    return platform::registry::concurrent(std::uint32_t(std::atoi(argv[2])), std::atoi(argv[3]));
  }
  if (mode == "crash") return platform::registry::crash();
  std::fprintf(stderr, "usage: registry_worker concurrent <writer> <rounds> | crash\n");
  return 2;
}
