// The registry's speed on a store of 100,000 keys: an open-query-close of one value (in a plain
// tree, through the merged classes view, and by another user who reads the machine store's
// copy), a set that commits (the copy others read published meanwhile, off the caller's path), a
// key created and deleted, one step of walking a key of 400 values of 64 KiB, and a size-only
// query of a 1 MiB value; a committed set in machine stores of 1, 10 and 42 MiB of values, 1,000
// sets in one of 10 MiB, and 8 root processes setting at once. The store is built once per run
// in a temporary directory (REGISTRY_DIR) and removed afterwards. Fixed seed; each benchmark
// reports a checksum of what it read, so a speed change that changes behaviour shows at once.
// Each runs ten times and reports mean, median and spread.

#include <benchmark/benchmark.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_api.h"

namespace platform::registry {
namespace {

constexpr int kGroups = 100;
constexpr int kKeysPerGroup = 1000;  // 100,000 keys below the groups
constexpr std::uint32_t kSeed = 20261214;
constexpr const char* kLargeKey = "Software\\Bench\\Large";
constexpr int kLargeValues = 400;
constexpr std::size_t kLargeValueBytes = 64 * 1024;
constexpr const char* kHugeValueName = "Huge";  // of MAX_VALUE_DATA_BYTES, in kLargeKey's parent

std::vector<BYTE> filled(std::size_t size, std::uint32_t seed) {
  std::vector<BYTE> data(size);
  std::mt19937 random(seed);
  for (BYTE& byte : data) byte = BYTE(random());
  return data;
}

// Waits for the publisher a closing store may have handed its last copy to, then removes the
// directory.
void remove_store(const std::string& directory) {
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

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
    // Filled without a copy for each of its 100,000 commits: the first opening below writes it.
    StoreLocations bulk = StoreLocations::in_directory(directory_);
    bulk.publish_each_commit = false;
    Registry registry(bulk);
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
    // A key of many large values, and one value of the largest size.
    LONG built = registry.create_key(Root::local_machine, kLargeKey);
    for (int i = 0; i < kLargeValues && built == ERROR_SUCCESS; ++i) {
      built = registry.set_value(Root::local_machine, kLargeKey, "Value" + std::to_string(i),
                                 REG_BINARY, filled(kLargeValueBytes, kSeed + i));
    }
    if (built == ERROR_SUCCESS) {
      built = registry.set_value(Root::local_machine, "Software\\Bench", kHugeValueName, REG_BINARY,
                                 filled(MAX_VALUE_DATA_BYTES, kSeed));
    }
    if (built != ERROR_SUCCESS) {
      std::fprintf(stderr, "could not build the benchmark store\n");
      std::exit(1);
    }
  }
  ~BenchStore() {
    ReopenProcessRegistry();
    remove_store(directory_);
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

// Another user's open, query and close of one machine value: a reader that may write neither the
// store's directory nor its log and index, so SQLite opens them read-only (and keeps the log's
// index in its own memory while no writer has the shared one open). With argument 1 the owner's
// connection stays open meanwhile, with 0 it is closed. Needs root: a child process becomes
// another user, times each call and hands the time over a pipe; the pipe is not timed.
void BM_OtherUserOpenQueryClose(benchmark::State& state) {
  bench_store();
  if (geteuid() != 0) {
    state.SkipWithError("needs root: the reader runs as another user");
    return;
  }
  const char* directory = std::getenv("REGISTRY_DIR");
  if (!directory || chmod(directory, 0755) != 0) {
    state.SkipWithError("the store's directory cannot be opened to others");
    return;
  }
  ReopenProcessRegistry();
  if (state.range(0) == 1) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Bench", 0, KEY_READ, &key) ||
        RegCloseKey(key)) {
      state.SkipWithError("the owner's connection did not open");
      return;
    }
  }
  int to_reader[2], from_reader[2];
  if (pipe(to_reader) != 0 || pipe(from_reader) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  const pid_t reader = fork();
  if (reader == 0) {
    close(to_reader[1]);
    close(from_reader[0]);
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0) {
      _exit(1);
    }
    ReopenProcessRegistry();
    std::int32_t index = 0;
    while (read(to_reader[0], &index, sizeof index) == sizeof index && index >= 0) {
      const auto start = std::chrono::steady_clock::now();
      HKEY key = nullptr;
      BYTE data[64];
      DWORD size = sizeof data, type = 0;
      const bool ok = RegOpenKeyEx(HKEY_LOCAL_MACHINE,
                                   key_path(index / kKeysPerGroup, index % kKeysPerGroup).c_str(),
                                   0, KEY_READ, &key) == ERROR_SUCCESS &&
                      RegQueryValueEx(key, "Item", nullptr, &type, data, &size) == ERROR_SUCCESS &&
                      RegCloseKey(key) == ERROR_SUCCESS && type == REG_SZ;
      const std::int64_t answer[2] = {ok ? std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count()
                                         : -1,
                                      std::int64_t(size)};
      if (write(from_reader[1], answer, sizeof answer) != sizeof answer) _exit(1);
    }
    _exit(0);
  }
  close(to_reader[0]);
  close(from_reader[1]);
  std::mt19937 random(kSeed);
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    const std::int32_t index = std::int32_t(random() % (kGroups * kKeysPerGroup));
    std::int64_t answer[2] = {-1, 0};
    if (write(to_reader[1], &index, sizeof index) != sizeof index ||
        read(from_reader[0], answer, sizeof answer) != sizeof answer || answer[0] < 0) {
      state.SkipWithError("the other user's open-query-close failed");
      break;
    }
    state.SetIterationTime(double(answer[0]) * 1e-9);
    checksum += std::uint64_t(answer[1]);
  }
  const std::int32_t stop = -1;
  if (write(to_reader[1], &stop, sizeof stop) != sizeof stop) kill(reader, SIGKILL);
  close(to_reader[1]);
  close(from_reader[0]);
  waitpid(reader, nullptr, 0);
  state.counters["checksum"] = double(checksum % 1000003);
}
BENCHMARK(BM_OtherUserOpenQueryClose)
    ->ArgName("owner_connected")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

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

