// The device data read runs for every resource list whenever a panel is
// created: 18 lists from the PPD, Base64, inflate and property-list parsing.
#include <benchmark/benchmark.h>

#include "entry/KvmoPDEByCocoa.h"
#include "platform/PropertyList.h"
#include "platform/print/PpdHandle.h"

namespace {

platform::print::PpdHandle& samplePpd() {
  static platform::print::PpdHandle ppd =
      platform::print::PpdHandle::open(KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd");
  return ppd;
}

void BM_ReadFontList(benchmark::State& state) {
  ppd_file_t* ppd = samplePpd().get();
  for (auto _ : state) {
    std::size_t size = 0;
    auto bytes = ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa::ppdxReadData(ppd, "Font", &size);
    auto list = platform::PropertyList::read(std::string_view(bytes->data(), size));
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ReadFontList);

void BM_ReadAllLists(benchmark::State& state) {
  static const char* names[] = {"CalibFile",
                                "DeviceLinkFile",
                                "UserTrcProfile",
                                "DensityAdjustProfile",
                                "Font",
                                "JobResource-IMPOSITION",
                                "JobResource-NORMALIZER",
                                "JobResource-TRAPPING",
                                "JobResource-WATERMARK",
                                "JobResource-FORM",
                                "JobResource-PAGENATION",
                                "JobResource-CUSTOM_NOTE",
                                "JobResource-NOTE",
                                "PrePostDevice",
                                "JobFolder",
                                "DeviceList",
                                "FeederInfoList",
                                "StackerInfoList"};
  ppd_file_t* ppd = samplePpd().get();
  for (auto _ : state) {
    for (const char* name : names) {
      std::size_t size = 0;
      auto bytes = ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa::ppdxReadData(ppd, name, &size);
      if (bytes)
        benchmark::DoNotOptimize(platform::PropertyList::read(std::string_view(bytes->data(), size)));
    }
  }
}
BENCHMARK(BM_ReadAllLists);

}  // namespace
