/*
 * Runs the job-name dialog, either as an application-modal window or as a sheet. The shared
 * controller loads its layout on first use, and awakeFromLayout titles the controls and gives each
 * radio row the mode it stands for. restoreValues puts a mode and a name into the controls. Both
 * ways of showing back up the controls first, and _sheetDidEnd hides the window afterwards; on OK
 * it calls the parent's did-end action when one was given. sheetOk checks the name's length and
 * sheetCancel puts the backup back; both end the run through _endWithCode.
 */
#include "entry/JobNameWinController.h"

#include <utility>

#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/TextEncoding.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cell.h"
#include "platform/ui/LayoutResources.h"
#include "util/BundleFunctions.h"
#include "util/ControlFunctions.h"
#include "util/FormatterFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

constexpr const char* kLayoutName = "JobName";
constexpr long kOK = platform::ui::kModalResponseOK;
constexpr long kCancel = platform::ui::kModalResponseCancel;

}  // namespace

std::shared_ptr<JobNameWinController> JobNameWinController::sharedInstance() {
  // Never freed; it lives until the process ends.
  static const std::shared_ptr<JobNameWinController> shared = std::make_shared<JobNameWinController>();
  return shared;
}

JobNameWinController::JobNameWinController() {
  addOutlet("window", _window);
  addOutlet("_okButton", _okButton);
  addOutlet("_cancelButton", _cancelButton);
  addOutlet("_JobNameCaption", _JobNameCaption);
  addOutlet("_JobNameEdit", _JobNameEdit);
  addOutlet("_SpecificJobNameRadio", _SpecificJobNameRadio);
  addAction("selectRatio:", [this](platform::ui::View* sender) { selectRatio(sender); });
  addAction("sheetOk:", [this](platform::ui::View* sender) { sheetOk(sender); });
  addAction("sheetCancel:", [this](platform::ui::View* sender) { sheetCancel(sender); });
}

JobNameWinController::~JobNameWinController() = default;

bool JobNameWinController::_loadWindow() {
  // The controller may be made before any panel has named the plug-in's
  // bundle, or while the bundle named lacks the layout: it is taken at the
  // first use that finds it.
  if (_window) return true;
  // A failed load leaves _window null, so the next call tries again.
  if (!BSLoadLayout(kLayoutName, *this)) return false;
  return _window != nullptr;
}

void JobNameWinController::awakeFromLayout() {
  if (_SpecificJobNameRadio) {
    // Row 0 stands for kJobNameAuto and row 1 for kJobNameInput; restoreValues matches the mode
    // against these represented objects, and specificJobName reads them back.
    const char* const modes[] = {kJobNameAuto, kJobNameInput};
    for (int row = 0; row < 2; ++row) {
      if (platform::ui::Cell* cell = _SpecificJobNameRadio->cellAtRow(row, 0)) {
        cell->setTitle(BSLocalizedStringOrKey(modes[row]));
        cell->setRepresentedObject(platform::Value(modes[row]));
      }
    }
  }
  setTitleString(_JobNameCaption.get(), BSLocalizedStringOrKey("Job name"));
  if (_okButton) {
    _okButton->setTitle(BSLocalizedStringOrKey("OK"));
    // Return confirms and Escape cancels.
    _okButton->setKeyEquivalent("\r");
  }
  if (_cancelButton) {
    _cancelButton->setTitle(BSLocalizedStringOrKey("Cancel"));
    _cancelButton->setKeyEquivalent("\x1b");
  }
  attachMaxLengthFormatterWithEscape(_JobNameEdit.get(), kJobNameMaxLength,
                                     BSLocalizedStringOrKey("Placeholder Max chars"));
  if (_window) _window->setTitle(BSLocalizedStringOrKey("Job name setting"));
  // The controls start in the Auto mode with an empty name.
  restoreValues(std::string(kJobNameAuto), std::string());
}

void JobNameWinController::restoreValues(const std::optional<std::string>& specificJobName,
                                         const std::optional<std::string>& escapedJobName) {
  if (!_loadWindow()) return;
  // With no mode given, or a mode that no row represents, the selection stays as it was.
  if (_SpecificJobNameRadio && specificJobName) {
    for (int row = 0; row < _SpecificJobNameRadio->numberOfRows(); ++row) {
      platform::ui::Cell* cell = _SpecificJobNameRadio->cellAtRow(row, 0);
      if (cell && cell->representedObject() == platform::Value(*specificJobName)) {
        _SpecificJobNameRadio->selectCellAtRow(row, 0);
        break;
      }
    }
  }
  if (_JobNameEdit) {
    // A name left in the field editor by an earlier run must not come back.
    _JobNameEdit->abortEditing();
    _JobNameEdit->setObjectValue(platform::Value(escapedJobName.value_or("")));
  }
  // Enables or disables the name controls to suit the selected mode.
  selectRatio(_SpecificJobNameRadio.get());
}

long JobNameWinController::showAsModalDialog() {
  _didEndSelector.clear();
  // Answers abort without a window, and the controls are not backed up.
  if (!_loadWindow()) return platform::ui::kModalResponseAbort;
  _backUp();
  _window->center();
  _running = true;
  const long code = platform::ui::Application::shared().runModalForWindow(*_window);
  _running = false;
  // No context is passed, so after a modal run the window is only hidden and no did-end action
  // fires.
  _sheetDidEnd(_window.get(), code, nullptr);
  return code;
}

