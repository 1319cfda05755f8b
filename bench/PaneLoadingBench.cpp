// Making a panel with every sample pane beside making one with no pane: the
// plug-in bundle of this build, and a copy of it whose PlugIns folder is
// empty. Both are made in each iteration, one after the other, so the
// "ratio" counter compares them under the same load. The pane modules stay
// loaded after the first panel (as in a print dialog that opens the panel
// again), so this is the cost of the panes' controllers, layouts, controls
// and their registration, and of the defaults taken from them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BundleWithoutPanes.h"
#include "entry/KvmoPDEByCocoa.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/print/PpdHandle.h"
#include "platform/print/PrintDialogCallback.h"
#include "platform/print/PrintSession.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct PanelMaker {
  explicit PanelMaker(const std::string& bundlePath) : bundle(platform::Bundle::bundleWithPath(bundlePath)) {
    std::string error;
    ppd = platform::print::PpdHandle::open(bundlePath + "/Contents/Resources/KZ-Press.ppd", &error);
  }
  // Makes the panel and lets it go again; answers the options it defaults.
  std::size_t makeOne() {
    auto printer = std::make_shared<platform::print::Printer>("KZPress", "lpd://localhost/KZPress");
    auto callback = std::make_shared<platform::print::PrintDialogCallback>(
        std::make_shared<platform::print::PrintSettings>(),
        std::make_shared<platform::print::PrintSession>(printer), ppd.get(), true);
    auto panel = std::make_shared<ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa>(callback, bundle);
    return panel->defaultPrintOption() ? panel->defaultPrintOption()->size() : 0;
  }
  std::shared_ptr<platform::Bundle> bundle;
  platform::print::PpdHandle ppd;
};

void BM_PanelCreationWithAllPanes(benchmark::State& state) {
  platform::LogCapture quiet;  // the encoder's and the panes' lines
  platform::LogCapture quietOut(platform::LogChannel::StandardOutput);
  PanelMaker withPanes(KZ_PLUGIN_BUNDLE_PATH), without(kzbench::bundleWithoutPanes());
  if (!withPanes.ppd || !without.ppd) {
    state.SkipWithError("the plug-in bundle's PPD does not open");
    return;
  }
  std::size_t options = withPanes.makeOne();  // loads the pane modules once
  Clock::duration ours{}, none{};
  for (auto _ : state) {
    auto start = Clock::now();
    options = withPanes.makeOne();
    auto middle = Clock::now();
    benchmark::DoNotOptimize(without.makeOne());
    auto end = Clock::now();
    ours += middle - start;
    none += end - middle;
  }
  const auto millis = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["options"] = static_cast<double>(options);
  std::size_t bundles = 0;
  for (const auto& entry : fs::directory_iterator(KZ_PLUGIN_BUNDLE_PATH "/Contents/PlugIns"))
    bundles += entry.path().extension() == ".bundle";
  state.counters["pane_bundles"] = static_cast<double>(bundles);
  state.counters["with_ms"] = millis(ours);
  state.counters["without_ms"] = millis(none);
  state.counters["ratio"] = millis(ours) / millis(none);
}
BENCHMARK(BM_PanelCreationWithAllPanes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
