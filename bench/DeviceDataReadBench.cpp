// The device data read of the resource lists: 18 lists from the PPD, Base64,
// inflate and property-list parsing.
#include <benchmark/benchmark.h>

#include "Common/WebService/PrintService/WebServiceClient.h"
#include "options/PpdDataAttributeReader.h"
#include "platform/PropertyList.h"
#include "platform/print/PpdHandle.h"

namespace {

// The sample PPD is opened once, on first use, and shared by both benchmarks, so opening it is
// never part of the timing.
platform::print::PpdHandle& samplePpd() {
  static platform::print::PpdHandle ppd =
      platform::print::PpdHandle::open(KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd");
  return ppd;
}

void BM_ReadFontList(benchmark::State& state) {
  ppd_file_t* ppd = samplePpd().get();
  for (auto _ : state) {
    std::size_t size = 0;
    // size receives the length of the decoded bytes, and only that many are handed to the parse.
    auto bytes = ComTavRinKZ2M4_Plugin::PpdDataAttributeReader::readData(ppd, "Font", &size);
    auto list = platform::PropertyList::read(std::string_view(bytes->data(), size));
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ReadFontList);

void BM_ReadAllLists(benchmark::State& state) {
  ppd_file_t* ppd = samplePpd().get();
  for (auto _ : state) {
    // Every list name is read in each iteration; a name with no attribute in the sample yields no
    // bytes and is skipped rather than parsed.
    for (const std::string& name : WebServiceClient::listNames()) {
      std::size_t size = 0;
      auto bytes = ComTavRinKZ2M4_Plugin::PpdDataAttributeReader::readData(ppd, name.c_str(), &size);
      if (bytes)
        benchmark::DoNotOptimize(platform::PropertyList::read(std::string_view(bytes->data(), size)));
    }
  }
}
BENCHMARK(BM_ReadAllLists);

}  // namespace
