#pragma once
// The print dialog's window: the panel's view above the standard controls a
// print dialog shows beside every panel (number of copies, collation,
// two-sided printing with its binding edge). The controls show the job's
// print settings when the window opens and write them back whenever they
// change, by the user or by a panel that reaches into the dialog.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/print/PrintSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace kzhost {

// Where the dialog keeps the number of copies.
inline constexpr const char* kPMCopiesKey = "com.apple.print.PrintSettings.PMCopies";

class PrintDialogWindow {
 public:
  // Which standard controls the plug-in asks the dialog to hide.
  struct Hidden {
    bool copies = false;
    bool collate = false;
    bool duplex = false;
  };

  PrintDialogWindow(std::shared_ptr<platform::print::PrintSettings> settings, Hidden hidden);
  PrintDialogWindow(const PrintDialogWindow&) = delete;
  PrintDialogWindow& operator=(const PrintDialogWindow&) = delete;

  // Puts the panel's view into the window, above the standard controls.
  void showPanelView(const std::shared_ptr<platform::ui::View>& view);

  // What a user does. Each answers false when the control is hidden or does
  // not take the input.
  bool typeCopies(const std::string& copies);
  bool setCollate(bool collate);
  // "None", "DuplexNoTumble", "DuplexTumble" or "SimplexTumble".
  bool chooseDuplex(const std::string& duplexName);
  // The duplex mode of a name; none for a name the dialog does not offer.
  static std::optional<std::int32_t> duplexMode(const std::string& duplexName);

  platform::ui::Window& window() { return *window_; }
  platform::ui::TextField& copiesField() { return *copies_; }
  platform::ui::Button& collateBox() { return *collate_; }
  platform::ui::Button& twoSidedBox() { return *twoSided_; }

 private:
  void copiesChanged();
  void collatedSelected();
  void twoSidedSelected();
  void bindingSelected();
  std::int32_t bindingMode() const;

  std::shared_ptr<platform::print::PrintSettings> settings_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::TextField> copies_;
  std::shared_ptr<platform::ui::Button> collate_;
  std::shared_ptr<platform::ui::Button> twoSided_;
  std::shared_ptr<platform::ui::PopUpButton> binding_;
};

}  // namespace kzhost
