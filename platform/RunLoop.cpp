/*
 * Implements the per-thread loop. perform, scheduleTimer and addSource register items and sources
 * under ids from one shared counter, each tagged with its modes. runOnce pushes the running mode
 * and a stop flag, runs the items already due in deadline-then-sequence order, and otherwise polls
 * the mode's descriptors with a timeout up to the earliest due item or the caller's deadline. A
 * separate sequence counter orders items and is renewed whenever a repeating timer is rescheduled,
 * so an entry left over in a pass's snapshot is recognised and skipped.
 */
#include "platform/RunLoop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/Exception.h"

namespace platform {

namespace {

// The negated comparison also sends NaN and infinity to time_point::max(), the "never" value that
// secondsUntil and pollTimeout test for; a delay of zero or less gives now, so such work is due at
// once.
RunLoop::Clock::time_point deadlineAfter(double seconds) {
  // Anything beyond about thirty years is "no deadline".
  if (!(seconds < 1e9)) return RunLoop::Clock::time_point::max();
  if (seconds <= 0) return RunLoop::Clock::now();
  return RunLoop::Clock::now() +
         std::chrono::duration_cast<RunLoop::Clock::duration>(std::chrono::duration<double>(seconds));
}

// Gives INFINITY for the "never" deadline, so runUntil keeps handing an infinite timeout to
// runOnce; a time point already passed gives a negative number.
double secondsUntil(RunLoop::Clock::time_point t) {
  if (t == RunLoop::Clock::time_point::max()) return INFINITY;
  return std::chrono::duration<double>(t - RunLoop::Clock::now()).count();
}

// Milliseconds for poll(), rounded up so that a wake-up is never early; -1
// waits without limit.
int pollTimeout(RunLoop::Clock::time_point until) {
  if (until == RunLoop::Clock::time_point::max()) return -1;
  auto now = RunLoop::Clock::now();
  if (until <= now) return 0;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
  // Capped at one day so the count fits poll()'s int argument; a longer wait wakes with nothing
  // done and runOnce polls again. E.g. 3.2 ms left rounds up to 4.
  return static_cast<int>(std::min<long long>(ms, 24LL * 3600 * 1000));
}

}  // namespace

// Clearing valid_ first makes a repeated call do nothing; the loop entry is erased only while the
// loop exists, since its destructor nulls loop_.
void RunLoop::Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  if (loop_) loop_->removeTimer(id_);
}

// The callback receives the timer itself; afterwards a one-shot timer is invalidated, which also
// removes its loop entry if one is still scheduled, while a repeating timer stays.
void RunLoop::Timer::fire() {
  if (!valid_) return;
  // The callback may drop the last other reference to this timer.
  auto keep = callback_;
  keep(*this);
  if (!repeats_) invalidate();
}

// One loop per thread, built on that thread's first call and destroyed when the thread ends.
RunLoop& RunLoop::current() {
  static thread_local RunLoop loop;
  return loop;
}

// The common-modes set starts with the default and modal-panel modes; addCommonMode adds more.
RunLoop::RunLoop() : commonModes_{kDefaultMode, kModalPanelMode} {}

// Timers can outlive the loop through their shared_ptr; clearing the back pointer keeps a later
// invalidate() from calling into a destroyed loop.
RunLoop::~RunLoop() {
  for (auto& [id, item] : items_)
    if (item.timer) item.timer->loop_ = nullptr;
}

// Raises InvalidArgumentException on an empty list or an empty name; every register call checks
// before storing anything, so a rejected call leaves the loop unchanged.
void RunLoop::checkModes(const Modes& modes) {
  if (modes.empty()) raise(kInvalidArgumentException, "run-loop work needs at least one mode");
  for (const auto& m : modes)
    if (m.empty()) raise(kInvalidArgumentException, "run-loop mode names must not be empty");
}

// Matches the running mode by name, or through kCommonModes when the running mode is in the common
// set. E.g. work for {kCommonModes} runs in ModalPanelRunLoopMode but not in a mode never given to
// addCommonMode.
bool RunLoop::inMode(const Modes& modes, const std::string& mode) const {
  for (const auto& m : modes) {
    if (m == mode) return true;
    if (m == kCommonModes && commonModes_.count(mode)) return true;
  }
  return false;
}

// The fresh sequence orders items due at the same moment by creation and tells runDueItems which
// items existed when its pass began.
RunLoop::Id RunLoop::schedule(Item item) {
  item.id = nextId_++;
  item.sequence = nextSequence_++;
  Id id = item.id;
  items_.emplace(id, std::move(item));
  return id;
}

RunLoop::Id RunLoop::perform(std::function<void()> fn, Modes modes, double delaySeconds) {
  // Written as a negation so that NaN fails too; an infinite delay passes and gives an item that
  // never becomes due.
  if (!(delaySeconds >= 0))
    raise(kInvalidArgumentException, "a deferred perform needs a delay of zero or more");
  if (!fn) raise(kInvalidArgumentException, "a deferred perform needs something to run");
  checkModes(modes);
  Item item;
  item.due = deadlineAfter(delaySeconds);
  item.modes = std::move(modes);
  item.perform = std::move(fn);
  return schedule(std::move(item));
}