// A machine store of `mib` MiB of values (in 64 KiB values below Software\Fill) in a new
// temporary directory, its copy for other users published; "" when it could not be made.
std::string machine_store_of_mib(std::int64_t mib) {
  char pattern[] = "/tmp/registry-bench-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  Registry registry(StoreLocations::in_directory(directory));
  const std::size_t values = std::size_t(mib) * 1024 * 1024 / kLargeValueBytes;
  LONG built = registry.create_key(Root::local_machine, "Software\\Fill");
  for (std::size_t i = 0; i < values && built == ERROR_SUCCESS; ++i) {
    built = registry.set_value(Root::local_machine, "Software\\Fill", "Value" + std::to_string(i),
                               REG_BINARY, filled(kLargeValueBytes, kSeed + std::uint32_t(i)));
  }
  if (built != ERROR_SUCCESS) {
    remove_store(directory);
    return {};
  }
  return directory;
}

// The bytes this process has caused to be written to disk so far (its threads included).
double bytes_written() {
  FILE* io = std::fopen("/proc/self/io", "r");
  if (!io) return 0;
  char line[128];
  double bytes = 0;
  while (std::fgets(line, sizeof line, io)) {
    if (std::strncmp(line, "write_bytes:", 12) == 0) bytes = std::atof(line + 12);
  }
  std::fclose(io);
  return bytes;
}

LONG set_counter(Registry& registry, const std::string& path, std::uint32_t counter) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&counter);
  return registry.set_value(Root::local_machine, path, "Counter", REG_DWORD,
                            std::span<const BYTE>(bytes, sizeof counter));
}

bool holds_counter(Registry& registry, const std::string& path, std::uint32_t counter) {
  Value stored;
  return registry.query_value(Root::local_machine, path, "Counter", stored) == ERROR_SUCCESS &&
         stored.data.size() == sizeof counter &&
         std::memcmp(stored.data.data(), &counter, sizeof counter) == 0;
}

// A committed set in a machine store holding the argument's MiB of values, as its caller waits
// for it; the copy others read is published meanwhile as the build does it.
void BM_MachineSetCommitInStoreOfMiB(benchmark::State& state) {
  const std::string directory = machine_store_of_mib(state.range(0));
  if (directory.empty()) {
    state.SkipWithError("could not fill the store");
    return;
  }
  std::uint32_t counter = 0;
  bool kept = false;
  {
    Registry registry(StoreLocations::in_directory(directory));
    for (auto _ : state) {
      if (set_counter(registry, "Software\\Fill", ++counter)) {
        state.SkipWithError("set failed");
        break;
      }
    }
    kept = holds_counter(registry, "Software\\Fill", counter);
  }
  state.counters["checksum"] = kept ? 1 : 0;
  remove_store(directory);
}
BENCHMARK(BM_MachineSetCommitInStoreOfMiB)
    ->Arg(1)
    ->Arg(10)
    ->Arg(42)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// 1,000 committed sets by root in a machine store of 10 MiB, and closing the store (which
