#pragma once
// What a pane bundle's principal class implements: the calls the pane
// manager makes on a pane controller, in the order of its life. A pane
// bundle registers its class with KZ_REGISTER_CLASS_AS (the class derives
// from platform::Object and from this interface) and names it under
// "NSPrincipalClass" in its Info.plist.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bundle.h"
#include "platform/Value.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/View.h"

namespace ComTavRinKZ2M4_Plugin {

class PanePlugInMgr;
class RVSLUI;

// One numbered profile pop-up of a pane (keyed by its option key).
struct ProfileUiInformation {
  // The pop-up that lists the numbered profile choices.
  std::shared_ptr<platform::ui::PopUpButton> profileUiControl;
  // The highest profile number: a number or a numeric text.
  platform::Value profileNo_Max;
  // The choice keyword pattern; a trailing "%d" stands for the number.
  std::string fmtOptionKeywod;
  std::string fmtProfileLeftValue;
};
using ProfileUiInformations = std::map<std::string, ProfileUiInformation>;

class PanePlugInInterface {
 public:
  virtual ~PanePlugInInterface();

  // The pane's own bundle and the manager, which the controller keeps (not
  // owned: the manager owns the controller and outlives it) to use its
  // services. False drops the controller.
  virtual bool initializePanel(std::shared_ptr<platform::Bundle> bundle, PanePlugInMgr* callback) = 0;
  // The pane's view; the first call builds the pane's controls, which the
  // controller then registers (buildPaneUi or setRvslUiToRvslMgr).
  virtual std::shared_ptr<platform::ui::View> panelView() = 0;
  virtual std::string panelName() = 0;
  // Every option control of the pane.
  virtual std::vector<std::shared_ptr<RVSLUI>> getListRVSLUI() = 0;

  // Optional calls. A controller that does not answer willShow keeps the
  // default; none from profileUiInformations means it has no profile pop-ups.
  virtual bool respondsToWillShow() const { return false; }
  virtual void willShow() {}
  virtual std::optional<ProfileUiInformations> profileUiInformations() { return std::nullopt; }
};

}  // namespace ComTavRinKZ2M4_Plugin
