#pragma once
// The detailed-settings dialog shows every pane at once, as tabs or as a
// tree beside the panes, and lets the user change any option before
// confirming. Its reformat step runs before every save: options that the
// PrintOption lacks get the panes' current values, and the PrintOption's own
// values win.

#include <memory>
#include <string>

#include "entry/DataSource.h"
#include "platform/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutOwner.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TabView.h"
#include "platform/ui/Window.h"

namespace ComTavRinKZ2M4_Plugin {

class DetailedSettingsWinController : public platform::ui::LayoutOwner, public platform::ui::WindowDelegate {
 public:
  // View-style pop-up tags.
  enum : long { kStyleTabs = 1, kStyleTree = 2 };
  // Width of the tree's strip on the left of the dialog.
  static constexpr double kTreeWidth = 200;

  DetailedSettingsWinController();
  ~DetailedSettingsWinController() override;
  DetailedSettingsWinController(const DetailedSettingsWinController&) = delete;
  DetailedSettingsWinController& operator=(const DetailedSettingsWinController&) = delete;

  // The one controller; it lives while a panel holds it.
  static std::shared_ptr<DetailedSettingsWinController> sharedInstance();

  // Runs the dialog over the panes. 1 when confirmed: printOption then holds
  // the panes' values, which passed the consistency check. 0 otherwise, and
  // printOption is as it was.
  long showAsModalDialog(platform::Dictionary& printOption);
  void reformatPrintOption(platform::Dictionary& printOption);

  void okButton(platform::ui::View* sender);
  void cancelButton(platform::ui::View* sender);
  void clickedRevertToDefault(platform::ui::View* sender);
  void clickedVersionInfo(platform::ui::View* sender);
  void setupViewStylePopupButton(platform::ui::View* sender);

  // The window, built on first use; none when its layout is missing.
  std::shared_ptr<platform::ui::Window> window();
  const std::shared_ptr<platform::ui::TabView>& tabView() const { return _tabView; }
  const std::shared_ptr<platform::ui::OutlineView>& outlineView() const { return _outlineview; }
  const std::shared_ptr<platform::ui::PopUpButton>& viewStylePopUp() const { return _viewStyle; }

  void awakeFromLayout() override;
  void windowWillClose(platform::ui::Window& window) override;

 private:
  void _loadPaneViews();
  void _loadWindow();
  void _buildTabs();
  void _applyViewStyle(long style);
  void _reloadTree();
  // Ends the modal run with the code, when the dialog's run is the innermost one.
  void _stop(long code);

  std::shared_ptr<platform::ui::Window> _window;
  std::shared_ptr<platform::ui::Button> _cancelButton;
  std::shared_ptr<platform::ui::Button> _downloadButton;
  std::shared_ptr<platform::ui::Button> _versionInfoButton;
  std::shared_ptr<platform::ui::Button> _okButton;
  std::shared_ptr<platform::ui::Button> _revertToDefaultButton;
  std::string _prevSelectedProfileName;
  std::shared_ptr<platform::ui::TabView> _tabView;
  std::shared_ptr<platform::ui::OutlineView> _outlineview;
  std::shared_ptr<platform::ui::PopUpButton> _viewStyle;
  DataSource _dataSource;
  bool _windowLoaded = false;
  bool _running = false;
};

}  // namespace ComTavRinKZ2M4_Plugin
