// Opening the panel as whole processes: the host on a grown PPD (its output
// to /dev/null) beside a program that only opens the PPD and marks its
// defaults. CPU time (user + system) comes from wait4's rusage of each child,
// peak resident memory from the child itself; both programs run in every
// iteration, so the ratios compare them under the same machine load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BundleWithoutPanes.h"
#include "bench/GrownPpd.h"

namespace {

struct Run {
  bool ok = false;
  double cpuSeconds = 0;
  double wallSeconds = 0;
  long maxRssKiB = 0;
};

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The peak resident memory of a traced child that is about to exit.
long peakRssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// wait4's ru_maxrss keeps the largest resident size the child ever had, and
// a child begins as a copy of this process, larger than either program: the
// peak is therefore read from the child's own memory, as the tracer sees it
// stop on its way out. CPU time is wait4's.
Run spawnAndWait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Run run;
  int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull < 0) return run;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = vfork();
  if (pid == 0) {
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(devNull);
  if (pid < 0) return run;
  int status = 0;
  rusage usage{};
  for (;;) {
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    if (!WIFSTOPPED(status)) break;
    int signal = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
      run.maxRssKiB = peakRssKiB(pid);
    else if (WSTOPSIG(status) == SIGTRAP && run.maxRssKiB == 0)
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);  // after execv
    else
      signal = WSTOPSIG(status);
    ::ptrace(PTRACE_CONT, pid, nullptr, signal);
  }
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return run;
}

void BM_OpenPanelBesideRaw(benchmark::State& state) {
  const std::string& ppd = kzbench::GrownPpd::path(static_cast<std::size_t>(state.range(0)) * 1024);
  // The second argument: 1 opens the plug-in with its sample panes, 0 the
  // same plug-in without them (the panel's own cost, as before there were panes).
  std::vector<std::string> host{KZ_HOST_PATH, "--ppd", ppd};
  if (state.range(1) == 0) host.insert(host.end(), {"--plugin", kzbench::bundleWithoutPanes()});
  const std::vector<std::string> raw{KZ_RAW_PPD_OPEN_PATH, ppd};
  double hostCpu = 0, rawCpu = 0, hostWall = 0, rawWall = 0;
  long hostRss = 0, rawRss = 0;
  for (auto _ : state) {
    Run r = spawnAndWait(raw);
    Run h = spawnAndWait(host);
    if (!r.ok || !h.ok) {
      state.SkipWithError("a child process failed");
      return;
    }
    rawCpu += r.cpuSeconds;
    hostCpu += h.cpuSeconds;
    rawWall += r.wallSeconds;
    hostWall += h.wallSeconds;
    rawRss = std::max(rawRss, r.maxRssKiB);
    hostRss = std::max(hostRss, h.maxRssKiB);
    state.SetIterationTime(h.cpuSeconds);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["raw_cpu_ms"] = rawCpu * 1e3 / n;
  state.counters["host_cpu_ms"] = hostCpu * 1e3 / n;
  state.counters["cpu_ratio"] = rawCpu > 0 ? hostCpu / rawCpu : 0;
  state.counters["wall_ratio"] = rawWall > 0 ? hostWall / rawWall : 0;
  state.counters["raw_rss_kib"] = static_cast<double>(rawRss);
  state.counters["host_rss_kib"] = static_cast<double>(hostRss);
  state.counters["rss_ratio"] = rawRss > 0 ? static_cast<double>(hostRss) / static_cast<double>(rawRss) : 0;
}
// The arguments are the grown PPD's size in KiB and whether the panes load;
// the time shown is the host's CPU time.
BENCHMARK(BM_OpenPanelBesideRaw)
    ->ArgsProduct({{50, 500, 2048}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
