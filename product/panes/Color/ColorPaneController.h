#pragma once
// The colour pane: besides what every pane does it offers the numbered
// colour profiles. The manager appends the numbered choices to a plain
// pop-up of the layout (id "profilePopup") through profileUiInformations;
// the option control keeps a value list of its own, so the pane copies the
// numbered choices behind the description's choices whenever the manager
// asks for the controls.
//
// Info.plist "TNProfilePopup": {"key": option key, "max": highest number,
// "format": choice keyword pattern ending in "%d"}.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/PopUpButton.h"
#include "product/panes/common/SamplePaneController.h"

namespace ComTavRinKZ2M4_Plugin {

class ColorPaneController : public SamplePaneController {
 public:
  std::optional<ProfileUiInformations> profileUiInformations() override;
  std::vector<std::shared_ptr<RVSLUI>> getListRVSLUI() override;

 protected:
  void layoutDidLoad(const platform::ui::Layout& layout) override;

 private:
  std::shared_ptr<platform::ui::PopUpButton> _profilePopup;
};

}  // namespace ComTavRinKZ2M4_Plugin
