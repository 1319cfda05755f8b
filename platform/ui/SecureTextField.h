#pragma once
// A text field whose text is masked on screen. It edits like any text field.

#include "platform/ui/TextField.h"

namespace platform::ui {

class SecureTextField : public TextField {
 public:
  SecureTextField() = default;
  explicit SecureTextField(Rect frame) : TextField(frame) {}
  std::string className() const override { return "SecureTextField"; }
  bool echosBullets() const { return echosBullets_; }
  void setEchosBullets(bool echos) { echosBullets_ = echos; }

 private:
  bool echosBullets_ = true;
};

}  // namespace platform::ui
