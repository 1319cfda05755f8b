#pragma once
// A panel: a window for auxiliary dialogs, with a few panel-only settings.

#include "platform/ui/Window.h"

namespace platform::ui {

class Panel : public Window {
 public:
  explicit Panel(Rect frame = {}, unsigned styleMask = kTitledWindowMask | kClosableWindowMask)
      : Window(frame, styleMask) {}
  std::string className() const override { return "Panel"; }

  // A floating panel sits on the floating level.
  bool isFloatingPanel() const { return level() == kFloatingWindowLevel; }
  void setFloatingPanel(bool floating) { setLevel(floating ? kFloatingWindowLevel : kNormalWindowLevel); }
  bool becomesKeyOnlyIfNeeded() const { return becomesKeyOnlyIfNeeded_; }
  void setBecomesKeyOnlyIfNeeded(bool flag) { becomesKeyOnlyIfNeeded_ = flag; }
  bool worksWhenModal() const { return worksWhenModal_; }
  void setWorksWhenModal(bool flag) { worksWhenModal_ = flag; }

 private:
  bool becomesKeyOnlyIfNeeded_ = false;
  bool worksWhenModal_ = false;
};

}  // namespace platform::ui
