#pragma once
// Hands work from the HTTP thread to the main thread, where every toolkit
// object lives, and hands the reply back. The main thread serves the queue
// from its run loop in every common mode, so a modal session or an alert that
// pumps the loop keeps answering the browser meanwhile.
//
// A job answers its reply when it can: at once, or later (a click that opens
// a modal dialog is answered while the dialog runs).

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "host/web/WebReply.h"
#include "platform/FileDescriptor.h"
#include "platform/RunLoop.h"

namespace kzhost::web {

class MainThreadQueue {
 public:
  // One reply awaited by one HTTP request; the first answer counts.
  class Pending {
   public:
    void answer(WebReply reply);
    bool answered() const;
    // Waits at most `seconds`; none when no answer came.
    std::optional<WebReply> wait(double seconds);

   private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<WebReply> reply_;
  };
  using Job = std::function<void(const std::shared_ptr<Pending>&)>;

  MainThreadQueue();
  ~MainThreadQueue();
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Main thread: serves the queue from this loop (until the queue is destroyed).
  void attach(platform::RunLoop& loop);
  // HTTP thread: runs the job on the main thread and waits for its reply;
  // 503 when the main thread gives none within `seconds` or the queue is closed.
  WebReply call(Job job, double seconds);
  // Refuses further jobs and answers every waiting one (the session ended).
  void close();

 private:
  void serve();

  std::mutex mutex_;
  std::deque<std::pair<Job, std::shared_ptr<Pending>>> jobs_;
  std::vector<std::weak_ptr<Pending>> waiting_;
  bool closed_ = false;
  platform::FileDescriptor wake_;
  platform::RunLoop* loop_ = nullptr;
  platform::RunLoop::Id source_ = 0;
};

}  // namespace kzhost::web
