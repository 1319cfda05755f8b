/*
 * Builds and runs the detailed-settings dialog. sharedInstance keeps the controller only through a
 * weak pointer and loads every pane's view when it makes one. window() loads the layout once; it
 * fills the outlets and actions registered in the constructor and leads to awakeFromLayout, which
 * titles the buttons, builds one tab per pane from the manager's tree, wires up the DataSource and
 * applies the view style. showAsModalDialog repeats the modal run until the user cancels or
 * confirmed values pass the consistency check. The buttons and the window's closing end a run
 * through _stop.
 */
#include "entry/DetailedSettingsWinController.h"

#include "panes/PanePlugInMgr.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutResources.h"
#include "platform/ui/MenuItem.h"
#include "util/AboutPanelController.h"
#include "util/AlertFunctions.h"
#include "util/BundleFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

constexpr const char* kLayoutName = "DetailedSettings";
constexpr const char* kFakeTabAction = "clickedFakeTabButton:";
// Where a pane's views start beside the fake tab buttons of the tab style.
constexpr double kViewsBesideFakeTabs = 187;

// A button that the layout does not supply is skipped.
void setTitle(const std::shared_ptr<platform::ui::Button>& button, const char* key) {
  if (button) button->setTitle(BSLocalizedStringOrKey(key));
}

// The tab views at the top of the window's content: the dialog's own, and
// any other a layout puts beside it.
std::vector<platform::ui::TabView*> dialogTabViews(platform::ui::Window& window) {
  // Only direct subviews of the content view are looked at, so a tab view nested deeper is neither
  // moved nor restyled.
  std::vector<platform::ui::TabView*> found;
  for (const auto& view : window.contentView()->subviews())
    if (auto* tabs = dynamic_cast<platform::ui::TabView*>(view.get())) found.push_back(tabs);
  return found;
}

}  // namespace

DetailedSettingsWinController::DetailedSettingsWinController() {
  addOutlet("window", _window);
  addOutlet("_cancelButton", _cancelButton);
  addOutlet("_downloadButton", _downloadButton);
  addOutlet("_versionInfoButton", _versionInfoButton);
  addOutlet("_okButton", _okButton);
  addOutlet("_revertToDefaultButton", _revertToDefaultButton);
  addOutlet("_tabView", _tabView);
  addOutlet("_outlineview", _outlineview);
  addOutlet("_viewStyle", _viewStyle);
  // These names must match the action names in the layout, or the buttons do nothing.
  addAction("okButton:", [this](platform::ui::View* sender) { okButton(sender); });
  addAction("cancelButton:", [this](platform::ui::View* sender) { cancelButton(sender); });
  addAction("clickedRevertToDefault:",
            [this](platform::ui::View* sender) { clickedRevertToDefault(sender); });
  addAction("clickedVersionInfo:", [this](platform::ui::View* sender) { clickedVersionInfo(sender); });
  addAction("setupViewStylePopupButton:",
            [this](platform::ui::View* sender) { setupViewStylePopupButton(sender); });
  // The download button has no behaviour: the dialog only shows it.
  addAction("downloadButton:", [](platform::ui::View*) {});
}

DetailedSettingsWinController::~DetailedSettingsWinController() {
  // The outline view holds raw pointers to _dataSource, a member that dies with this controller,
  // and the view may outlive it.
  if (_outlineview) {
    _outlineview->setDataSource(nullptr);
    _outlineview->setDelegate(nullptr);
  }
  // The shared root is cleared only when it is still this dialog's tab view.
  if (_tabView && DataSource::rootTabView() == _tabView.get()) DataSource::setRootTabView(nullptr);
  if (_window && _window->delegate() == this) _window->setDelegate(nullptr);
}

