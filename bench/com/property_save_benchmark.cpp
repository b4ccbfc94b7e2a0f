// Saving a control's property file over the one there, and loading it: a small file (a control's
// usual dozen properties, about 300 bytes) and one of about 1 MiB, in a temporary directory
// removed afterwards ($TMPDIR, else /tmp: on a tmpfs the disk's part is gone). A save is measured
// as a user meets it (synced to disk) and without the sync, which shows the cost of the save's own
// work (the walk, the checks, the attributes, the lock) apart from the disk's. "InPlace" saves a
// file of two names, which is rewritten in place. Each reports the bytes saved or the properties
// read as a checksum.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/com/file_replace.h"
#include "platform/com/property_bag_file.h"

namespace platform::com {
namespace {

PropertyBagData make_properties(int count, std::size_t text_bytes) {
  PropertyBagData data;
  for (int i = 0; i < count; ++i) {
    data.set("Property" + std::to_string(i),
             i % 3 == 0 ? Variant(std::int32_t{i * 7919}) : Variant(std::string(text_bytes, 'v')));
  }
  return data;
}

const std::string& small_content() {
  static const std::string content = serialize_property_bag(make_properties(12, 12));
  return content;
}

const std::string& large_content() {
  static const std::string content = serialize_property_bag(make_properties(12'000, 120));
  return content;
}

class BenchDirectory {
 public:
  BenchDirectory() {
    std::string pattern = std::filesystem::temp_directory_path() / "property-save-bench-XXXXXX";
    directory_ = mkdtemp(pattern.data());
  }
  ~BenchDirectory() { std::filesystem::remove_all(directory_); }
  std::string path(const char* name) const { return directory_ + "/" + name; }

 private:
  std::string directory_;
};

enum class Disk { synced, not_synced };
enum class Names { one, two };

void save(benchmark::State& state, const std::string& content, Disk disk, Names names) {
  BenchDirectory directory;
  const std::string target = directory.path("control.properties");
  ReplaceOptions options;
  if (disk == Disk::not_synced) options.sync = [](int) { return 0; };
  std::string error;
  if (!replace_file(target, content, &error, options)) state.SkipWithError(error.c_str());
  if (names == Names::two) link(target.c_str(), directory.path("second-name").c_str());
  std::uint64_t saved = 0;
  for (auto _ : state) {
    if (!replace_file(target, content, &error, options)) {
      state.SkipWithError(error.c_str());
      break;
    }
    saved += content.size();
  }
  state.counters["checksum"] = static_cast<double>(saved);
}

void BM_SaveSmallFile(benchmark::State& state) {
  save(state, small_content(), Disk::synced, Names::one);
}
void BM_SaveSmallFileNotSynced(benchmark::State& state) {
  save(state, small_content(), Disk::not_synced, Names::one);
}
void BM_SaveSmallFileInPlaceNotSynced(benchmark::State& state) {
  save(state, small_content(), Disk::not_synced, Names::two);
}
void BM_Save1MiBFile(benchmark::State& state) {
  save(state, large_content(), Disk::synced, Names::one);
}
void BM_Save1MiBFileNotSynced(benchmark::State& state) {
  save(state, large_content(), Disk::not_synced, Names::one);
}

void BM_LoadSmallFile(benchmark::State& state) {
  BenchDirectory directory;
  const std::string target = directory.path("control.properties");
  std::string error;
  if (!replace_file(target, small_content(), &error)) state.SkipWithError(error.c_str());
  std::uint64_t read = 0;
  for (auto _ : state) {
    PropertyBagData data;
    if (!read_property_bag_file(target, &data, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    read += data.entries().size();
  }
  state.counters["checksum"] = static_cast<double>(read);
}

BENCHMARK(BM_SaveSmallFile)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SaveSmallFileNotSynced)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SaveSmallFileInPlaceNotSynced)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Save1MiBFile)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Save1MiBFileNotSynced)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LoadSmallFile)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace platform::com

BENCHMARK_MAIN();
