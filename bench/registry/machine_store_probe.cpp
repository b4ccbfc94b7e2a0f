// Measures what root's programs and other users meet around the machine store, one situation per
// command, so that builds can be compared side by side (it uses only the registry's calls, and
// builds against earlier ones too). Each command prints one line of figures.
//   fill DIR MIB               a machine store of MIB MiB of 64 KiB values in DIR
//   writer DIR PERIOD_MS SECS  sets Software\Probe Time (the clock, in µs) every PERIOD_MS; prints
//                              its failures, CPU time and bytes written
//   commits DIR N              N committed sets 2 ms apart, as their caller waits for each
//   flush DIR                  a set, then RegFlushKey while a thread of its own reads: the flush's
//                              answer and time, and the longest read meanwhile
//   fork DIR [thread]          fork() 20 times just after a set (with "thread", while a thread of
//                              its own sets every 2 ms): the longest and the median fork
//   age DIR SECS               (another user) how old the Time value it reads is
//   procs DIR N                N processes each setting once and ending: the time to the last end
//   opens DIR N                N openings that only read; prints the keys' numbering counter after
//   copy FILE                  what a whole-store image costs: sqlite3_serialize and a file read
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry_api.h"

namespace {

using namespace platform::registry;
using Clock = std::chrono::steady_clock;

// A build before RegFlushKey (built with PROBE_WITHOUT_FLUSH) had no copy to wait for: other
// users read the store itself.
LONG flush_machine() {
#ifdef PROBE_WITHOUT_FLUSH
  return ERROR_SUCCESS;
#else
  return RegFlushKey(HKEY_LOCAL_MACHINE);
#endif
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::int64_t wall_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LONG set_bytes(const char* path, const char* name, const void* data, DWORD size) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                               &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValueEx(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return result;
}

LONG read_bytes(const char* path, const char* name, void* data, DWORD size) {
  HKEY key = nullptr;
  LONG result = RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key);
  if (result != ERROR_SUCCESS) return result;
  result = RegQueryValueEx(key, name, nullptr, nullptr, static_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return result;
}

LONG set_time() {
  const std::int64_t now = wall_us();
  return set_bytes("Software\\Probe", "Time", &now, sizeof now);
}

double bytes_written() {
  std::ifstream io("/proc/self/io");
  std::string name;
  double value = 0;
  while (io >> name >> value) {
    if (name == "write_bytes:") return value;
  }
  return 0;
}

double cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int fill(int mib) {
  std::vector<BYTE> data(64 * 1024);
  for (int i = 0; i < mib * 16; ++i) {
    for (std::size_t b = 0; b < data.size(); ++b) data[b] = BYTE((i * 131 + b * 7) & 0xFF);
    if (set_bytes("Software\\Fill", ("Value" + std::to_string(i)).c_str(), data.data(),
                  DWORD(data.size())) != ERROR_SUCCESS) {
      std::printf("fill failed at %d\n", i);
      return 1;
    }
  }
  std::printf("fill %d MiB: flush %ld\n", mib, long(flush_machine()));
  return 0;
}

int writer(int period_ms, int seconds) {
  const double cpu_before = cpu_ms(), written_before = bytes_written();
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  int failures = 0, sets = 0;
  while (Clock::now() < end) {
    failures += set_time() != ERROR_SUCCESS;
    ++sets;
    std::this_thread::sleep_for(std::chrono::milliseconds(period_ms));
  }
  std::printf("writer: %d sets, %d failed, cpu %.0f ms, written %.0f MB\n", sets, failures,
              cpu_ms() - cpu_before, (bytes_written() - written_before) / 1e6);
  return 0;
}

int commits(int count) {
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    const auto started = Clock::now();
    if (set_time() != ERROR_SUCCESS) return 1;
    times.push_back(ms_since(started));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::sort(times.begin(), times.end());
  std::printf("commits %d: median %.3f ms, 95%% %.3f ms\n", count, times[times.size() / 2],
              times[times.size() * 95 / 100]);
  return 0;
}

int flush() {
  if (set_time() != ERROR_SUCCESS) return 1;
  std::atomic<bool> done{false};
  double longest_read = 0;
  int reads = 0;
  std::thread reader([&] {
    while (!done) {
      std::int64_t value = 0;
      const auto started = Clock::now();
      read_bytes("Software\\Probe", "Time", &value, sizeof value);
      longest_read = std::max(longest_read, ms_since(started));
      ++reads;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto started = Clock::now();
  const LONG result = flush_machine();
  const double took = ms_since(started);
  done = true;
  reader.join();
  std::printf("flush: answer %ld in %.1f ms; longest read meanwhile %.1f ms (%d reads)\n",
              long(result), took, longest_read, reads);
  return 0;
}

int forks(bool with_thread) {
  std::atomic<bool> done{false};
  std::thread setter;
  if (with_thread) {
    setter = std::thread([&] {
      while (!done) {
        set_time();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  std::vector<double> times;
  for (int i = 0; i < 20; ++i) {
    if (!with_thread) set_time();
    std::this_thread::sleep_for(std::chrono::milliseconds(with_thread ? 50 : 110));
    const auto started = Clock::now();
    const pid_t child = fork();
    if (child == 0) _exit(0);
    times.push_back(ms_since(started));
    waitpid(child, nullptr, 0);
  }
  done = true;
  if (setter.joinable()) setter.join();
  std::printf("fork%s: median %.2f ms, longest %.2f ms\n", with_thread ? " (own thread sets)" : "",
              median(times), *std::max_element(times.begin(), times.end()));
  return 0;
}

int age(int seconds) {
  std::vector<double> ages;
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  int failures = 0;
  while (Clock::now() < end) {
    std::int64_t value = 0;
    if (read_bytes("Software\\Probe", "Time", &value, sizeof value) != ERROR_SUCCESS) {
      ++failures;
    } else {
      ages.push_back((wall_us() - value) / 1e3);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::sort(ages.begin(), ages.end());
  if (ages.empty()) {
    std::printf("age: no reads (%d failed)\n", failures);
    return 1;
  }
  std::printf("age: median %.0f ms, 95%% %.0f ms, oldest %.0f ms (%zu reads, %d failed)\n",
              ages[ages.size() / 2], ages[ages.size() * 95 / 100], ages.back(), ages.size(),
              failures);
  return 0;
}

int processes(int count) {
  const auto started = Clock::now();
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      ReopenProcessRegistry();
      const std::int64_t value = wall_us();  // a change every run
      const LONG set =
          set_bytes("Software\\Procs", ("P" + std::to_string(i)).c_str(), &value, sizeof value);
      std::exit(set == ERROR_SUCCESS ? 0 : 1);  // the store closes as a program's would
    }
    children.push_back(child);
  }
  int failures = 0;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::printf("procs %d: last ended after %.0f ms, %d failed\n", count, ms_since(started),
              failures);
  return 0;
}

std::int64_t keys_counter(const std::string& file) {
  sqlite3* database = nullptr;
  std::int64_t counter = -1;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT seq FROM sqlite_sequence WHERE name = 'keys'", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      counter = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return counter;
}

int opens(const std::string& directory, int count) {
  std::string store = directory + "/private/machine.sqlite";
  if (access(store.c_str(), F_OK) != 0) store = directory + "/machine.sqlite";
  const std::int64_t before = keys_counter(store);
  for (int i = 0; i < count; ++i) {
    ReopenProcessRegistry();
    std::int64_t value = 0;
    read_bytes("Software\\Probe", "Time", &value, sizeof value);
  }
  ReopenProcessRegistry();
  std::printf("opens %d: keys' counter %lld -> %lld\n", count, static_cast<long long>(before),
              static_cast<long long>(keys_counter(store)));
  return 0;
}

int copy_cost(const std::string& file) {
  std::vector<double> serialise, read;
  for (int i = 0; i < 5; ++i) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_int64 size = 0;
    auto started = Clock::now();
    unsigned char* image = sqlite3_serialize(database, "main", &size, 0);
    serialise.push_back(ms_since(started));
    sqlite3_free(image);
    sqlite3_close(database);
    started = Clock::now();
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    read.push_back(ms_since(started));
  }
  std::printf("copy: sqlite3_serialize median %.1f ms, file read median %.1f ms\n",
              median(serialise), median(read));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: see the top of machine_store_probe.cpp\n");
    return 2;
  }
  const std::string command = argv[1], directory = argv[2];
  const int first = argc > 3 ? std::atoi(argv[3]) : 0;
  const int second = argc > 4 ? std::atoi(argv[4]) : 0;
  if (command == "copy") return copy_cost(directory);
  setenv("REGISTRY_DIR", directory.c_str(), 1);
  if (command == "fill") return fill(first);
  if (command == "writer") return writer(first, second);
  if (command == "flush") return flush();
  if (command == "commits") return commits(first);
  if (command == "fork") return forks(argc > 3 && std::string(argv[3]) == "thread");
  if (command == "age") return age(first);
  if (command == "procs") return processes(first);
  if (command == "opens") return opens(directory, first);
  std::fprintf(stderr, "unknown command %s\n", command.c_str());
  return 2;
}
