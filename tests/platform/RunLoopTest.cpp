/*
 * Tests a per-thread run loop that runs queued performs, timers and file-descriptor sources, each
 * registered for a set of modes, and runs only the work whose modes include the mode of the
 * current pass. runOnce makes one pass with a timeout and reports Handled, Finished, TimedOut or
 * Stopped. runUntil repeats passes until a predicate holds or time runs out, and it may nest
 * inside a perform. Each fixture owns its own loop plus a log that note() closures append to, so
 * the tests check execution order by comparing the log.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Exception.h"
#include "platform/RunLoop.h"

using platform::RunLoop;

namespace {

// kCommon is a mode set, not a mode: work posted with it runs in a default pass (the "common"
// entry in the log), but running a pass in it raises.
constexpr const char* kDefault = RunLoop::kDefaultMode;
constexpr const char* kModal = RunLoop::kModalPanelMode;
constexpr const char* kCommon = RunLoop::kCommonModes;

// Each test gets a loop of its own, so that nothing left over from another
// test is pending.
struct RunLoopTest : ::testing::Test {
  RunLoop loop;
  std::vector<std::string> log;
  // The closure captures this, which holds because the fixture owns both the loop and the log for
  // the whole test.
  std::function<void()> note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(RunLoopTest, PerformsRunInOrderOnlyInTheirModes) {
  loop.perform(note("default"), {kDefault});
  loop.perform(note("modal"), {kModal});
  loop.perform(note("common"), {kCommon});
  loop.perform(note("both"), {kDefault, kModal});
  auto modalTimer =
      loop.scheduleTimer(0, false, [&](RunLoop::Timer&) { log.push_back("modal timer"); }, {kModal});
  auto cancelled = loop.perform(note("cancelled"), {kDefault});
  // The second cancel returns false because the first one already removed the perform.
  EXPECT_TRUE(loop.cancelPerform(cancelled));
  EXPECT_FALSE(loop.cancelPerform(cancelled));

  // A timeout of 0 makes one pass without waiting. Only performs whose modes include default run,
  // in posting order, so "both" runs here while "modal" and the modal timer stay queued.
  EXPECT_EQ(loop.runOnce(kDefault, 0), RunLoop::RunResult::Handled);
  EXPECT_EQ(log, (std::vector<std::string>{"default", "common", "both"}));
  // With an infinite timeout the pass returns Finished instead of blocking, because nothing is
  // left for default even though modal work still waits.
  EXPECT_EQ(loop.runOnce(kDefault, INFINITY), RunLoop::RunResult::Finished);
  EXPECT_TRUE(loop.hasPendingWork(kModal));

  EXPECT_TRUE(modalTimer->isValid());
  // One modal pass runs the queued perform and the zero-delay timer, with the perform logged
  // before the timer.
  EXPECT_EQ(loop.runOnce(kModal, 0), RunLoop::RunResult::Handled);
  EXPECT_EQ(log, (std::vector<std::string>{"default", "common", "both", "modal", "modal timer"}));
  EXPECT_EQ(loop.runOnce(kModal, INFINITY), RunLoop::RunResult::Finished);
}

TEST_F(RunLoopTest, WorkMadeDuringAPassWaitsForTheNextPass) {
  int runs = 0;
  // again captures itself by reference and reposts itself until runs reaches 3. The std::function
  // lives on the stack for the whole test, so the reference stays valid.
  std::function<void()> again = [&] {
    if (++runs < 3) loop.perform(again, {kDefault});
  };
  loop.perform(again, {kDefault});
  EXPECT_EQ(loop.runOnce(kDefault, 0), RunLoop::RunResult::Handled);
  // The repost made during the first pass is deferred to a later pass, so only one run happens
  // here.
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(loop.runUntil([&] { return runs == 3; }, kDefault, 5.0));
  EXPECT_FALSE(loop.hasPendingWork(kDefault));
}

TEST_F(RunLoopTest, DelayedPerformsAndTimersWaitTheirTurn) {
  // "later" has a 2 ms delay and "now" has none, so "now" runs first even though it was posted
  // second.
  loop.perform(note("later"), {kDefault}, 0.002);
  loop.perform(note("now"), {kDefault}, 0);
  int ticks = 0;
  // The repeating timer ends itself on its third tick. Until it does, the default mode still has
  // pending work, so the runUntil below keeps passing.
  auto repeating = loop.scheduleTimer(0.001, true, [&](RunLoop::Timer& t) {
    if (++ticks == 3) t.invalidate();
  });
  bool fired = false;
  // A timer given no modes runs in the default mode, as the default runUntil below shows.
  auto once = loop.scheduleTimer(0, false, [&](RunLoop::Timer&) { fired = true; });
  EXPECT_TRUE(once->isValid());

  EXPECT_TRUE(loop.runUntil([&] { return !loop.hasPendingWork(kDefault); }, kDefault, 5.0));
  EXPECT_EQ(log, (std::vector<std::string>{"now", "later"}));
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(fired);
  EXPECT_FALSE(once->isValid());
  EXPECT_FALSE(repeating->isValid());
}

TEST_F(RunLoopTest, FutureWorkTimesOutAndStopEndsTheInnermostPass) {
  // The timer is due in an hour. A zero-timeout pass finds work that is not yet due and reports
  // TimedOut; the FAIL would flag an early firing.
  auto timer = loop.scheduleTimer(3600, false, [](RunLoop::Timer&) { FAIL() << "not due yet"; });
  EXPECT_EQ(loop.runOnce(kDefault, 0), RunLoop::RunResult::TimedOut);
  timer->invalidate();
  EXPECT_EQ(loop.runOnce(kDefault, INFINITY), RunLoop::RunResult::Finished);

  // stop ends the pass before the next queued perform, so "after stop" is still queued when
  // Stopped is returned and runs on the following pass.
  loop.perform([&] { loop.stop(); }, {kDefault});
  loop.perform(note("after stop"), {kDefault});
  EXPECT_EQ(loop.runOnce(kDefault, 0), RunLoop::RunResult::Stopped);
  EXPECT_TRUE(log.empty());
  loop.runOnce(kDefault, 0);
  EXPECT_EQ(log, std::vector<std::string>{"after stop"});
  // A stop outside any run is not remembered, so the next pass reports Finished and not Stopped.
  loop.stop();  // not running: ignored
  EXPECT_EQ(loop.runOnce(kDefault, 0), RunLoop::RunResult::Finished);
}

TEST_F(RunLoopTest, NestedRunUntilServesOnlyItsMode) {
  bool replied = false;
  loop.perform(
      [&] {
        log.push_back("outer begins");
        EXPECT_EQ(loop.currentMode(), kDefault);
        loop.perform(note("default work posted inside"), {kDefault});
        loop.perform(
            [&] {
              // Depth 2 means the outer default run plus the nested modal run.
              EXPECT_EQ(loop.runDepth(), 2);
              replied = true;
            },
            {kModal});
        // The nested run serves only modal work, so the default perform posted just above waits
        // until the outer pass resumes. That is why "nested run done" comes before it in the log.
        bool done = loop.runUntil([&] { return replied; }, kModal, 5.0);
        log.push_back(done ? "nested run done" : "nested run failed");
      },
      {kDefault});
  EXPECT_TRUE(loop.runUntil([&] { return !loop.hasPendingWork(kDefault); }, kDefault, 5.0));
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "nested run done", "default work posted inside"}));
  EXPECT_EQ(loop.runDepth(), 0);
}

TEST_F(RunLoopTest, FileDescriptorSourcesWakeTheLoop) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string received;
  // A source added with no modes serves the default mode only, as the modal check below shows.
  auto id = loop.addSource(fds[0], POLLIN, [&](int fd, short revents) {
    EXPECT_TRUE(revents & POLLIN);
    char c;
    if (::read(fd, &c, 1) == 1) received += c;
  });
  // The source counts as pending work, so a zero-timeout pass with nothing readable reports
  // TimedOut, not Finished.
  EXPECT_EQ(loop.runOnce(kDefault, 0), RunLoop::RunResult::TimedOut);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  // Writing one byte makes the read end ready, and the pass waits up to 5 seconds for it.
  EXPECT_EQ(loop.runOnce(kDefault, 5.0), RunLoop::RunResult::Handled);
  EXPECT_EQ(received, "x");
  EXPECT_EQ(loop.runOnce(kModal, INFINITY), RunLoop::RunResult::Finished);  // a default-mode source only
  EXPECT_TRUE(loop.removeSource(id));
  EXPECT_EQ(loop.runOnce(kDefault, INFINITY), RunLoop::RunResult::Finished);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(RunLoopTest, BadRequestsRaise) {
  // Returns true only for a platform::Exception whose name is the invalid-argument one. It returns
  // false when nothing is thrown, and any other exception type propagates.
  auto raises = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const platform::Exception& e) {
      return e.name() == platform::kInvalidArgumentException;
    }
    return false;
  };
  // The rejected requests are a negative delay, a NaN delay, an empty mode set, a repeating timer
  // with a zero interval, a pass in the common modes, and a negative descriptor.
  EXPECT_TRUE(raises([&] { loop.perform([] {}, {kDefault}, -1); }));
  EXPECT_TRUE(raises([&] { loop.perform([] {}, {kDefault}, NAN); }));
  EXPECT_TRUE(raises([&] { loop.perform([] {}, {}); }));
  EXPECT_TRUE(raises([&] { loop.scheduleTimer(0, true, [](RunLoop::Timer&) {}); }));
  EXPECT_TRUE(raises([&] { loop.runOnce(kCommon, 0); }));
  EXPECT_TRUE(raises([&] { loop.addSource(-1, POLLIN, [](int, short) {}); }));
  // The rejected requests leave nothing queued.
  EXPECT_FALSE(loop.hasPendingWork(kDefault));
}

TEST(RunLoop, EachThreadHasItsOwnLoop) {
  // current() hands back the calling thread's loop, and the same one on every call from that
  // thread.
  RunLoop* main = &RunLoop::current();
  RunLoop* other = nullptr;
  // The join ensures other has been written before it is compared.
  std::thread([&] { other = &RunLoop::current(); }).join();
  EXPECT_EQ(main, &RunLoop::current());
  EXPECT_NE(main, other);
}

}  // namespace
