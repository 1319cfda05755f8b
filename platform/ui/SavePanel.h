#pragma once
// The file panels: a save panel asks for a file name in a folder, an open
// panel for existing files. They run modally or as sheets like any window;
// whoever answers the interaction hook chooses the file (chooseFile) and
// presses "OK" or "Cancel". They answer kFileHandlingPanelOK or
// kFileHandlingPanelCancel.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Panel.h"

namespace platform::ui {

class Button;
class TextField;

enum : long { kFileHandlingPanelCancel = 0, kFileHandlingPanelOK = 1 };

class SavePanel : public Panel {
 public:
  SavePanel();
  std::string className() const override { return "SavePanel"; }

  const std::string& directory() const { return directory_; }
  void setDirectory(std::string directory) { directory_ = std::move(directory); }
  // The file name typed into the panel's name field.
  std::string nameFieldStringValue() const;
  void setNameFieldStringValue(const std::string& name);
  // File name extensions (without the dot) that may be chosen; empty: any.
  const std::vector<std::string>& allowedFileTypes() const { return allowedFileTypes_; }
  void setAllowedFileTypes(std::vector<std::string> types) { allowedFileTypes_ = std::move(types); }
  const std::string& message() const { return message_; }
  void setMessage(std::string message) { message_ = std::move(message); }

  // The chosen file: the folder and the name ("" while there is no name).
  virtual std::string path() const;
  // What a user does: picks a file by its full path (folder and name).
  virtual void chooseFile(const std::string& path);

  // Runs the panel modally; answers the code of the button pressed.
  long runModal();
  // Shows the panel as a sheet (the panel must be held by a shared pointer).
  void beginSheetModalForWindow(Window& parent, std::function<void(long)> completion);
  // The two buttons: end the panel's modal session or sheet with OK or Cancel.
  // OK is refused (false) while no acceptable file is chosen.
  bool ok();
  void cancel();
  Button& okButton() const { return *okButton_; }
  Button& cancelButton() const { return *cancelButton_; }

 protected:
  // Whether the choice may be confirmed.
  virtual bool isChoiceAcceptable() const;
  bool hasAllowedType(const std::string& name) const;

 private:
  void end(long code);

  std::string directory_;
  std::vector<std::string> allowedFileTypes_;
  std::string message_;
  std::shared_ptr<TextField> nameField_;
  std::shared_ptr<Button> okButton_;
  std::shared_ptr<Button> cancelButton_;
};

class OpenPanel : public SavePanel {
 public:
  OpenPanel() = default;
  std::string className() const override { return "OpenPanel"; }

  bool canChooseFiles() const { return canChooseFiles_; }
  void setCanChooseFiles(bool can) { canChooseFiles_ = can; }
  bool canChooseDirectories() const { return canChooseDirectories_; }
  void setCanChooseDirectories(bool can) { canChooseDirectories_ = can; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

  // The chosen files (the first one is path()).
  const std::vector<std::string>& paths() const { return paths_; }
  std::string path() const override { return paths_.empty() ? std::string() : paths_.front(); }
  void chooseFile(const std::string& path) override { chooseFiles({path}); }
  // More than one only when multiple selection is allowed (the rest are dropped).
  void chooseFiles(std::vector<std::string> paths);

 protected:
  bool isChoiceAcceptable() const override;

 private:
  bool canChooseFiles_ = true;
  bool canChooseDirectories_ = false;
  bool allowsMultipleSelection_ = false;
  std::vector<std::string> paths_;
};

}  // namespace platform::ui