// Timers share the item map but are refused here; they leave through Timer::invalidate. A perform
// that already ran has been erased, so this answers false.
bool RunLoop::cancelPerform(Id id) {
  auto it = items_.find(id);
  if (it == items_.end() || it->second.timer) return false;
  items_.erase(it);
  return true;
}

std::shared_ptr<RunLoop::Timer> RunLoop::scheduleTimer(double intervalSeconds, bool repeats,
                                                       std::function<void(Timer&)> fn, Modes modes) {
  if (!(intervalSeconds >= 0)) raise(kInvalidArgumentException, "a timer needs an interval of zero or more");
  // Otherwise the timer would be due again on every pass and runOnce would never wait.
  if (repeats && !(intervalSeconds > 0))
    raise(kInvalidArgumentException, "a repeating timer needs an interval above zero");
  if (!fn) raise(kInvalidArgumentException, "a timer needs something to run");
  checkModes(modes);
  // Not make_shared, because Timer's constructor is private and reachable only through the friend
  // class.
  auto timer = std::shared_ptr<Timer>(new Timer());
  timer->loop_ = this;
  timer->interval_ = intervalSeconds;
  timer->repeats_ = repeats;
  timer->callback_ = std::move(fn);
  Item item;
  item.due = deadlineAfter(intervalSeconds);
  item.modes = std::move(modes);
  item.timer = timer;
  // The timer keeps its item id so that invalidate() can find its entry.
  timer->id_ = schedule(std::move(item));
  return timer;
}

// Does nothing when the entry is already gone, as for a one-shot timer that runDueItems erased
// before its callback ran.
void RunLoop::removeTimer(Id id) {
  auto it = items_.find(id);
  if (it != items_.end() && it->second.timer) items_.erase(it);
}

// Sources draw ids from the same counter as items, so one id never names both; fd and events go to
// poll() unchanged.
RunLoop::Id RunLoop::addSource(int fd, short events, std::function<void(int, short)> fn, Modes modes) {
  if (fd < 0) raise(kInvalidArgumentException, "a run-loop source needs an open file descriptor");
  if (!fn) raise(kInvalidArgumentException, "a run-loop source needs something to run");
  checkModes(modes);
  Source s;
  s.id = nextId_++;
  s.fd = fd;
  s.events = events;
  s.modes = std::move(modes);
  s.fn = std::move(fn);
  Id id = s.id;
  sources_.emplace(id, std::move(s));
  return id;
}

bool RunLoop::removeSource(Id id) { return sources_.erase(id) > 0; }

// Any registration counts, even work due far off, so a run waits for it rather than returning
// Finished.
bool RunLoop::hasPendingWork(const std::string& mode) const {
  for (const auto& [id, item] : items_)
    if (inMode(item.modes, mode)) return true;
  for (const auto& [id, s] : sources_)
    if (inMode(s.modes, mode)) return true;
  return false;
}

std::string RunLoop::currentMode() const { return modeStack_.empty() ? std::string() : modeStack_.back(); }

void RunLoop::addCommonMode(const std::string& mode) {
  if (mode.empty() || mode == kCommonModes) raise(kInvalidArgumentException, "not a mode: \"" + mode + "\"");
  commonModes_.insert(mode);
}

// Sets only the innermost run's flag; outer nested runs go on once the inner one returns.
void RunLoop::stop() {
  if (!stopFlags_.empty()) stopFlags_.back() = true;
}

void RunLoop::runItem(Item item) {
  if (item.perform) {
    item.perform();
    return;
  }
  auto timer = item.timer;
  // A timer invalidated after the pass took its snapshot is skipped.
  if (!timer->valid_) return;
  timer->fire();
}

bool RunLoop::runDueItems(const std::string& mode) {
  // Only what was there when the pass began: work made by a callback waits
  // for the next pass, so a perform that re-posts itself cannot starve the loop.
  const std::uint64_t limit = nextSequence_;
  const auto now = Clock::now();
  std::vector<std::pair<Clock::time_point, std::uint64_t>> order;
  // Sequences are unique, so each one leads back to its item id.
  std::map<std::uint64_t, Id> bySequence;
  for (const auto& [id, item] : items_) {
    if (item.sequence >= limit || item.due > now || !inMode(item.modes, mode)) continue;
    order.emplace_back(item.due, item.sequence);
    bySequence[item.sequence] = id;
  }
  // Pairs sort by due time and then by sequence: earlier deadlines first, older work first among
  // equal ones.
  std::sort(order.begin(), order.end());
  bool ran = false;
  for (const auto& [due, sequence] : order) {
    // After a stop() from a callback, the rest of this pass waits for a later run.
    if (!stopFlags_.empty() && stopFlags_.back()) break;
    Id id = bySequence[sequence];
    auto it = items_.find(id);
    // An earlier callback may have cancelled or rescheduled it.
    if (it == items_.end() || it->second.sequence != sequence) continue;
    Item item = it->second;
    // The repeating timer keeps its entry with the next due time set before its callback runs, so
    // the callback can still invalidate it, and the new sequence lies at or above limit, keeping
    // it out of this pass.
    if (item.timer && item.timer->repeats_) {
      auto next = it->second.due + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(item.timer->interval_));
      // Stepping from the old due time keeps a steady rhythm; when that is already past, it
      // restarts from now instead of firing to catch up. E.g. interval 1 s, due 10.0, now 12.5:
      // 11.0 has passed, so next becomes 13.5.
      if (next <= now) next = deadlineAfter(item.timer->interval_);
      it->second.due = next;
      it->second.sequence = nextSequence_++;
    } else {
      // A perform or one-shot timer is erased before it runs, so cancelPerform from its own
      // callback answers false.
      items_.erase(it);
    }
    ran = true;
    runItem(std::move(item));
  }
  return ran;
}

