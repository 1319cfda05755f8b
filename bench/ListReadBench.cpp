// Reading all resource lists of a grown PPD (the device data read of a new
// panel) beside the same work done with the libraries alone: ppdFindAttr,
// httpDecode64_2, inflate into a buffer that doubles, and libplist's parse
// with a walk that touches every node. Both sides run in every iteration, so
// the "ratio" counter compares them under the same machine load.
#include <benchmark/benchmark.h>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <plist/plist.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/GrownPpd.h"
#include "bench/LibplistWalk.h"
#include "options/PpdDataAttributeReader.h"
#include "platform/PropertyList.h"
#include "platform/print/PpdHandle.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The machine is shared: each side is timed by the CPU time of this thread,
// which other processes do not inflate.
struct Clock {
  using time_point = std::chrono::duration<double>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9);
  }
};

// The list's bytes as a program using only the libraries would read them.
std::vector<unsigned char> rawReadData(ppd_file_t* ppd, const std::string& name) {
  std::vector<unsigned char> out(32768);
  std::size_t produced = 0;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  char attributeName[PPD_MAX_NAME];
  bool ended = false;
  for (unsigned number = 0; !ended && number <= 0xFFFF; ++number) {
    std::snprintf(attributeName, sizeof attributeName, "%s%04X", name.c_str(), number);
    ppd_attr_t* attribute = ppdFindAttr(ppd, attributeName, nullptr);
    if (!attribute || !attribute->value) break;
    unsigned char chunk[160];
    int length = sizeof chunk;
    if (!httpDecode64_2(reinterpret_cast<char*>(chunk), &length, attribute->value) || length <= 0) break;
    stream.next_in = chunk;
    stream.avail_in = static_cast<uInt>(length);
    while (stream.avail_in > 0) {
      if (produced == out.size()) out.resize(out.size() * 2);
      stream.next_out = out.data() + produced;
      stream.avail_out = static_cast<uInt>(out.size() - produced);
      int result = inflate(&stream, Z_NO_FLUSH);
      produced = out.size() - stream.avail_out;
      if (result == Z_STREAM_END) {
        ended = true;
        break;
      }
      if (result != Z_OK && result != Z_BUF_ERROR) break;
    }
  }
  inflateEnd(&stream);
  out.resize(produced);
  return out;
}

// The list read as a program using only the libraries would write it.
std::size_t rawReadList(ppd_file_t* ppd, const std::string& name) {
  std::vector<unsigned char> out = rawReadData(ppd, name);
  plist_t root = nullptr;
  const char* bytes = reinterpret_cast<const char*>(out.data());
  const auto produced = static_cast<uint32_t>(out.size());
  if (plist_is_binary(bytes, produced))
    plist_from_bin(bytes, produced, &root);
  else
    plist_from_xml(bytes, produced, &root);
  if (!root) return 0;
  std::size_t nodes = bench::touchEveryNode(root);
  plist_free(root);
  return nodes;
}

void BM_ReadAllListsBesideRaw(benchmark::State& state) {
  const std::string& path = kzbench::GrownPpd::path(static_cast<std::size_t>(state.range(0)) * 1024);
  platform::print::PpdHandle ppd = platform::print::PpdHandle::open(path);
  if (!ppd) {
    state.SkipWithError("the grown PPD does not open");
    return;
  }
  double ours = 0, raw = 0, treeCopy = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const std::string& name : kzbench::GrownPpd::listNames())
      benchmark::DoNotOptimize(rawReadList(ppd.get(), name));
    auto middle = Clock::now();
    for (const std::string& name : kzbench::GrownPpd::listNames()) {
      auto list = ComTavRinKZ2M4_Plugin::PpdDataAttributeReader::readList(ppd.get(), name);
      if (!list) state.SkipWithError(("the list " + name + " does not read").c_str());
      benchmark::DoNotOptimize(list);
    }
    auto end = Clock::now();
    // The same bytes parsed by libplist and copied into Values: what the
    // read did before it decoded binary lists itself.
    for (const std::string& name : kzbench::GrownPpd::listNames()) {
      std::size_t size = 0;
      auto bytes = ComTavRinKZ2M4_Plugin::PpdDataAttributeReader::readData(ppd.get(), name.c_str(), &size);
      benchmark::DoNotOptimize(
          platform::PropertyList::readWithLibplist(std::string_view(bytes->data(), size)));
    }
    auto last = Clock::now();
    raw += std::chrono::duration<double>(middle - start).count();
    ours += std::chrono::duration<double>(end - middle).count();
    treeCopy += std::chrono::duration<double>(last - end).count();
    state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
  }
  state.counters["raw_ms"] = benchmark::Counter(raw * 1e3 / static_cast<double>(state.iterations()));
  state.counters["ours_ms"] = benchmark::Counter(ours * 1e3 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(raw > 0 ? ours / raw : 0);
  state.counters["via_libplist_ratio"] = benchmark::Counter(raw > 0 ? treeCopy / raw : 0);
}
// The argument is the grown PPD's size in KiB.
BENCHMARK(BM_ReadAllListsBesideRaw)
    ->Arg(50)
    ->Arg(500)
    ->Arg(2048)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The bytes alone (no parse): the attribute names, Base64 and inflate.
void BM_ReadAllDataBesideRaw(benchmark::State& state) {
  const std::string& path = kzbench::GrownPpd::path(static_cast<std::size_t>(state.range(0)) * 1024);
  platform::print::PpdHandle ppd = platform::print::PpdHandle::open(path);
  if (!ppd) {
    state.SkipWithError("the grown PPD does not open");
    return;
  }
  double ours = 0, raw = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const std::string& name : kzbench::GrownPpd::listNames())
      benchmark::DoNotOptimize(rawReadData(ppd.get(), name));
    auto middle = Clock::now();
    for (const std::string& name : kzbench::GrownPpd::listNames()) {
      std::size_t size = 0;
      benchmark::DoNotOptimize(
          ComTavRinKZ2M4_Plugin::PpdDataAttributeReader::readData(ppd.get(), name.c_str(), &size));
    }
    auto end = Clock::now();
    raw += std::chrono::duration<double>(middle - start).count();
    ours += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
  }
  state.counters["raw_ms"] = benchmark::Counter(raw * 1e3 / static_cast<double>(state.iterations()));
  state.counters["ours_ms"] = benchmark::Counter(ours * 1e3 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(raw > 0 ? ours / raw : 0);
}
BENCHMARK(BM_ReadAllDataBesideRaw)
    ->Arg(50)
    ->Arg(500)
    ->Arg(2048)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

#pragma GCC diagnostic pop
