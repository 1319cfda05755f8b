#pragma once
// The About window: a click anywhere in it, or any key, dismisses it.

#include "platform/ui/Panel.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSL_AboutPanel : public platform::ui::Panel {
 public:
  using platform::ui::Panel::Panel;
  std::string className() const override { return "RVSL_AboutPanel"; }
  void sendEvent(const platform::ui::Event& event) override;
};

}  // namespace ComTavRinKZ2M4_Plugin