RunLoop::RunResult RunLoop::runOnce(const std::string& mode, double timeoutSeconds) {
  if (mode.empty() || mode == kCommonModes)
    raise(kInvalidArgumentException, "cannot run the loop in \"" + mode + "\"");
  if (std::isnan(timeoutSeconds)) raise(kInvalidArgumentException, "run-loop timeout is not a number");
  // Fixed before anything runs, so time spent in callbacks counts against the timeout.
  const auto deadline = deadlineAfter(timeoutSeconds);
  modeStack_.push_back(mode);
  stopFlags_.push_back(false);
  // The guard pops the mode and stop flag on every return and when a callback throws, keeping
  // nested runs balanced.
  struct Pop {
    RunLoop* self;
    ~Pop() {
      self->modeStack_.pop_back();
      self->stopFlags_.pop_back();
    }
  } pop{this};
  auto stopped = [this] { return static_cast<bool>(stopFlags_.back()); };

  // Work already due is served without polling; poll() is reached only when nothing was due.
  if (runDueItems(mode)) return stopped() ? RunResult::Stopped : RunResult::Handled;
  for (;;) {
    if (stopped()) return RunResult::Stopped;
    if (!hasPendingWork(mode)) return RunResult::Finished;
    // Sleeps until the caller's deadline or the earliest due item of the mode, whichever comes
    // first.
    auto wakeAt = deadline;
    for (const auto& [id, item] : items_)
      if (inMode(item.modes, mode)) wakeAt = std::min(wakeAt, item.due);
    std::vector<pollfd> fds;
    std::vector<Id> ids;
    for (const auto& [id, s] : sources_) {
      if (!inMode(s.modes, mode)) continue;
      fds.push_back(pollfd{s.fd, s.events, 0});
      ids.push_back(id);
    }
    // With no sources in the mode the vectors are empty and poll() only sleeps for the timeout.
    int n = ::poll(fds.data(), fds.size(), pollTimeout(wakeAt));
    if (n < 0) {
      // A signal cut the wait short; the loop works out the timeout again and polls once more.
      if (errno == EINTR) continue;
      raise(kInternalInconsistencyException, std::string("poll failed: ") + std::strerror(errno));
    }
    bool handled = false;
    // ids[i] pairs each pollfd with its source; one removed by an earlier callback in this loop is
    // skipped.
    for (std::size_t i = 0; n > 0 && i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      auto it = sources_.find(ids[i]);
      if (it == sources_.end()) continue;
      // Copied because the source may be erased just below or by its own callback.
      auto fn = it->second.fn;
      // A descriptor that is no longer open would be reported on every pass.
      if (fds[i].revents & POLLNVAL) sources_.erase(it);
      handled = true;
      fn(fds[i].fd, fds[i].revents);
      if (stopped()) return RunResult::Stopped;
    }
    // Serves timers that came due during the wait and performs posted by the source callbacks
    // above, since runDueItems takes its limit only now.
    if (runDueItems(mode)) handled = true;
    if (handled) return stopped() ? RunResult::Stopped : RunResult::Handled;
    // Nothing ran and time remains, as after the one-day poll cap, so the pass waits again.
    if (Clock::now() >= deadline) return RunResult::TimedOut;
  }
}

// Each pass gets only the time left; Handled and TimedOut passes loop back to test done(), while
// Finished and Stopped end the wait with done()'s answer.
bool RunLoop::runUntil(const std::function<bool()>& done, const std::string& mode,
                       Clock::time_point deadline) {
  while (!done()) {
    double remaining = secondsUntil(deadline);
    if (remaining <= 0) return false;
    auto result = runOnce(mode, remaining);
    if (result == RunResult::Finished || result == RunResult::Stopped) return done();
  }
  return true;
}

bool RunLoop::runUntil(const std::function<bool()>& done, const std::string& mode, double timeoutSeconds) {
  // deadlineAfter turns the default 1e9 seconds into time_point::max(), that is, no deadline.
  return runUntil(done, mode, deadlineAfter(timeoutSeconds));
}

}  // namespace platform
