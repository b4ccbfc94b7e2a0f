// The registry's speed on a store of 100,000 keys: an open-query-close of one value (in a plain
// tree and through the merged classes view), a set that commits, and a key created and deleted. The
// store is built once per run in a temporary directory (REGISTRY_DIR) and removed afterwards. Fixed
// seed; each benchmark reports a checksum of what it read, so a speed change that changes behaviour
// shows at once. Each runs ten times and reports mean, median and spread.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_api.h"

namespace platform::registry {
namespace {

constexpr int kGroups = 100;
constexpr int kKeysPerGroup = 1000;  // 100,000 keys below the groups
constexpr std::uint32_t kSeed = 20261214;

std::string key_path(int group, int key) {
  char path[64];
  std::snprintf(path, sizeof path, "Software\\Bench\\Group%03d\\Key%04d", group, key);
  return path;
}

// The store every benchmark runs on, filled once.
class BenchStore {
 public:
  BenchStore() {
    char pattern[] = "/tmp/registry-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    setenv("REGISTRY_DIR", directory_.c_str(), 1);
    ReopenProcessRegistry();
    Registry registry(StoreLocations::in_directory(directory_));
    for (int group = 0; group < kGroups; ++group) {
      for (int key = 0; key < kKeysPerGroup; ++key) {
        const std::string value = "value of " + key_path(group, key);
        if (registry.set_string(Root::local_machine, key_path(group, key), "Item", value)) {
          std::fprintf(stderr, "could not build the benchmark store\n");
          std::exit(1);
        }
      }
    }
    // A class entry of the merged classes view, held by the machine store alone.
    if (registry.set_string(Root::classes_root, "Bench.Class\\ClassId", "", "{BENCH}")) {
      std::fprintf(stderr, "could not build the benchmark store\n");
      std::exit(1);
    }
  }
  ~BenchStore() {
    ReopenProcessRegistry();
    std::filesystem::remove_all(directory_);
  }

 private:
  std::string directory_;
};

BenchStore& bench_store() {
  static BenchStore store;
  return store;
}

void BM_OpenQueryClose(benchmark::State& state) {
  bench_store();
  std::mt19937 random(kSeed);
  std::vector<std::string> paths;
  for (int i = 0; i < 4096; ++i) {
    paths.push_back(key_path(int(random() % kGroups), int(random() % kKeysPerGroup)));
  }
  const auto read = [](const std::string& path, BYTE(&data)[64], DWORD& size) {
    HKEY key = nullptr;
    size = sizeof data;
    DWORD type = 0;
    return RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS &&
           RegQueryValueEx(key, "Item", nullptr, &type, data, &size) == ERROR_SUCCESS &&
           RegCloseKey(key) == ERROR_SUCCESS && type == REG_SZ;
  };
  std::size_t next = 0;
  for (auto _ : state) {
    BYTE data[64];
    DWORD size = 0;
    if (!read(paths[next], data, size)) {
      state.SkipWithError("open-query-close failed");
      break;
    }
    benchmark::DoNotOptimize(data);
    next = (next + 1) % paths.size();
  }
  // One pass over the same keys, outside the timing: what every read returned.
  std::uint64_t checksum = 0;
  for (const std::string& path : paths) {
    BYTE data[64];
    DWORD size = 0;
    if (read(path, data, size)) {
      for (DWORD i = 0; i < size; ++i) checksum = checksum * 31 + data[i];
    }
  }
  state.counters["checksum"] = double(checksum % 1000003);
}
BENCHMARK(BM_OpenQueryClose)->Repetitions(10)->ReportAggregatesOnly(true);

// The lookup a container makes to find a class: through the merged view of both stores.
void BM_ClassesRootOpenQueryClose(benchmark::State& state) {
  bench_store();
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    HKEY key = nullptr;
    char text[16];
    DWORD size = sizeof text;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "Bench.Class\\ClassId", 0, KEY_READ, &key) ||
        RegQueryValueEx(key, "", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) ||
        RegCloseKey(key)) {
      state.SkipWithError("classes lookup failed");
      break;
    }
    checksum = size;
  }
  state.counters["checksum"] = double(checksum);
}
BENCHMARK(BM_ClassesRootOpenQueryClose)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_SetValueCommit(benchmark::State& state) {
  bench_store();
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key_path(42, 42).c_str(), 0, KEY_SET_VALUE, &key)) {
    state.SkipWithError("open failed");
    return;
  }
  std::uint32_t counter = 0;
  for (auto _ : state) {
    ++counter;
    if (RegSetValueEx(key, "Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&counter),
                      sizeof counter)) {
      state.SkipWithError("set failed");
      break;
    }
  }
  RegCloseKey(key);
  DWORD stored = 0, size = sizeof stored;
  HKEY reader = nullptr;
  RegOpenKeyEx(HKEY_LOCAL_MACHINE, key_path(42, 42).c_str(), 0, KEY_READ, &reader);
  RegQueryValueEx(reader, "Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size);
  RegCloseKey(reader);
  state.counters["checksum"] = double(stored == counter ? 1 : 0);
}
BENCHMARK(BM_SetValueCommit)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_CreateDeleteKey(benchmark::State& state) {
  bench_store();
  benchmark::IterationCount created = 0;
  for (auto _ : state) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Bench\\Group007\\Fresh", 0, nullptr, 0,
                       KEY_ALL_ACCESS, nullptr, &key, &disposition) ||
        RegCloseKey(key) || RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Bench\\Group007\\Fresh")) {
      state.SkipWithError("create-delete failed");
      break;
    }
    created += disposition == REG_CREATED_NEW_KEY;
  }
  state.counters["checksum"] = double(created == state.iterations() ? 1 : 0);
}
BENCHMARK(BM_CreateDeleteKey)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace platform::registry

BENCHMARK_MAIN();
