#include "entry/DetailedSettingsWinController.h"

#include "panes/PanePlugInMgr.h"

namespace ComTavRinKZ2M4_Plugin {

std::shared_ptr<DetailedSettingsWinController> DetailedSettingsWinController::sharedInstance() {
  static std::weak_ptr<DetailedSettingsWinController> slot;
  auto controller = slot.lock();
  if (!controller) {
    controller = std::make_shared<DetailedSettingsWinController>();
    slot = controller;
    controller->_loadPaneViews();
  }
  return controller;
}

void DetailedSettingsWinController::_loadPaneViews() {
  // The dialog shows every pane, so making it builds every pane's view and
  // with it the options the panel's defaults are taken from.
  auto manager = PanePlugInMgr::sharedInstance();
  manager->loadPlugIns();
  for (const std::string& name : manager->tableNames()) manager->panelViewOfBundleName(name);
}

void DetailedSettingsWinController::reformatPrintOption(platform::Dictionary& printOption) {
  auto manager = PanePlugInMgr::sharedInstance();
  // Without panes there are no enabled states to update, and the manager
  // refuses the call as an internal inconsistency.
  if (!manager->plugInTable().empty()) manager->updateEnabledStates(platform::Value(), true, false, false);
  auto gathered = manager->gatherPrintOptionValues(platform::Value(), false, false, false);
  if (!gathered || gathered->empty()) return;
  for (const auto& [key, value] : printOption) (*gathered)[key] = value;
  printOption = std::move(*gathered);
}

}  // namespace ComTavRinKZ2M4_Plugin
