#pragma once
// The save dialog of a new favorite: its name (at most 27 bytes) and comment
// (at most 255 bytes). Saving under the name of an existing favorite replaces
// that favorite, so the dialog checks only the rules of names and comments.
// One controller serves the process: the panel's save button, pane plug-ins
// and host applications (through ShowSaveFavoriteModalDialog).

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/LayoutOwner.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ComTavRinKZ2M4_Plugin {

class SaveFavoriteWindowController : public platform::ui::LayoutOwner {
 public:
  // The one controller, made on first use and kept for the process.
  static std::shared_ptr<SaveFavoriteWindowController> sharedInstance();

  SaveFavoriteWindowController();
  ~SaveFavoriteWindowController() override;
  SaveFavoriteWindowController(const SaveFavoriteWindowController&) = delete;
  SaveFavoriteWindowController& operator=(const SaveFavoriteWindowController&) = delete;

  // 1 for Save, 0 for Cancel; afterwards name() and comment() give the
  // fields' texts. The default favorite's name opens with both fields empty.
  long showAsModalDialog(const std::optional<std::string>& name, const std::optional<std::string>& comment);
  std::string name() const;
  std::string comment() const;

  // The actions of the layout.
  void save(platform::ui::View* sender);
  void cancel(platform::ui::View* sender);

  const std::shared_ptr<platform::ui::Window>& window() const { return _window; }
  const std::shared_ptr<platform::ui::TextField>& nameField() const { return _nameField; }
  const std::shared_ptr<platform::ui::TextField>& commentField() const { return _commentField; }
  const std::shared_ptr<platform::ui::Button>& saveButton() const { return _saveButton; }
  const std::shared_ptr<platform::ui::Button>& cancelButton() const { return _cancelButton; }

 private:
  bool _loadWindow();
  void awakeFromLayout() override;
  // The message as a sheet; the focus goes back into the field once it ends.
  void _refuse(const std::string& message, platform::ui::TextField* field);
  void _endWithCode(long code);

  std::shared_ptr<platform::ui::Window> _window;
  std::shared_ptr<platform::ui::TextField> _nameLabel;
  std::shared_ptr<platform::ui::TextField> _nameField;
  std::shared_ptr<platform::ui::TextField> _commentLabel;
  std::shared_ptr<platform::ui::TextField> _commentField;
  std::shared_ptr<platform::ui::Button> _saveButton;
  std::shared_ptr<platform::ui::Button> _cancelButton;
  bool _running = false;
};

// For pane plug-ins and host applications. On Save replaces both with the
// dialog's texts and answers true; else false, untouched.
bool ShowSaveFavoriteModalDialog(std::optional<std::string>& name, std::optional<std::string>& comment);

}  // namespace ComTavRinKZ2M4_Plugin
