// Reading a large resource-list-shaped property list (100,000 small arrays of
// strings) through PropertyList::read beside libplist alone: the parse plus a
// walk that touches every node. The ratio of the two is the cost of the checks
// and of building the Value tree.
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/LibplistWalk.h"
#include "platform/PropertyList.h"

namespace {

constexpr int kEntries = 100000;

const platform::Value& largeList() {
  static const platform::Value list = [] {
    platform::Array entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
      entries.push_back(platform::Value(platform::Array{platform::Value("Resource " + std::to_string(i)),
                                                        platform::Value("Tray" + std::to_string(i % 8)),
                                                        platform::Value("A4"), platform::Value("Enabled")}));
    return platform::Value(std::move(entries));
  }();
  return list;
}

const std::string& binaryBytes() {
  static const std::string bytes = platform::PropertyList::toBinary(largeList());
  return bytes;
}

const std::string& xmlBytes() {
  static const std::string bytes = platform::PropertyList::toXml(largeList());
  return bytes;
}

struct PlistFree {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};

void BM_LibplistBinary(benchmark::State& state) {
  const std::string& bytes = binaryBytes();
  for (auto _ : state) {
    plist_t root = nullptr;
    plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    std::unique_ptr<void, PlistFree> owner(root);
    benchmark::DoNotOptimize(bench::touchEveryNode(root));
  }
}
BENCHMARK(BM_LibplistBinary)->Unit(benchmark::kMillisecond);

void BM_PropertyListReadBinary(benchmark::State& state) {
  const std::string& bytes = binaryBytes();
  for (auto _ : state) benchmark::DoNotOptimize(platform::PropertyList::read(bytes));
}
BENCHMARK(BM_PropertyListReadBinary)->Unit(benchmark::kMillisecond);

void BM_LibplistXml(benchmark::State& state) {
  const std::string& bytes = xmlBytes();
  for (auto _ : state) {
    plist_t root = nullptr;
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    std::unique_ptr<void, PlistFree> owner(root);
    benchmark::DoNotOptimize(bench::touchEveryNode(root));
  }
}
BENCHMARK(BM_LibplistXml)->Unit(benchmark::kMillisecond);

void BM_PropertyListReadXml(benchmark::State& state) {
  const std::string& bytes = xmlBytes();
  for (auto _ : state) benchmark::DoNotOptimize(platform::PropertyList::read(bytes));
}
BENCHMARK(BM_PropertyListReadXml)->Unit(benchmark::kMillisecond);

}  // namespace
