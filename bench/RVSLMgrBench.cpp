// One user change travelling through the constraint engine: along a chain
// (each control forces the next one, so the change is processed N levels
// deep) and as a fan-out (one control forces all the others), for several N.
// Every iteration flips the first control between "Off" and "On", so every
// control really changes each time. The engine has no raw counterpart to
// compare with, so each run also reports the time per control
// ("per_control", in seconds): it stays roughly constant while the cost grows
// linearly with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/NotificationCenter.h"
#include "rvsl/RVSLMgr.h"
#include "rvsl/RVSLUI.h"

namespace {

using ComTavRinKZ2M4_Plugin::RVSLMgr;
using ComTavRinKZ2M4_Plugin::RVSLUI;
using platform::Array;
using platform::Dictionary;
using platform::Value;

std::string keyword(int i) { return platform::format("Option%05d", i); }

Dictionary popup(const std::string& mainKeyword) {
  Array choices;
  for (const char* v : {"Off", "On"})
    choices.push_back(Value(Dictionary{{"choice", Value(v)}, {"text", Value(v)}}));
  return Dictionary{{"mainKeyword", Value(mainKeyword)},
                    {"control_type", Value("PopupButton")},
                    {"text", Value(mainKeyword)},
                    {"choices", Value(choices)}};
}

// "cooperation": each of the two values forces itself on the targets.
Value forcing(const std::vector<std::string>& targets) {
  Dictionary on, off;
  for (const auto& t : targets) {
    on[t] = Value("On");
    off[t] = Value("Off");
  }
  return Value(Dictionary{{"On", Value(on)}, {"Off", Value(off)}});
}

struct Controls {
  RVSLMgr mgr;
  std::vector<std::shared_ptr<RVSLUI>> list;

  void add(Dictionary description) {
    auto control = std::make_shared<RVSLUI>(platform::ui::Rect(0, 0, 300, 24));
    control->setControlDictionary(description, nullptr);
    control->updateControl();
    mgr.addControl(control);
    list.push_back(control);
  }
  void settle() {
    for (const auto& [k, controls] : mgr.getControlsDictionary()) mgr.updateOldValue(k);
  }
  // Flips the first control as a user's choice would and lets it travel.
  void run(benchmark::State& state) {
    bool on = false;
    for (auto _ : state) {
      on = !on;
      const char* value = on ? "On" : "Off";
      list.front()->setStringValue(value);
      platform::NotificationCenter::defaultCenter().post(keyword(0));
      if (list.back()->getValue() != value) {
        state.SkipWithError("the change did not reach the last control");
        break;
      }
    }
    state.counters["controls"] = static_cast<double>(list.size());
    state.counters["per_control"] =
        benchmark::Counter(static_cast<double>(list.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
};

void BM_ChangeThroughAChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Controls controls;
  for (int i = 0; i < n; ++i) {
    Dictionary d = popup(keyword(i));
    if (i + 1 < n) d["cooperation"] = forcing({keyword(i + 1)});
    controls.add(d);
  }
  controls.settle();
  controls.run(state);
}
BENCHMARK(BM_ChangeThroughAChain)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ChangeFannedOut(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Controls controls;
  std::vector<std::string> targets;
  for (int i = 1; i < n; ++i) targets.push_back(keyword(i));
  Dictionary head = popup(keyword(0));
  head["cooperation"] = forcing(targets);
  controls.add(head);
  for (const auto& t : targets) controls.add(popup(t));
  controls.settle();
  controls.run(state);
}
BENCHMARK(BM_ChangeFannedOut)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
