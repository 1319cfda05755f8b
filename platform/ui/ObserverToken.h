#pragma once
// Keeps an observation alive: the observer is removed when the token is
// destroyed or reset. Tokens move but do not copy.

#include <functional>

namespace platform::ui {

class ObserverToken {
 public:
  ObserverToken() = default;
  explicit ObserverToken(std::function<void()> remove) : remove_(std::move(remove)) {}
  ~ObserverToken() { reset(); }
  ObserverToken(ObserverToken&& other) noexcept : remove_(std::move(other.remove_)) {
    other.remove_ = nullptr;
  }
  ObserverToken& operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
      reset();
      remove_ = std::move(other.remove_);
      other.remove_ = nullptr;
    }
    return *this;
  }
  ObserverToken(const ObserverToken&) = delete;
  ObserverToken& operator=(const ObserverToken&) = delete;

  void reset() {
    auto remove = std::move(remove_);
    remove_ = nullptr;
    if (remove) remove();
  }
  bool isActive() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

}  // namespace platform::ui
