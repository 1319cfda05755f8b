#pragma once
// The detailed-settings dialog shows every pane at once. Its reformat step
// runs before every save: options that the PrintOption lacks get the panes'
// current values, and the PrintOption's own values win.

#include <memory>

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

class DetailedSettingsWinController {
 public:
  // The one controller; it lives while a panel holds it.
  static std::shared_ptr<DetailedSettingsWinController> sharedInstance();

  void reformatPrintOption(platform::Dictionary& printOption);

 private:
  void _loadPaneViews();
};

}  // namespace ComTavRinKZ2M4_Plugin
