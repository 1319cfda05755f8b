/*
 * Holds a folder in directory_ and a file name in a text field, joins them in path(), and lets OK
 * end the panel only when isChoiceAcceptable agrees. Both buttons go through end(), which ends a
 * sheet, stops the panel's own modal session, or else just orders the panel out. OpenPanel keeps
 * full paths and copies the first one into the base folder and name field.
 */
#include "platform/ui/SavePanel.h"

#include <sys/stat.h>

#include "platform/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

namespace {
// This is false when stat fails, for example when the path does not exist.
bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

SavePanel::SavePanel() : Panel(Rect(0, 0, 440, 200)) {
  nameField_ = std::make_shared<TextField>(Rect(100, 150, 320, 22));
  // The identifier lets typeIntoField(window, "name", text) reach this field.
  nameField_->setIdentifier("name");
  okButton_ = Button::pushButton("OK", Rect(340, 12, 88, 32));
  // Return and Escape act as OK and Cancel.
  okButton_->setKeyEquivalent("\r");
  okButton_->setAction("ok:", [this](View*) { ok(); });
  cancelButton_ = Button::pushButton("Cancel", Rect(246, 12, 88, 32));
  cancelButton_->setKeyEquivalent("\x1b");
  cancelButton_->setAction("cancel:", [this](View*) { cancel(); });
  contentView()->addSubview(nameField_);
  contentView()->addSubview(okButton_);
  contentView()->addSubview(cancelButton_);
}

std::string SavePanel::nameFieldStringValue() const { return nameField_->stringValue(); }

void SavePanel::setNameFieldStringValue(const std::string& name) { nameField_->setStringValue(name); }

std::string SavePanel::path() const {
  std::string name = nameFieldStringValue();
  if (name.empty()) return {};
  if (directory_.empty()) return name;
  // Example: directory "/tmp" and name "a.txt" give "/tmp/a.txt", while directory "/" gives
  // "/a.txt".
  return directory_.back() == '/' ? directory_ + name : directory_ + "/" + name;
}

void SavePanel::chooseFile(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    setNameFieldStringValue(path);
    return;
  }
  // A slash at position 0 keeps "/" as the folder, so "/a.txt" gives folder "/" and name "a.txt".
  // A path with no slash only sets the name and leaves the folder as it was.
  directory_ = slash == 0 ? "/" : path.substr(0, slash);
  setNameFieldStringValue(path.substr(slash + 1));
}

bool SavePanel::hasAllowedType(const std::string& name) const {
  if (allowedFileTypes_.empty()) return true;
  auto dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  // Only the text after the last dot is compared, and it must match exactly: "x.tar.gz" gives
  // "gz".
  std::string ext = name.substr(dot + 1);
  for (const auto& t : allowedFileTypes_)
    if (t == ext) return true;
  return false;
}

bool SavePanel::isChoiceAcceptable() const {
  std::string name = nameFieldStringValue();
  // "." and ".." name the folder or its parent, never a file in it.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         hasAllowedType(name);
}

long SavePanel::runModal() { return Application::shared().runModalForWindow(*this); }

void SavePanel::beginSheetModalForWindow(Window& parent, std::function<void(long)> completion) {
  // The lock fails unless some shared pointer owns the panel.
  auto self = weak_from_this().lock();
  if (!self)
    raise(kInternalInconsistencyException, "a panel shown as a sheet must be held by a shared pointer");
  Application::shared().beginSheet(std::move(self), parent, std::move(completion));
}

void SavePanel::end(long code) {
  Application& app = Application::shared();
  // An attached sheet is checked first, then the panel's own modal session; otherwise the panel is
  // only hidden.
  if (sheetParent())
    app.endSheet(*this, code);
  else if (app.modalWindow() == this)
    app.stopModalWithCode(code);
  else
    orderOut();
}

bool SavePanel::ok() {
  if (!isChoiceAcceptable()) {
    // The panel stays up, so the choice can still be changed.
    Application::shared().beep();
    return false;
  }
  end(kFileHandlingPanelOK);
  return true;
}

void SavePanel::cancel() { end(kFileHandlingPanelCancel); }

void OpenPanel::chooseFiles(std::vector<std::string> paths) {
  if (!allowsMultipleSelection_ && paths.size() > 1) paths.resize(1);
  paths_ = std::move(paths);
  // The call is qualified because OpenPanel's chooseFile override calls back into chooseFiles. An
  // empty list leaves the folder and the name field as they were.
  if (!paths_.empty()) SavePanel::chooseFile(paths_.front());
}

bool OpenPanel::isChoiceAcceptable() const {
  if (paths_.empty()) return false;
  for (const auto& p : paths_) {
    // A path that does not exist counts as a file.
    bool dir = isDirectory(p);
    if (dir && !canChooseDirectories_) return false;
    if (!dir && (!canChooseFiles_ || !hasAllowedType(p))) return false;
  }
  return true;
}

}  // namespace platform::ui
