// Loading a control's property file of 50,000 properties (names of 8 to 12 characters, values
// of every type), from a file written once per run in a temporary directory and removed
// afterwards. Fixed seed; the benchmark reports a checksum of what it read, so a speed change
// that changes behaviour shows at once. Runs ten times and reports mean, median and spread.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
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

}  // namespace
}  // namespace platform::com

BENCHMARK_MAIN();
