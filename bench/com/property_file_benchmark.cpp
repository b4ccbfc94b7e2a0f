// Loading a control's property file of 50,000 properties (names of 8 to 12 characters, values
// of every type), from a file written once per run in a temporary directory and removed
// afterwards. Fixed seed; the benchmark reports a checksum of what it read, so a speed change
// that changes behaviour shows at once. Runs ten times and reports mean, median and spread.
//
// Beside it, the largest file a load takes: 250 MiB of small properties of the same kinds, about
// eight million of them, loaded three times, with the peak memory of each load (the process's
// peak resident size, reset before the load, less what was resident before it).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/com/property_bag_file.h"

namespace platform::com {
namespace {

constexpr int kProperties = 50'000;
constexpr std::uint32_t kSeed = 20261214;

PropertyBagData make_properties() {
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> kind(0, 2), number(-1'000'000, 1'000'000), letter('a', 'z');
  PropertyBagData data;
  for (int i = 0; i < kProperties; ++i) {
    std::string name = "Prop" + std::to_string(i);
    switch (kind(random)) {
      case 0:
        data.set(name, Variant(std::int32_t{number(random)}));
        break;
      case 1:
        data.set(name, Variant(number(random) % 2 == 0));
        break;
      default: {
        std::string text(static_cast<std::size_t>(8 + i % 24), ' ');
        for (char& c : text) c = static_cast<char>(letter(random));
        data.set(name, Variant(text));
        break;
      }
    }
  }
  return data;
}

// The property file every benchmark reads, written once.
class BenchFile {
 public:
  BenchFile() {
    char pattern[] = "/tmp/property-file-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    path_ = directory_ + "/control.txt";
    std::string error;
    if (!write_property_bag_file(path_, make_properties(), &error)) {
      std::fprintf(stderr, "could not write the benchmark file: %s\n", error.c_str());
      std::exit(1);
    }
  }
  ~BenchFile() { std::filesystem::remove_all(directory_); }
  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

BenchFile& bench_file() {
  static BenchFile file;
  return file;
}

std::uint64_t checksum_of(const PropertyBagData& data) {
  std::uint64_t sum = 0;
  for (const auto& [name, value] : data.entries()) {
    sum = sum * 31 + name.size();
    switch (value.type()) {
      case VariantType::integer:
        sum += static_cast<std::uint32_t>(value.integer());
        break;
      case VariantType::boolean:
        sum += value.boolean() ? 1 : 0;
        break;
      case VariantType::text:
        sum += value.text().size();
        break;
      case VariantType::empty:
        break;
    }
  }
  return sum;
}

void BM_Load50000Properties(benchmark::State& state) {
  const std::string& path = bench_file().path();
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    PropertyBagData data;
    std::string error;
    if (!read_property_bag_file(path, &data, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    checksum = checksum_of(data);
    benchmark::DoNotOptimize(checksum);
  }
  state.counters["properties"] = kProperties;
  state.counters["checksum"] = static_cast<double>(checksum % 1'000'000'007);
}
BENCHMARK(BM_Load50000Properties)->Unit(benchmark::kMillisecond)->Repetitions(10);

constexpr std::size_t kLargeFileBytes = std::size_t{250} << 20;

// A file of kLargeFileBytes written line by line, so that making it holds no bag in memory.
class LargeFile {
 public:
  LargeFile() {
    char pattern[] = "/tmp/property-file-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    path_ = directory_ + "/large.txt";
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> kind(0, 2), number(-1'000'000, 1'000'000), letter('a', 'z');
    std::string text(kPropertyBagHeader);
    text += '\n';
    std::ofstream out(path_, std::ios::binary);
    for (std::size_t written = 0; written + text.size() < kLargeFileBytes; ++properties_) {
      text += "\"Prop" + std::to_string(properties_) + "\"";
      switch (kind(random)) {
        case 0:
          text += " integer " + std::to_string(number(random));
          break;
        case 1:
          text += number(random) % 2 == 0 ? " boolean true" : " boolean false";
          break;
        default:
          text += " text \"";
          for (std::size_t i = 0; i < 8 + properties_ % 24; ++i) {
            text += static_cast<char>(letter(random));
          }
          text += '"';
          break;
      }
      text += '\n';
      if (text.size() > (1 << 20)) {
        out << text;
        written += text.size();
        text.clear();
      }
    }
    out << text;
    out.close();
    bytes_ = std::filesystem::file_size(path_);
  }
  ~LargeFile() { std::filesystem::remove_all(directory_); }
  const std::string& path() const { return path_; }
  std::size_t properties() const { return properties_; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::string directory_;
  std::string path_;
  std::size_t properties_ = 0;
  std::size_t bytes_ = 0;
};

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:").
std::size_t status_kilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stoul(line.substr(field.size()));
  }
  return 0;
}

void BM_LoadLargestFile(benchmark::State& state) {
  static LargeFile file;
  double peak_mib = 0;
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const std::size_t resident_before = status_kilobytes("VmRSS:");
    state.ResumeTiming();
    {
      PropertyBagData data;
      std::string error;
      if (!read_property_bag_file(file.path(), &data, &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      checksum = checksum_of(data);
      state.PauseTiming();
      if (data.entries().size() != file.properties()) {
        state.SkipWithError("not every property was read");
        return;
      }
      peak_mib = static_cast<double>(status_kilobytes("VmHWM:") - resident_before) / 1024;
    }  // the bag is let go outside the timing, and its memory given back for the next load
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["file_MiB"] = static_cast<double>(file.bytes()) / (1 << 20);
  state.counters["properties"] = static_cast<double>(file.properties());
  state.counters["peak_MiB"] = peak_mib;
  state.counters["checksum"] = static_cast<double>(checksum % 1'000'000'007);
}
BENCHMARK(BM_LoadLargestFile)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace platform::com

BENCHMARK_MAIN();