void JobNameWinController::showSheet(platform::ui::ActionTarget* parent, platform::ui::Window& parentWindow,
                                     std::string didEndSelector) {
  if (!_loadWindow()) return;
  _backUp();
  _didEndSelector = std::move(didEndSelector);
  // The sheet's end comes back through _sheetDidEnd, with the parent as context for the did-end
  // action.
  platform::ui::Application::shared().beginSheet(
      _window, parentWindow, [this, parent](long code) { _sheetDidEnd(_window.get(), code, parent); });
}

void JobNameWinController::_backUp() {
  jobNameBackup = _JobNameEdit ? std::optional<std::string>(_JobNameEdit->stringValue()) : std::nullopt;
  platform::ui::Cell* selected = _SpecificJobNameRadio ? _SpecificJobNameRadio->selectedCell() : nullptr;
  // Tag 0 is kept when no cell is selected.
  tagBackup = selected ? selected->tag() : 0;
}

void JobNameWinController::selectRatio(platform::ui::View*) {
  // Any row after the first is the input mode, which enables the caption and the field.
  const bool input = _SpecificJobNameRadio && _SpecificJobNameRadio->selectedRow() > 0;
  std::vector<std::shared_ptr<platform::ui::View>> controls;
  if (_JobNameCaption) controls.push_back(_JobNameCaption);
  if (_JobNameEdit) controls.push_back(_JobNameEdit);
  setEnabledConrtols(input, controls);
}

void JobNameWinController::sheetOk(platform::ui::View*) {
  if (!_window) return;
  // Leaving the field takes over what is being typed.
  if (!_window->makeFirstResponder(nullptr)) _window->endEditingFor(nullptr);
  platform::ui::Cell* selected = _SpecificJobNameRadio ? _SpecificJobNameRadio->selectedCell() : nullptr;
  // With no selected cell, or a selected cell whose tag is 0, the dialog confirms without checking
  // the name.
  if (!selected || selected->tag() == 0) {
    _endWithCode(kOK);
    return;
  }
  // Counted in characters, as the field's formatter counts them.
  const std::size_t length = platform::utf8CharacterCount(jobName());
  // An empty name, or one with more than kJobNameMaxLength characters, shows the alert and leaves
  // the dialog open.
  if (length >= 1 && length <= kJobNameMaxLength) {
    _endWithCode(kOK);
    return;
  }
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText("");
  alert->setInformativeText(platform::format(BSLocalizedStringOrKey("1 to 255 byte alart")));
  alert->addButtonWithTitle(BSLocalizedStringOrKey("OK"));
  alert->beginSheetModalForWindow(*_window, {});
}

void JobNameWinController::sheetCancel(platform::ui::View*) {
  if (_JobNameEdit) {
    _JobNameEdit->abortEditing();
    if (jobNameBackup) _JobNameEdit->setStringValue(*jobNameBackup);
  }
  if (_SpecificJobNameRadio) {
    // Reselects by the backed-up tag, then records the tag that is actually selected now.
    _SpecificJobNameRadio->selectCellWithTag(tagBackup);
    if (platform::ui::Cell* selected = _SpecificJobNameRadio->selectedCell()) tagBackup = selected->tag();
  }
  selectRatio(_SpecificJobNameRadio.get());
  _endWithCode(kCancel);
}

void JobNameWinController::_endWithCode(long code) {
  if (!_window) return;
  auto& application = platform::ui::Application::shared();
  // A sheet is ended through its parent, and a modal window through the application, but only
  // while its own run is the innermost one.
  if (_window->sheetParent())
    application.endSheet(*_window, code);
  else if (_running && application.modalWindow() == _window.get())
    application.stopModalWithCode(code);
}

void JobNameWinController::_sheetDidEnd(platform::ui::Window* window, long returnCode,
                                        platform::ui::ActionTarget* contextInfo) {
  if (window) window->orderOut();
  // The action fires only on OK, with a selector set and a parent given.
  if (returnCode != kOK || _didEndSelector.empty() || !contextInfo) return;
  if (auto didEnd = contextInfo->actionForSelector(_didEndSelector)) didEnd(nullptr);
}

std::string JobNameWinController::specificJobName() const {
  platform::ui::Cell* selected = _SpecificJobNameRadio ? _SpecificJobNameRadio->selectedCell() : nullptr;
  // With nothing selected, the mode is Auto; the same holds for a cell whose represented object is
  // not a string.
  if (!selected) return kJobNameAuto;
  const std::string* mode = selected->representedObject().stringIf();
  return mode ? *mode : std::string(kJobNameAuto);
}

std::string JobNameWinController::escapedJobName() const {
  // The field's object value as text, while jobName() gives its string value.
  return _JobNameEdit ? _JobNameEdit->objectValue().toText() : std::string();
}

std::string JobNameWinController::jobName() const {
  return _JobNameEdit ? _JobNameEdit->stringValue() : std::string();
}

bool ShowJobNameModalDialog(std::string* specificJobName, std::string* escapedJobName, std::string* jobName) {
  auto controller = JobNameWinController::sharedInstance();
  auto given = [](const std::string* value) {
    return value ? std::optional<std::string>(*value) : std::nullopt;
  };
  // The field is filled from *jobName, so the escapedJobName argument serves only as an output.
  controller->restoreValues(given(specificJobName), given(jobName));
  // Outputs are written only on OK; otherwise they keep their values.
  if (controller->showAsModalDialog() != platform::ui::kModalResponseOK) return false;
  if (specificJobName) *specificJobName = controller->specificJobName();
  if (escapedJobName) *escapedJobName = controller->escapedJobName();
  if (jobName) *jobName = controller->jobName();
  return true;
}

}  // namespace ComTavRinKZ2M4_Plugin
