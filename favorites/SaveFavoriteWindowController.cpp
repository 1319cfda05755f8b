/*
 * Shows a modal dialog that asks for a favorite's name and comment, and then reads back what was
 * typed. The constructor registers outlets and actions, so that loading the layout fills the
 * widget pointers and wires the buttons to save and cancel. awakeFromLayout then localizes the
 * titles and caps how many bytes each field takes. showAsModalDialog loads the layout on first
 * use, fills the fields and runs the application's modal loop. save or cancel ends that loop
 * through _endWithCode, which the _running flag restricts to the loop this controller started.
 */
#include "favorites/SaveFavoriteWindowController.h"

#include "favorites/FavoriteItem.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutResources.h"
#include "util/BundleFunctions.h"
#include "util/ControlFunctions.h"
#include "util/FormatterFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

constexpr const char* kLayoutName = "SaveFavorite";
// ShowSaveFavoriteModalDialog compares the result with kModalResponseOK, so kSave must stay equal
// to it.
constexpr long kSave = platform::ui::kModalResponseOK;
constexpr long kCancel = platform::ui::kModalResponseCancel;

}  // namespace

std::shared_ptr<SaveFavoriteWindowController> SaveFavoriteWindowController::sharedInstance() {
  // A function-local static is built once, even with concurrent first calls, and is kept until the
  // process exits.
  static const std::shared_ptr<SaveFavoriteWindowController> shared =
      std::make_shared<SaveFavoriteWindowController>();
  return shared;
}

SaveFavoriteWindowController::SaveFavoriteWindowController() {
  // Each name must match an outlet in the layout, or that pointer stays null; every use below
  // checks it.
  addOutlet("window", _window);
  addOutlet("_nameLabel", _nameLabel);
  addOutlet("_nameField", _nameField);
  addOutlet("_commentLabel", _commentLabel);
  addOutlet("_commentField", _commentField);
  addOutlet("_saveButton", _saveButton);
  addOutlet("_cancelButton", _cancelButton);
  addAction("save:", [this](platform::ui::View* sender) { save(sender); });
  addAction("cancel:", [this](platform::ui::View* sender) { cancel(sender); });
}

SaveFavoriteWindowController::~SaveFavoriteWindowController() = default;

bool SaveFavoriteWindowController::_loadWindow() {
  // Taken at the first use that finds the plug-in's bundle with the layout.
  if (_window) return true;
  // If loading fails, _window stays null, so the next call tries the load again.
  if (!BSLoadLayout(kLayoutName, *this)) return false;
  return _window != nullptr;
}

void SaveFavoriteWindowController::awakeFromLayout() {
  if (_window) _window->setTitle(BSLocalizedStringOrKey("Save Favorite"));
  setTitleString(_nameLabel.get(), BSLocalizedStringOrKey("Favorite name"));
  setTitleString(_commentLabel.get(), BSLocalizedStringOrKey("Comment"));
  if (_saveButton) {
    _saveButton->setTitle(BSLocalizedStringOrKey("Save"));
    // Return presses Save and Escape presses Cancel.
    _saveButton->setKeyEquivalent("\r");
  }
  if (_cancelButton) {
    _cancelButton->setTitle(BSLocalizedStringOrKey("Cancel"));
    _cancelButton->setKeyEquivalent("\x1b");
  }
  const std::string placeholder = BSLocalizedStringOrKey("Placeholder Max chars");
  // Both fields share one placeholder text; the limits come from FavoriteItem.
  attachMaxBytesFormatter(_nameField.get(), FavoriteItem::maxNameLength(), placeholder);
  attachMaxBytesFormatter(_commentField.get(), FavoriteItem::maxCommentLength(), placeholder);
}

long SaveFavoriteWindowController::showAsModalDialog(const std::optional<std::string>& name,
                                                     const std::optional<std::string>& comment) {
  // Abort is not OK, so ShowSaveFavoriteModalDialog answers false.
  if (!_loadWindow()) return platform::ui::kModalResponseAbort;
  // The default favorite stands for the driver's defaults and has no file:
  // saving starts a new favorite rather than offering its name.
  const bool isDefault = FavoriteItem::isEqualToDefaultFavoriteName(name);
  // If the name is nullopt, the field gets "". If the name is the default favorite's, both fields
  // get "", whatever the comment is.
  for (const auto& [field, text] :
       {std::pair{_nameField.get(), isDefault ? std::string() : name.value_or("")},
        std::pair{_commentField.get(), isDefault ? std::string() : comment.value_or("")}}) {
    if (!field) continue;
    // Text left in the field editor by an earlier run must not come back.
    field->abortEditing();
    field->setStringValue(text);
  }
  if (_nameField) _window->setInitialFirstResponder(_nameField.get());
  _window->center();
  _running = true;
  // This call blocks until stopModalWithCode ends the loop, and _running is true only during it.
  const long code = platform::ui::Application::shared().runModalForWindow(*_window);
  _running = false;
  // The window is only hidden, so name() and comment() still read the fields.
  _window->orderOut();
  return code;
}

std::string SaveFavoriteWindowController::name() const {
  return _nameField ? _nameField->stringValue() : std::string();
}

std::string SaveFavoriteWindowController::comment() const {
  return _commentField ? _commentField->stringValue() : std::string();
}

void SaveFavoriteWindowController::save(platform::ui::View*) {
  if (!_window) return;
  // Leaving the field takes over what is being typed.
  if (!_window->makeFirstResponder(nullptr)) _window->endEditingFor(nullptr);
  // The name is checked first, and a refused name returns before the comment is checked. The loop
  // keeps running so the user can edit the field and press Save again.
  if (auto message = FavoriteItem::checkName(name())) {
    _refuse(*message, _nameField.get());
    return;
  }
  if (auto message = FavoriteItem::checkComment(comment())) {
    _refuse(*message, _commentField.get());
    return;
  }
  _endWithCode(kSave);
}

void SaveFavoriteWindowController::cancel(platform::ui::View*) {
  if (_window && !_window->makeFirstResponder(nullptr)) _window->endEditingFor(nullptr);
  _endWithCode(kCancel);
}

void SaveFavoriteWindowController::_refuse(const std::string& message, platform::ui::TextField* field) {
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText(message);
  alert->addButtonWithTitle(BSLocalizedStringOrKey("OK"));
  alert->beginSheetModalForWindow(*_window, [this, field](long) {
    if (field && _window) _window->makeFirstResponder(field);
  });
}

void SaveFavoriteWindowController::_endWithCode(long code) {
  auto& application = platform::ui::Application::shared();
  // An action that arrives outside this controller's own modal loop, or while another window is
  // modal, stops nothing.
  if (_running && application.modalWindow() == _window.get()) application.stopModalWithCode(code);
}

bool ShowSaveFavoriteModalDialog(std::optional<std::string>& name, std::optional<std::string>& comment) {
  auto controller = SaveFavoriteWindowController::sharedInstance();
  // Cancel and abort both leave the caller's name and comment unchanged.
  if (controller->showAsModalDialog(name, comment) != platform::ui::kModalResponseOK) return false;
  name = controller->name();
  comment = controller->comment();
  return true;
}

}  // namespace ComTavRinKZ2M4_Plugin
