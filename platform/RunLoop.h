#pragma once
// The event loop of one thread. Work waits in the loop as deferred performs,
// timers and file-descriptor sources, each registered for a set of modes; a
// run in a mode only serves the work of that mode. Modal sessions run the
// loop nested, in the modal-panel mode, so that work meant for the default
// mode waits until they end.
//
// A run never waits for nothing: when its mode has no perform, no timer and no
// source left it returns at once. The loop belongs to its thread and is not
// safe to use from another one.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class RunLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using Modes = std::vector<std::string>;

  static constexpr const char* kDefaultMode = "DefaultRunLoopMode";
  static constexpr const char* kModalPanelMode = "ModalPanelRunLoopMode";
  // Not a mode one runs in: work registered for it is served in every common
  // mode (the default and the modal-panel mode, plus any added).
  static constexpr const char* kCommonModes = "RunLoopCommonModes";

  enum class RunResult {
    Finished,  // nothing pending in the mode
    Stopped,   // stop() was called
    TimedOut,  // the timeout passed with work still pending
    Handled,   // at least one perform, timer or source ran
  };

  // A repeating or one-shot timer. The loop keeps a scheduled timer alive;
  // invalidate() takes it out.
  class Timer {
   public:
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Runs the callback now, out of schedule; a one-shot timer is then done.
    void fire();

   private:
    friend class RunLoop;
    Timer() = default;
    RunLoop* loop_ = nullptr;
    std::uint64_t id_ = 0;
    double interval_ = 0;
    bool repeats_ = false;
    bool valid_ = true;
    std::function<void(Timer&)> callback_;
  };

  using Id = std::uint64_t;

  // The loop of the calling thread, made on first use.
  static RunLoop& current();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Runs fn once, on a pass of the loop in one of the modes, no earlier than
  // delaySeconds from now. Performs that become due together run in the order
  // in which they were made. A negative or not-a-number delay raises
  // InvalidArgumentException; no modes at all too.
  Id perform(std::function<void()> fn, Modes modes = {kDefaultMode}, double delaySeconds = 0);
  // Forgets a perform that has not run yet; false when there is none.
  bool cancelPerform(Id id);

  // A timer that first fires after interval seconds (zero: on the next pass)
  // and, when repeating, every interval seconds after that (a repeating
  // interval must be above zero).
  std::shared_ptr<Timer> scheduleTimer(double intervalSeconds, bool repeats, std::function<void(Timer&)> fn,
                                       Modes modes = {kDefaultMode});

  // Calls fn whenever poll() reports one of the events (POLLIN, POLLOUT) on
  // fd, while the loop runs in one of the modes. The source stays until it
  // is removed.
  Id addSource(int fd, short events, std::function<void(int fd, short revents)> fn,
               Modes modes = {kDefaultMode});
  bool removeSource(Id id);

  // One pass in mode: everything already due runs; when nothing was due the
  // loop waits, at most timeoutSeconds (infinity allowed), for the next timer,
  // perform or source event of the mode and serves it.
  RunResult runOnce(const std::string& mode = kDefaultMode, double timeoutSeconds = 0);
  // Runs passes until done() holds, the deadline passes, the mode has nothing
  // left or stop() is called; answers done().
  bool runUntil(const std::function<bool()>& done, const std::string& mode, Clock::time_point deadline);
  bool runUntil(const std::function<bool()>& done, const std::string& mode = kDefaultMode,
                double timeoutSeconds = 1e9);

  // Makes the innermost running pass return Stopped. Ignored when no run is
  // going on.
  void stop();

  // Whether anything (perform, timer, source) is registered for the mode.
  bool hasPendingWork(const std::string& mode) const;
  // The mode of the innermost running pass; "" when the loop is not running.
  std::string currentMode() const;
  // How deeply runs are nested right now (0 when not running).
  int runDepth() const { return static_cast<int>(modeStack_.size()); }
  void addCommonMode(const std::string& mode);

 private:
  struct Item {
    Id id = 0;
    std::uint64_t sequence = 0;
    Clock::time_point due;
    Modes modes;
    std::function<void()> perform;  // a perform
    std::shared_ptr<Timer> timer;   // or a timer
  };
  struct Source {
    Id id = 0;
    int fd = -1;
    short events = 0;
    Modes modes;
    std::function<void(int, short)> fn;
  };

  bool inMode(const Modes& modes, const std::string& mode) const;
  static void checkModes(const Modes& modes);
  Id schedule(Item item);
  bool runDueItems(const std::string& mode);
  void runItem(Item item);
  void removeTimer(Id id);

  std::map<Id, Item> items_;
  std::map<Id, Source> sources_;
  std::set<std::string> commonModes_;
  std::vector<std::string> modeStack_;
  std::vector<bool> stopFlags_;
  Id nextId_ = 1;
  std::uint64_t nextSequence_ = 1;
};

}  // namespace platform
