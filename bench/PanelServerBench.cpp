// The served panel over HTTP: one interaction is a click answered with the
// rendered page. Opening the detailed-settings dialog renders the main panel
// with every pane; its Cancel button closes it again. Both clicks run in
// every iteration beside a raw round trip to the same server (a static file),
// so the ratio compares the panel's work with the HTTP cost under one load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <regex>
#include <string>

#include "tests/web/ServedPanel.h"

namespace {

void BM_ServedPanelInteraction(benchmark::State& state) {
  ServedPanelProcess host;
  if (host.base().empty() || host.get("/view").status != 200) {
    state.SkipWithError("the host does not serve");
    return;
  }
  const std::string view = host.get("/view").body;
  const std::string show = idWith(view, "data-action", "clickedShowDetailedSettingsButton:");
  const std::string opened = host.act(show, "click").body;
  std::smatch m;
  if (!std::regex_search(opened, m,
                         std::regex("id=\"(w[0-9]+\\.[0-9.]+)\"[^>]*data-action=\"cancelButton:\""))) {
    state.SkipWithError("the detailed settings show no Cancel button");
    return;
  }
  const std::string cancel = m.str(1);
  host.act(cancel, "click");

  double panel = 0, raw = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const HttpAnswer open = host.act(show, "click");
    const HttpAnswer close = host.act(cancel, "click");
    auto middle = std::chrono::steady_clock::now();
    const HttpAnswer file = host.get("/assets/panel.css");
    auto end = std::chrono::steady_clock::now();
    if (open.status != 200 || close.status != 200 || file.status != 200) {
      state.SkipWithError("a request failed");
      break;
    }
    panel += std::chrono::duration<double, std::milli>(middle - start).count() / 2;
    raw += std::chrono::duration<double, std::milli>(end - middle).count();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["ms_per_interaction"] = n ? panel / n : 0;
  state.counters["raw_round_trip_ms"] = n ? raw / n : 0;
}
BENCHMARK(BM_ServedPanelInteraction)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