std::shared_ptr<DetailedSettingsWinController> DetailedSettingsWinController::sharedInstance() {
  // A weak slot: once no panel holds the controller it is freed, and the next call makes a new one
  // and loads the panes again.
  static std::weak_ptr<DetailedSettingsWinController> slot;
  auto controller = slot.lock();
  if (!controller) {
    controller = std::make_shared<DetailedSettingsWinController>();
    slot = controller;
    // The slot is filled before the panes load, so a call back into sharedInstance during loading
    // gets this controller rather than making a second one.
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

std::shared_ptr<platform::ui::Window> DetailedSettingsWinController::window() {
  if (!_windowLoaded) _loadWindow();
  return _window;
}

void DetailedSettingsWinController::_loadWindow() {
  // Set before loading, so a load that fails is not tried again; window() then keeps answering
  // null.
  _windowLoaded = true;
  auto bundle = BSPrincipalBundle();
  if (!bundle) return;
  try {
    platform::ui::loadLayoutNamed(kLayoutName, *bundle, this);
  } catch (...) {
    auto caught = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## Couldn't load Detailed Settings dialog %@: %@", caught.name, caught.reason));
  }
  // As delegate, the controller gets windowWillClose, so closing the window ends the modal run
  // with 0.
  if (_window) _window->setDelegate(this);
}

void DetailedSettingsWinController::awakeFromLayout() {
  try {
    if (_window) _window->setTitle(BSLocalizedStringOrKey("Detailed Settings"));
    setTitle(_cancelButton, "Cancel");
    setTitle(_okButton, "Setting");
    setTitle(_revertToDefaultButton, "Revert to Default Settings");
    setTitle(_versionInfoButton, "version info...");
    _buildTabs();
    if (_outlineview) {
      _outlineview->setDataSource(&_dataSource);
      _outlineview->setDelegate(&_dataSource);
    }
    long style = kStyleTabs;
    if (PanePlugInMgr::sharedInstance()->getTabTreeView()) {
      style = kStyleTree;
      if (_outlineview) {
        _outlineview->setHidden(false);
        // Finding a node's children moves tab selections; the second pass
        // sees the tabs as they settled.
        _reloadTree();
        _reloadTree();
      }
    }
    // The pop-up's index (0 tabs, 1 tree) differs from its item tags (kStyleTabs 1, kStyleTree 2),
    // which setupViewStylePopupButton reads.
    if (_viewStyle) _viewStyle->selectItemAtIndex(style == kStyleTree ? 1 : 0);
    _applyViewStyle(style);
  } catch (...) {
    auto caught = platform::describeCurrentException();
    ExceptionAlert(caught);
    // The error is rethrown after the alert, so the caller still sees the failure.
    throw;
  }
}

void DetailedSettingsWinController::_buildTabs() {
  auto manager = PanePlugInMgr::sharedInstance();
  manager->loadPlugIns();
  if (!_tabView) return;
  // Each build replaces every tab, so calling it again does not duplicate them.
  _tabView->removeAllTabViewItems();
  if (const platform::Dictionary* tree = manager->panesTreeDictionary()) {
    if (const platform::Value* items = platform::dictFind(*tree, "items"); items && items->isArray()) {
      for (const platform::Value& node : items->asArray()) {
        // A node that is not a dictionary, or that lacks a string bundleName, gives no tab.
        if (!node.isDictionary()) continue;
        const platform::Value* bundleName = platform::dictFind(node.asDictionary(), "bundleName");
        if (!bundleName || !bundleName->isString()) continue;
        const std::string& name = bundleName->asString();
        auto tab = std::make_shared<platform::ui::TabViewItem>(name);
        tab->setLabel(manager->panelNameOfBundleName(name).value_or(name));
        if (auto view = manager->panelViewOfBundleName(name)) {
          // A view has one superview, so it is taken off its previous one before the tab owns it.
          view->removeFromSuperview();
          tab->setView(view);
        }
        _tabView->addTabViewItem(tab);
      }
    }
  }
  // Registered once the tabs exist, so the tree's nodes mirror the finished tab view.
  DataSource::setRootTabView(_tabView.get());
}

void DetailedSettingsWinController::_reloadTree() {
  if (_outlineview) _outlineview->reloadData();
}

void DetailedSettingsWinController::setupViewStylePopupButton(platform::ui::View*) {
  long style = kStyleTabs;
  // With no pop-up or no selected item, the style is tabs.
  if (_viewStyle)
    if (platform::ui::MenuItem* item = _viewStyle->selectedItem()) style = item->tag();
  _applyViewStyle(style);
}

void DetailedSettingsWinController::_applyViewStyle(long style) {
  if (!_window) return;
  const bool tree = style == kStyleTree;
  if (_outlineview) _outlineview->setHidden(!tree);
  for (platform::ui::TabView* tabs : dialogTabViews(*_window)) {
    platform::ui::Rect frame = tabs->frame();
    // The checks keep the shift from repeating: in the tree style x 20 becomes 220, a second call
    // leaves 220, and going back to tabs gives 20.
    if (tree && frame.origin.x < kTreeWidth)
      frame.origin.x += kTreeWidth;
    else if (!tree && frame.origin.x >= kTreeWidth)
      frame.origin.x -= kTreeWidth;
    tabs->setFrame(frame);
    tabs->setTabViewType(tree ? platform::ui::TabView::TabViewType::NoTabsNoBorder
                              : platform::ui::TabView::TabViewType::TopTabsBezelBorder);
    // Panes carry buttons that stand in for tabs when there is no tree to
    // choose with; the rest of the pane moves over them.
    for (const auto& tab : tabs->tabViewItems()) {
      for (const auto& view : tab->view()->subviews()) {
        auto* control = dynamic_cast<platform::ui::Control*>(view.get());
        // Fake tab buttons are recognised only by their action name.
        if (control && control->action() == kFakeTabAction) {
          control->setHidden(tree);
          continue;
        }
        // Every other subview is given an absolute x (0 in the tree style, 187 in the tab style)
        // and keeps its y, so repeated calls give the same layout.
        view->setFrameOrigin(platform::ui::Point{tree ? 0.0 : kViewsBesideFakeTabs, view->frame().origin.y});
      }
    }
    tabs->setNeedsDisplay();
  }
  _window->contentView()->setNeedsDisplay();
  _reloadTree();
}

long DetailedSettingsWinController::showAsModalDialog(platform::Dictionary& printOption) {
  _prevSelectedProfileName.clear();
  auto dialog = window();
  // Without a window, nothing runs and printOption is untouched.
  if (!dialog) return 0;
  auto manager = PanePlugInMgr::sharedInstance();
  auto& application = platform::ui::Application::shared();
  long code = 0;
  for (;;) {
    _running = true;
    // Only a response of 1, given by okButton through _stop(1), confirms; any other response ends
    // the loop with 0.
    long response = application.runModalForWindow(*dialog);
    _running = false;
    if (response != 1) break;
    // A field still being edited keeps its text only once editing ends;
    // one that will not let go keeps the dialog open.
    if (!dialog->makeFirstResponder(nullptr)) continue;
    auto gathered = manager->gatherPrintOptionValues(platform::Value(), false, false, false);
    const bool haveValues = gathered && !gathered->empty();
    // The caller's options change only once the check passes: a refused
    // confirmation must leave them as they were.
    if (!manager->isPrintOptionConsistencyCheck(haveValues ? *gathered : printOption)) continue;
    // With no gathered values, the dialog still answers 1 and printOption stays as it was.
    if (haveValues) printOption = std::move(*gathered);
    code = 1;
    break;
  }
  // Closing runs windowWillClose, but _running is false by then, so _stop does nothing.
  dialog->close();
  return code;
}

void DetailedSettingsWinController::_stop(long code) {
  auto& application = platform::ui::Application::shared();
  // Stops only while this dialog's run is active and is the application's modal window, so a
  // nested modal such as the version panel is not ended.
  if (_running && _window && application.modalWindow() == _window.get()) application.stopModalWithCode(code);
}

void DetailedSettingsWinController::okButton(platform::ui::View*) { _stop(1); }

void DetailedSettingsWinController::cancelButton(platform::ui::View*) { _stop(0); }

void DetailedSettingsWinController::windowWillClose(platform::ui::Window&) { _stop(0); }

void DetailedSettingsWinController::clickedRevertToDefault(platform::ui::View*) {
  auto manager = PanePlugInMgr::sharedInstance();
  // Only the panes change; the caller's PrintOption gets the defaults only if the dialog is then
  // confirmed.
  manager->restorePrintOptionValues(manager->defaultSettings());
}

void DetailedSettingsWinController::clickedVersionInfo(platform::ui::View*) {
  AboutPanelController::runModal();
}

void DetailedSettingsWinController::reformatPrintOption(platform::Dictionary& printOption) {
  auto manager = PanePlugInMgr::sharedInstance();
  // Without panes there are no enabled states to update, and the manager
  // refuses the call as an internal inconsistency.
  if (!manager->plugInTable().empty()) manager->updateEnabledStates(platform::Value(), true, false, false);
  auto gathered = manager->gatherPrintOptionValues(platform::Value(), false, false, false);
  if (!gathered || gathered->empty()) return;
  // For example, printOption {A:1} with panes {A:0, B:2} gives {A:1, B:2}.
  for (const auto& [key, value] : printOption) (*gathered)[key] = value;
  printOption = std::move(*gathered);
}

}  // namespace ComTavRinKZ2M4_Plugin
