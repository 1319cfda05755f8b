#pragma once
// A unit of work that runs on the thread that starts it: start() runs main()
// once. An operation that waits for something (a reply, a timer) stays
// executing after main() returns and marks itself finished when it is done.

namespace platform {

class Operation {
 public:
  virtual ~Operation() = default;

  // Runs main() on the calling thread; a second start does nothing.
  void start() {
    if (started_) return;
    started_ = true;
    executing_ = true;
    main();
  }
  bool isExecuting() const { return executing_; }
  bool isFinished() const { return finished_; }

 protected:
  virtual void main() = 0;
  void markFinished() {
    executing_ = false;
    finished_ = true;
  }

 private:
  bool started_ = false;
  bool executing_ = false;
  bool finished_ = false;
};

}  // namespace platform
