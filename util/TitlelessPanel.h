#pragma once
// A borderless panel with a shadow. It floats above the menu bar's level only
// while the application is active, so that it does not cover other
// applications' windows, and it redraws when the application's activity changes.

#include "platform/ui/ObserverToken.h"
#include "platform/ui/Panel.h"

namespace ComTavRinKZ2M4_Plugin {

class TitlelessPanel : public platform::ui::Panel {
 public:
  explicit TitlelessPanel(platform::ui::Rect frame = {});
  std::string className() const override { return "TitlelessPanel"; }
  void display() override;

 private:
  platform::ui::ObserverToken activeObservation_;
};

}  // namespace ComTavRinKZ2M4_Plugin