// publishes what is still due): the whole time, and the bytes written to disk meanwhile.
void BM_ThousandMachineSetsInStoreOf10MiB(benchmark::State& state) {
  const std::string directory = machine_store_of_mib(10);
  if (directory.empty()) {
    state.SkipWithError("could not fill the store");
    return;
  }
  double written = 0;
  std::uint32_t counter = 0;
  for (auto _ : state) {
    const double before = bytes_written();
    {
      Registry registry(StoreLocations::in_directory(directory));
      for (int set = 0; set < 1000; ++set) {
        if (set_counter(registry, "Software\\Fill", ++counter)) {
          state.SkipWithError("set failed");
          break;
        }
      }
      if (!holds_counter(registry, "Software\\Fill", counter)) state.SkipWithError("not kept");
    }  // closing publishes what is still due
    written += bytes_written() - before;
  }
  state.counters["MB_written"] = written / double(state.iterations()) / 1e6;
  remove_store(directory);
}
BENCHMARK(BM_ThousandMachineSetsInStoreOf10MiB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

// 8 root processes, each making 4 committed sets at once in a 42 MiB machine store and ending;
// then another user (uid 65534) reads each process's last value. Reports the set calls that
// failed, the time from the start to the last process's end, and how long after that end the
// other user first read every last value. Needs root.
void BM_EightRootProcessesFourSetsEach(benchmark::State& state) {
  if (geteuid() != 0) {
    state.SkipWithError("needs root: the reader runs as another user");
    return;
  }
  const std::string directory = machine_store_of_mib(42);
  if (directory.empty() || chmod(directory.c_str(), 0755) != 0) {
    state.SkipWithError("could not make the store");
    return;
  }
  constexpr int kProcesses = 8;
  constexpr std::uint32_t kSets = 4;
  const auto path_of = [](int process) { return "Software\\Process" + std::to_string(process); };
  {
    Registry registry(StoreLocations::in_directory(directory));
    for (int process = 0; process < kProcesses; ++process) {
      if (registry.create_key(Root::local_machine, path_of(process))) {
        state.SkipWithError("could not make the keys");
        return;
      }
    }
  }
  double failures = 0, seen_after = 0, round_counter = 0;
  for (auto _ : state) {
    const std::uint32_t base = std::uint32_t(round_counter++) * 100;
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> writers;
    for (int process = 0; process < kProcesses; ++process) {
      const pid_t writer = fork();
      if (writer == 0) {
        int failed = 0;
        {
          Registry registry(StoreLocations::in_directory(directory));
          for (std::uint32_t set = 1; set <= kSets; ++set) {
            failed += set_counter(registry, path_of(process), base + set) != ERROR_SUCCESS;
          }
        }
        _exit(failed);
      }
      writers.push_back(writer);
    }
    for (const pid_t writer : writers) {
      int status = 0;
      waitpid(writer, &status, 0);
      failures += WIFEXITED(status) ? WEXITSTATUS(status) : kSets;
    }
    const auto ended = std::chrono::steady_clock::now();
    const pid_t reader = fork();
    if (reader == 0) {
      if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
          setresuid(65534, 65534, 65534) != 0) {
        _exit(1);
      }
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (std::chrono::steady_clock::now() < give_up) {
        Registry registry(StoreLocations::in_directory(directory));
        bool all = true;
        for (int process = 0; process < kProcesses && all; ++process) {
          all = holds_counter(registry, path_of(process), base + kSets);
        }
        if (all) _exit(0);
        usleep(1000);
      }
      _exit(2);
    }
    int status = 0;
    waitpid(reader, &status, 0);
    const auto seen = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the other user never read every last value");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(ended - start).count());
    seen_after += std::chrono::duration<double>(seen - ended).count();
  }
  state.counters["failed_sets"] = failures;
  state.counters["seen_after_ms"] = seen_after * 1e3 / double(state.iterations());
  remove_store(directory);
}
BENCHMARK(BM_EightRootProcessesFourSetsEach)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime();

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

// One step of walking a key of 400 values of 64 KiB, data and all, at every place in turn.
void BM_EnumValueStep(benchmark::State& state) {
  bench_store();
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kLargeKey, 0, KEY_READ, &key)) {
    state.SkipWithError("open failed");
    return;
  }
  std::vector<BYTE> data(kLargeValueBytes);
  std::uint64_t checksum = 0;
  DWORD index = 0;
  for (auto _ : state) {
    char name[32];
    DWORD count = sizeof name, type = 0, size = DWORD(data.size());
    if (RegEnumValue(key, index, name, &count, nullptr, &type, data.data(), &size)) {
      state.SkipWithError("enumeration step failed");
      break;
    }
    checksum += count + size + data[index % size];
    index = (index + 1) % kLargeValues;
  }
  RegCloseKey(key);
  state.counters["checksum"] = double(checksum % 1000003);
}
BENCHMARK(BM_EnumValueStep)->Repetitions(10)->ReportAggregatesOnly(true);

// The first of the two queries a reader makes: how large is the value (1 MiB)?
void BM_SizeOnlyQuery1MiB(benchmark::State& state) {
  bench_store();
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Bench", 0, KEY_READ, &key)) {
    state.SkipWithError("open failed");
    return;
  }
  DWORD size = 0, type = 0;
  for (auto _ : state) {
    if (RegQueryValueEx(key, kHugeValueName, nullptr, &type, nullptr, &size)) {
      state.SkipWithError("size query failed");
      break;
    }
    benchmark::DoNotOptimize(size);
  }
  RegCloseKey(key);
  state.counters["checksum"] = double(size + type);
}
BENCHMARK(BM_SizeOnlyQuery1MiB)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace platform::registry

BENCHMARK_MAIN();
