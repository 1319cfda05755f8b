#pragma once
// What every pane of the sample printer does, driven by its bundle's
// Info.plist: load the layout, bind the option controls to the pane's
// description file, fill the pop-ups that list print server resources and
// register the controls with the engine. A bundle loaded in several roles
// takes the role's own layout, name and lists from "TNPaneRoles".
//
// Info.plist keys (each may be overridden per role under "TNPaneRoles"):
//   "TNPaneName"          label key of the pane's name (table "UI")
//   "TNPaneLayout"        layout resource; its view carries the id "paneView"
//   "TNPaneDescriptions"  description file resource (type "plist")
//   "TNListPopups"        option key -> {"list": resource list name,
//                         "titleField", "valueField": entry indexes,
//                         "keepChoices": the description's choices stay first}

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panes/PanePlugInInterface.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Bundle.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "rvsl/RVSLUI.h"

namespace ComTavRinKZ2M4_Plugin {

class SamplePaneController : public platform::Object, public PanePlugInInterface {
 public:
  SamplePaneController();
  ~SamplePaneController() override;

  bool initializePanel(std::shared_ptr<platform::Bundle> bundle, PanePlugInMgr* callback) override;
  std::shared_ptr<platform::ui::View> panelView() override;
  std::string panelName() override;
  std::vector<std::shared_ptr<RVSLUI>> getListRVSLUI() override;

  // The bound option controls by option key (empty before panelView).
  const RVSLUIDictionary& boundControls() const { return _controls; }
  // The control types a description may name.
  static bool isKnownControlType(const std::string& type);
  // A resource list by its name through the manager's getters; none for a
  // name the manager does not serve.
  static std::optional<platform::Value> listNamed(PanePlugInMgr& manager, const std::string& listName);

 protected:
  // Called once the layout is loaded and before the controls are
  // registered, for panes that keep parts of the layout besides the
  // option controls.
  virtual void layoutDidLoad(const platform::ui::Layout& layout);
  // One line in the system log naming the pane and what is wrong with it.
  void logProblem(const std::string& reason) const;
  // The table name the pane is kept under (bundle name, "+" role).
  const std::string& tableName() const { return _tableName; }
  PanePlugInMgr* manager() const { return _manager; }
  const std::shared_ptr<platform::Bundle>& bundle() const { return _bundle; }

 private:
  // The Info.plist value of the key for the current role, else the bundle's.
  const platform::Value* paneInfo(std::string_view key) const;
  std::shared_ptr<platform::ui::View> loadView();
  std::shared_ptr<const platform::Dictionary> loadDescriptions();
  void checkDescriptions(const std::vector<std::shared_ptr<platform::ui::View>>& placeholders,
                         const platform::Dictionary& descriptions);
  void fillListPopups();

  std::shared_ptr<platform::Bundle> _bundle;
  PanePlugInMgr* _manager = nullptr;
  std::optional<std::string> _role;
  std::string _tableName;
  std::shared_ptr<platform::ui::View> _view;
  RVSLUIDictionary _controls;
  // The same controls in the order of the layout.
  std::vector<std::shared_ptr<RVSLUI>> _ordered;
  // The layout's objects stay alive with the pane.
  std::optional<platform::ui::Layout> _layout;
};

}  // namespace ComTavRinKZ2M4_Plugin
