/*
 * Pairs each queued job with a Pending that its HTTP thread blocks on. call queues under the
 * mutex, bumps the eventfd so the run loop source calls serve on the main thread, and waits on the
 * Pending's condition variable. serve runs the jobs one at a time, and each job answers its
 * Pending at once or later. waiting_ keeps weak references to blocked requests so that close can
 * answer each with 503.
 */
#include "host/web/MainThreadQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace kzhost::web {

void MainThreadQueue::Pending::answer(WebReply reply) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first answer wins; a later one, such as close's 503 after a job already replied, is
    // dropped.
    if (reply_) return;
    reply_ = std::move(reply);
  }
  changed_.notify_all();
}

bool MainThreadQueue::Pending::answered() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reply_.has_value();
}

std::optional<WebReply> MainThreadQueue::Pending::wait(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate covers spurious wakeups and an answer given before the wait began.
  changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return reply_.has_value(); });
  return reply_;
}

// Non-blocking, so serve's read loop stops once the counter is drained.
MainThreadQueue::MainThreadQueue() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!wake_) throw std::runtime_error("eventfd failed");
}

MainThreadQueue::~MainThreadQueue() {
  close();
  if (loop_) loop_->removeSource(source_);
}

void MainThreadQueue::attach(platform::RunLoop& loop) {
  loop_ = &loop;
  source_ =
      loop.addSource(wake_.get(), POLLIN, [this](int, short) { serve(); }, {platform::RunLoop::kCommonModes});
}

WebReply MainThreadQueue::call(Job job, double seconds) {
  auto pending = std::make_shared<Pending>();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return WebReply::text(503, "The panel's session has ended.\n");
    jobs_.emplace_back(std::move(job), pending);
    waiting_.push_back(pending);
  }
  const std::uint64_t one = 1;
  if (::write(wake_.get(), &one, sizeof one) < 0) {
    // The counter is full only when the main thread has not read it for
    // ages; the job is queued and runs when it does.
  }
  // On timeout the job stays queued with its own reference to the Pending, so a late answer lands
  // in an object no request reads.
  auto reply = pending->wait(seconds);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // This also prunes entries whose requests have already returned.
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&](const std::weak_ptr<Pending>& p) {
                                    auto held = p.lock();
                                    return !held || held == pending;
                                  }),
                   waiting_.end());
  }
  return reply ? std::move(*reply) : WebReply::text(503, "The panel did not answer in time.\n");
}

void MainThreadQueue::close() {
  std::vector<std::shared_ptr<Pending>> waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    jobs_.clear();
    for (const auto& p : waiting_)
      if (auto held = p.lock()) waiting.push_back(held);
  }
  // The answers are given outside the queue's mutex; each takes its Pending's own lock and wakes
  // that Pending's waiter.
  for (const auto& p : waiting) p->answer(WebReply::text(503, "The panel's session has ended.\n"));
}

void MainThreadQueue::serve() {
  std::uint64_t count = 0;
  while (::read(wake_.get(), &count, sizeof count) > 0) {
  }
  // One job at a time: a job may pump the run loop (an alert waiting for
  // its answer), which serves the jobs queued behind it from here again.
  for (;;) {
    std::pair<Job, std::shared_ptr<Pending>> next;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Each job is taken under the lock and run without it, so a nested serve, started by a job
      // that pumps the loop, takes the next job rather than the same one.
      if (jobs_.empty()) return;
      next = std::move(jobs_.front());
      jobs_.pop_front();
    }
    next.first(next.second);
  }
}

}  // namespace kzhost::web
