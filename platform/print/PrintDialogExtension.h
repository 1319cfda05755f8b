#pragma once
// The print dialog's extension interface: the object a print dialog creates
// from a plug-in bundle's principal class, and the panels it asks it for. A
// host (the print dialog) talks to a plug-in only through these calls; every
// call returns normally, whatever failed inside the plug-in.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bundle.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/print/PrintDialogCallback.h"

namespace platform::ui {
class View;
}

namespace platform::print {

// The panel type of the print dialog (the page-setup dialog has another one).
inline constexpr const char* kPrintDialogPanelType = "BDB091F4-E57F-11D3-B5CC-0050E4603277";

// Error details of save and restore; the print dialog passes a place for them.
struct PanelError {
  std::string domain;
  int code = 0;
  std::string description;
};

class PrintDialogPanel {
 public:
  virtual ~PrintDialogPanel() = default;

  virtual std::string panelName() = 0;
  virtual std::string panelKind() = 0;
  // The panel's view; none when it could not be made.
  virtual std::shared_ptr<platform::ui::View> panelView() = 0;
  virtual void willShow() = 0;
  virtual bool shouldHide() = 0;
  virtual bool saveValuesAndReturnError(PanelError* error) = 0;
  virtual bool restoreValuesAndReturnError(PanelError* error) = 0;
  // The PPD main keywords the panel handles itself; none when it names none.
  virtual std::optional<Array> supportedPPDOptionKeys() = 0;
  // A PPD choice was changed elsewhere in the dialog.
  virtual void PPDOptionKeyValueDidChange(const std::string& mainKeyword, const std::string& choice) = 0;
  // Title → value text of what the panel would print.
  virtual std::optional<Dictionary> summaryInfo() = 0;
};

class PrintDialogPlugIn : public platform::Object {
 public:
  virtual bool initWithBundle(std::shared_ptr<platform::Bundle> bundle) = 0;
  // Panels of the type for one dialog; none (not an empty list) for a type
  // the plug-in does not serve.
  virtual std::optional<std::vector<std::shared_ptr<PrintDialogPanel>>> PDEPanelsForType(
      const std::string& panelType, std::shared_ptr<PrintDialogCallback> hostInfo) = 0;
};

}  // namespace platform::print
