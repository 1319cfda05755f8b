/*
 * Connects the print dialog's panel to the pane plug-in manager. It loads the "PDE_UI_ByCocoa"
 * layout and binds the finishing controls from the UI description file. It keeps _printOption and
 * _defaultPrintOption in step with the panes, and reads or writes the dialog's own copies,
 * collation and two-sided controls by searching its view tree. Saving gathers the pane values into
 * _printOption and writes them through the CustomEntryCodec. Restoring reads them back and pushes
 * them into the panes. _buildUi must have run, and the view must exist, before gathering from or
 * restoring to the panes does anything; until then both return noErr untouched. Settings
 * notifications are observed only while the panel is shown, and they are turned off around the
 * detailed-settings dialog.
 */
#include "entry/KvmoPDEByCocoa.h"

#include <algorithm>

#include "entry/DetailedSettingsWinController.h"
#include "entry/JobNameWinController.h"
#include "entry/PdeAutomaticPaperTraySelection.h"
#include "entry/PrintServerHostName.h"
#include "favorites/AppPreference.h"
#include "options/IOTOptionUpdater.h"
#include "options/PpdDataAttributeReader.h"
#include "options/PrintOptionConverter.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/print/PrintSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutResources.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "rvsl/RVSLUI.h"
#include "util/BundleFunctions.h"
#include "util/ControlFunctions.h"
#include "util/OSVersion.h"
#include "util/StringFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace ps = platform::print;
using platform::Dictionary;
using platform::Value;

namespace {

// Notification names that make keyChangeNotification regather the panes, and the keys whose
// control defaults _takeMainControlDefaults records. Unlike kFinishingKeys, this list includes
// AutoTraySettingToBypass, which is bound only when the description file has it.
const char* const kObservedKeys[] = {"PagePrintOnCenter", "StapleMode", "Punch_PunchHoles",       "Fold",
                                     "OutputTray",        "OffsetMode", "AutoTraySettingToBypass"};

// The finishing controls bound after the bypass setting, in their order.
const char* const kFinishingKeys[] = {"PagePrintOnCenter", "StapleMode", "Punch_PunchHoles", "Fold",
                                      "OutputTray",        "OffsetMode"};

// The frames at which the print dialog's versions place their copies field.
const platform::ui::Rect kCopiesFieldFrames[] = {
    {95, 4, 70, 22}, {95, 4, 50, 22}, {101, 4, 60, 22}, {92, 4, 60, 22}};

// Absent and none values give nullopt, booleans become the "True"/"False" strings the pane manager
// uses, and anything else goes through toText. For example, Value(true) gives "True".
std::optional<std::string> textOf(const Value* value) {
  if (!value || value->isNone()) return std::nullopt;
  if (value->isBool()) return std::string(value->asBool() ? "True" : "False");
  return value->toText();
}

// The dialog's exception boundary: an exception in the step is logged and
// answers false.
template <class Step>
bool guarded(const char* operation, Step step) {
  try {
    step();
    return true;
  } catch (...) {
    // catch (...) has no bound object, so the name and reason for the log are taken from the
    // exception currently being handled.
    auto caught = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## exception caught in %s %@: %@", operation, caught.name, caught.reason));
    // A false result lets a caller tell a step that threw apart from one that ran and set its own
    // status.
    return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation and destruction

KvmoPDEByCocoa::KvmoPDEByCocoa(std::shared_ptr<ps::PrintDialogCallback> callback,
                               std::shared_ptr<platform::Bundle> bundle) {
  // With no callback the member stays empty. _takeHostName, _printSettings and the
  // constraint-handling choice all check for that case.
  if (callback) _pdePluginCallbackObject = std::move(callback);
  // Without a bundle, _loadView never loads the layout and supportedPPDOptionKeys answers nullopt.
  if (bundle) {
    _plugInBundle = bundle;
    SetNSBundleForPrincipalBundle(bundle);
    SetNSBundleForLocalizedString(bundle);
  }
  // Each outlet is registered under the name the layout uses, so loading the layout fills these
  // members. Any outlet the layout lacks stays null, and later code checks each one before use.
  addOutlet("_deleteFavoriteButton", _deleteFavoriteButton);
  addOutlet("_Favorite", _Favorite);
  addOutlet("_jobName", _jobName);
  addOutlet("_jobNameButton", _jobNameButton);
  addOutlet("_revertToDefaultSettingsButton", _revertToDefaultSettingsButton);
  addOutlet("_saveFavoriteButton", _saveFavoriteButton);
  addOutlet("_showDetailedSettingsButton", _showDetailedSettingsButton);
  addOutlet("_titleFavorite", _titleFavorite);
  addOutlet("_View", _View);
  addOutlet("win", win);
  addOutlet("_rvsl_AutoTraySettingToBypass", _rvsl_AutoTraySettingToBypass);
  addOutlet("_rvsl_PagePrintOnCenter", _rvsl_PagePrintOnCenter);
  addOutlet("_rvsl_StapleMode", _rvsl_StapleMode);
  addOutlet("_rvsl_Punch_PunchHoles", _rvsl_Punch_PunchHoles);
  addOutlet("_rvsl_Fold", _rvsl_Fold);
  addOutlet("_rvsl_OutputTray", _rvsl_OutputTray);
  addOutlet("_rvsl_OffsetMode", _rvsl_OffsetMode);
  addOutlet("_automaticPaperTraySelectionButton", _automaticPaperTraySelectionButton);
  addOutlet("_bypassPaperTraySelectionButton", _bypassPaperTraySelectionButton);
  // Actions are keyed by selector strings ending in a colon. A layout control that names one calls
  // the member function bound here.
  addAction("clickedShowDetailedSettingsButton:",
            [this](platform::ui::View* sender) { clickedShowDetailedSettingsButton(sender); });
  addAction("clickedRevertToDefaultSettings:",
            [this](platform::ui::View* sender) { clickedRevertToDefaultSettings(sender); });
  addAction("clickedJobNameButton:", [this](platform::ui::View* sender) { clickedJobNameButton(sender); });
  addAction("clickedSelectPaperTraySelectionButton:",
            [this](platform::ui::View* sender) { clickedSelectPaperTraySelectionButton(sender); });
  addAction("_selectPrintOption:", [this](platform::ui::View* sender) { _selectPrintOption(sender); });
  addAction("selectFavorite:", [this](platform::ui::View* sender) { selectFavorite(sender); });
  addAction("clickedSaveFavoriteButton:",
            [this](platform::ui::View* sender) { clickedSaveFavoriteButton(sender); });
  addAction("clickedDeleteFavoriteButton:",
            [this](platform::ui::View* sender) { clickedDeleteFavoriteButton(sender); });
  addAction("clickedBrowseFavoriteButton:",
            [this](platform::ui::View* sender) { clickedBrowseFavoriteButton(sender); });
  // Closing a tray-selection window calls back here.
  addAction(kTrayWindowDidEndSelector, [this](platform::ui::View*) { automaticPapaerTraySelectionDidEnd(); });
  // Both flags stay false until willShow sets _isMyPluginPDE and _buildUi sets _isIntializedUi.
  _isMyPluginPDE = false;
  _isIntializedUi = false;
  // Constraint handling needs a callback that answers willChangePPDOptionKeyValue. The choice
  // decides whether the codec gets a choice sink, and whether restore and the constraint check
  // read the host's PPD.
  _useConstraintHandling =
      _pdePluginCallbackObject && _pdePluginCallbackObject->answersWillChangePPDOptionKeyValue();
  _hostPpd = std::make_unique<HostPpd>(_pdePluginCallbackObject, _useConstraintHandling);
  _store = PrintSettingsStore::make(_pdePluginCallbackObject, _useConstraintHandling, kPanelKind);
  // In ticket mode the dialog takes no PPD choices.
  auto dialog = [this](const std::string& key, const std::string& choice) {
    _pdePluginCallbackObject->willChangePPDOptionKeyValue(key, choice);
  };
  // The PPD existence lambda reads _panePlugInMgr only when the codec calls it, so assigning the
  // manager just below is in time for it.
  _codec = std::make_unique<CustomEntryCodec>(
      *_store, [this](auto key, auto choice) { return _panePlugInMgr->isExistsInPpd(key, choice); },
      _useConstraintHandling ? CustomEntryCodec::ChoiceSink(dialog) : nullptr);

  // The manager is shared. Its list reader is routed to sendCommand, so the panes' list reads go
  // to the host PPD through this panel.
  _panePlugInMgr = PanePlugInMgr::sharedInstance();
  _panePlugInMgr->loadPlugIns();
  _panePlugInMgr->setPDEObject(this);
  _panePlugInMgr->setListReader(this, [this](const std::string& listName) { return sendCommand(listName); });
  // Reading every list only to drop it matters on older systems alone, where
  // each read asks the printer for its list first.
  if (!isOSVer_After10_9()) _panePlugInMgr->getAllList();

  // _takeHostName and _setDefaults both use _panePlugInMgr, so they must follow its setup above.
  _detailedSettingsWinController = DetailedSettingsWinController::sharedInstance();
  _takeHostName();
  _setDefaults();
}

KvmoPDEByCocoa::~KvmoPDEByCocoa() {
  // Removing the observers first keeps notifications from reaching a panel that is being
  // destroyed.
  configuringNotification(false);
  // The manager outlives this panel when another panel holds it; it must not
  // keep reading the device data through a panel that is gone.
  if (_panePlugInMgr) _panePlugInMgr->clearListReader(this);
  // Only this panel's references are dropped; the shared manager and controller live on in whoever
  // else holds them.
  _panePlugInMgr.reset();
  _detailedSettingsWinController.reset();
  _isIntializedUi = false;
}

// With no callback or no host name, _hostName keeps its value and the manager is not told.
void KvmoPDEByCocoa::_takeHostName() {
  if (!_pdePluginCallbackObject) return;
  auto name = PrintServerHostName::ofCurrentPrinter(_pdePluginCallbackObject->printSession().get());
  if (!name) return;
  _hostName = *name;
  _panePlugInMgr->setHostName(_hostName);
}

// At construction _mainControlDefaults is still empty, so the merge adds nothing. Later calls,
// after _buildUi, fill in control defaults only for keys the manager's defaults lack. An empty
// result leaves both dictionaries as they were.
void KvmoPDEByCocoa::_setDefaults() {
  Dictionary defaults = _panePlugInMgr->defaultSettings();
  _mergeMainControlDefaults(defaults);
  if (defaults.empty()) return;
  _defaultPrintOption = defaults;
  _printOption = std::move(defaults);
}

// ---------------------------------------------------------------------------
// The print dialog's calls

void KvmoPDEByCocoa::_loadView() {
  // The layout loads only once. A view that already exists, or a missing bundle, returns early. A
  // thrown load is logged by guarded, leaving _View null for panelView to report.
  if (_View || !_plugInBundle) return;
  guarded("panelView", [&] {
    auto layout = platform::ui::loadLayoutNamed("PDE_UI_ByCocoa", *_plugInBundle, this);
    if (layout) _layout = std::make_shared<platform::ui::Layout>(std::move(*layout));
  });
}

// Loads the view on demand and returns it, or null after logging when the layout did not provide
// one.
std::shared_ptr<platform::ui::View> KvmoPDEByCocoa::panelView() {
  _loadView();
  if (!_View) platform::systemLog("### ## Couldn't load view from nib");
  return _View;
}

// Builds the UI once, gives the custom paper list to both tray windows, and lets the plug-ins
// prepare. It then pushes the model into the controls, and only then starts observing the settings
// notifications.
void KvmoPDEByCocoa::willShow() {
  try {
    _buildUi();
    if (auto customPapers = _panePlugInMgr->getPrePostDeviceList();
        customPapers && customPapers->isArray() && !customPapers->asArray().empty()) {
      if (_AutomaticPaperTraySelection) _AutomaticPaperTraySelection->setPaperTypeCustomList(*customPapers);
      if (_BypassPaperTraySelection) _BypassPaperTraySelection->setPaperTypeCustomList(*customPapers);
    }
    _panePlugInMgr->willShowAllBundle();
    _updatePaneFromModel();
    // The dialog shows no favorites row: the view is cut off below it.
    if (_Favorite) _Favorite->setHidden(true);
    if (_titleFavorite) _titleFavorite->setHidden(true);
    if (_saveFavoriteButton) {
      _saveFavoriteButton->setHidden(true);
      // The holder keeps its width and takes the save button's y origin as its height. For
      // example, a button at y 40 leaves a holder 40 high.
      if (platform::ui::View* holder = _saveFavoriteButton->superview())
        holder->setFrameSize({holder->frame().size.width, _saveFavoriteButton->frame().origin.y});
    }
    configuringNotification(true);
    // While this flag is true, _restoreValuesToPane also sets the dialog's own copies and input
    // slot. shouldHide clears it again.
    _isMyPluginPDE = true;
  } catch (...) {
    // Showing must never fail the dialog; the panel simply stays as it was.
  }
}

// Always agrees to hide, and stops treating the panel as the shown one.
bool KvmoPDEByCocoa::shouldHide() {
  _isMyPluginPDE = false;
  return true;
}

// Reads "PMPPDKeysSupported" from the bundle's info dictionary. No bundle, no info dictionary, or
// a non-array entry gives nullopt.
std::optional<platform::Array> KvmoPDEByCocoa::supportedPPDOptionKeys() {
  if (!_plugInBundle || !_plugInBundle->infoDictionary()) return std::nullopt;
  const Value* keys = _plugInBundle->objectForInfoDictionaryKey("PMPPDKeysSupported");
  if (!keys || !keys->isArray()) return std::nullopt;
  return keys->asArray();
}

// A change is taken only when both strings are non-empty, _printOption already has the keyword, a
// PPD exists, and the PPD lists the choice for that keyword. Unknown keywords are never added.
void KvmoPDEByCocoa::PPDOptionKeyValueDidChange(const std::string& mainKeyword, const std::string& choice) {
  if (mainKeyword.empty() || choice.empty() || !_printOption || !_printOption->count(mainKeyword)) return;
  PpdFileExt* ppd = _PPD();
  if (!ppd) return;
  auto choices = ppd->optionKeywords(mainKeyword);
  if (!choices || std::find(choices->begin(), choices->end(), choice) == choices->end()) return;
  (*_printOption)[mainKeyword] = choice;
  _updatePaneFromModel();
}

// The summary can be asked for before the panel is shown. Then the UI is built, filled and saved
// once, so the summary reflects the controls' values. An unset _printOption falls back to the
// defaults.
std::optional<Dictionary> KvmoPDEByCocoa::summaryInfo() {
  if (!_isIntializedUi) {
    _buildUi();
    _updatePaneFromModel();
    saveValuesAndReturnError(nullptr);
  }
  return _panePlugInMgr->summaryInfoFromPrintOption(_printOption ? _printOption : _defaultPrintOption);
}

bool KvmoPDEByCocoa::saveValuesAndReturnError(ps::PanelError* error) {
  // After an exception the settings may be half written: the dialog must not print with them.
  OSStatus status = ps::kPMInternalError;
  // A thrown step has already been logged by guarded. This logs only a step that returned a
  // non-noErr status.
  if (guarded("saveValuesAndReturnError", [&] { status = _gatherPrintOptionFromUi(nullptr, nullptr); }) &&
      status != ps::noErr)
    platform::systemLog(platform::format("### ## err=%d saveValuesAndReturnError", status));
  if (status != ps::noErr && error) *error = {kPanelKind, status, ""};
  return status == ps::noErr;
}

// The error argument is unused. The panes first take the recomputed defaults, and the stored
// options are then restored over them.
bool KvmoPDEByCocoa::restoreValuesAndReturnError(ps::PanelError*) {
  // The panes hold defaults or restored values either way: an exception does not fail the restore.
  OSStatus status = ps::noErr;
  guarded("restoreValuesAndReturnError", [&] {
    _setDefaults();
    if (_defaultPrintOption) _restoreValuesToPane(*_defaultPrintOption);
    status = _restorePrintOptionToUi(nullptr, nullptr);
  });
  if (status != ps::noErr)
    platform::systemLog(platform::format("### ## err=%d restoreValuesAndReturnError", status));
  return status == ps::noErr;
}

// ---------------------------------------------------------------------------
// Save and restore

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_gatherPrintOptionFromUi(Ticket* ticket, Dictionary* ppdDictionary) {
  // The job name, favorite and profile entries are saved first, together with the path of the
  // favorite selected in the pop-up.
  _jobEntries.save(*_store, ticket, _selectedFavoritePath());

  if (!_printOption) _printOption = Dictionary{};
  // The manager's delegate is this panel only for the reformat call, and is cleared right after
  // it.
  _panePlugInMgr->setDelegate(this);
  _detailedSettingsWinController->reformatPrintOption(*_printOption);
  _panePlugInMgr->setDelegate(nullptr);
  // Pane values are gathered after the reformat, so the controls' values overwrite whatever it
  // produced for the same keys.
  _gatherValuesFromPane(*_printOption);

  // The codec works in canonical PPD keywords. The dictionary is converted before the save and
  // converted back to internal keywords after it.
  PrintOptionConverter::convertToCanonicalPpdKeyword(*_printOption, true);
  _codec->saveOptions(ticket, *_printOption, _defaultPrintOption ? &*_defaultPrintOption : nullptr,
                      ppdDictionary);
  PrintOptionConverter::convertToInternalPpdKeyword(*_printOption);
  // Entries the codec wrote for keys that _printOption does not hold are dropped from the PPD
  // dictionary.
  if (ppdDictionary)
    std::erase_if(*ppdDictionary, [&](const auto& e) { return !_printOption->count(e.first); });
  return _checkUIConstraint(ticket, ppdDictionary) ? ps::kPMSaveRefusedByConstraint : ps::noErr;
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_restorePrintOptionToUi(Ticket* ticket, Dictionary* ppdDictionary) {
  try {
    // The PPD is used only under constraint handling; otherwise the codec restores without one.
    PpdFileExt* ppd = _useConstraintHandling ? _PPD() : nullptr;
    if (_printOption) {
      PrintOptionConverter::convertToCanonicalPpdKeyword(*_printOption, true);
      _codec->restoreOptions(ticket, *_printOption, ppdDictionary, ppd);
      PrintOptionConverter::convertToInternalPpdKeyword(*_printOption);
      _panePlugInMgr->restorePrintOptionValues(_printOption);
    }
  } catch (...) {
    // A PrintOption that cannot be restored keeps its defaults; the job-name,
    // favorite and profile entries are still read below.
  }

  // A stored favorite path selects that favorite in the pop-up through _selectFavoriteWithPath.
  _jobEntries.restore(*_store, ticket, [this](const std::string& path) { _selectFavoriteWithPath(path); });

  // Runs whether or not the PrintOption restore above threw, so the job name and panes always show
  // the current state.
  _updateJobNameUI();
  if (_printOption) _restoreValuesToPane(*_printOption);
  _checkDifferenceFromCurrentFavorite(true);
  return ps::noErr;
}

// ---------------------------------------------------------------------------
// The host's PPD and the device data read

std::optional<Value> KvmoPDEByCocoa::sendCommand(const std::string& listName) {
  // Every pane list read goes through the host PPD, both directly and through the manager's list
  // reader.
  return _hostPpd->readList(listName);
}

std::optional<std::string> KvmoPDEByCocoa::ppdxReadData(ppd_file_t* ppd, const char* name,
                                                        std::size_t* size) {
  // Reads the named data attribute from the PPD and reports its size through the out-parameter.
  return PpdDataAttributeReader::readData(ppd, name, size);
}

// ---------------------------------------------------------------------------
// Notifications

void KvmoPDEByCocoa::configuringNotification(bool observe) {
  // Every call removes this panel's observers first, so turning observing on twice still leaves
  // one observer per key. Passing false only removes them.
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this);
  if (!observe) return;
  // Observers filter only by notification name; a null object matches any sender.
  for (const char* key : kObservedKeys)
    center.addObserver(this, std::string(key), nullptr,
                       [this](const platform::Notification& n) { keyChangeNotification(n); });
}

// The notification's content is not read; the whole pane is regathered. SamplePrintMode is copied
// from the manager only once the UI is built.
void KvmoPDEByCocoa::keyChangeNotification(const platform::Notification&) {
  if (!_printOption) _printOption = Dictionary{};
  _gatherValuesFromPane(*_printOption);
  if (_isIntializedUi) {
    auto mode = _panePlugInMgr->getStringValueFromKey("SamplePrintMode");
    if (mode) (*_printOption)["SamplePrintMode"] = *mode;
  }
  _checkDifferenceFromCurrentFavorite(false);
}

// Pushes _printOption into the panes when it is set, and refreshes the job-name label either way.
void KvmoPDEByCocoa::_updatePaneFromModel() {
  if (_printOption) _restoreValuesToPane(*_printOption);
  _updateJobNameUI();
}

// ---------------------------------------------------------------------------
// The main view

void KvmoPDEByCocoa::_buildUi() {
  // _isIntializedUi is set only as the last step inside guarded. A build that throws leaves it
  // false, and the next call starts over.
  if (_isIntializedUi) return;
  guarded("_buildUi", [&] {
    if (!_View) _loadView();
    _localizeFixedControls();
    if (_Favorite) AppPreference::sharedInstance()->buildFavoritePopup(*_Favorite);
    // With no current favorite path, the delete button is disabled, since value_or("") makes a
    // missing path count as empty.
    if (_deleteFavoriteButton && _currentFavoritePath().value_or("").empty())
      _deleteFavoriteButton->setEnabled(false);
    // getCopies, setCopies and the collate and duplex accessors all check these flags and do
    // nothing when their control is hidden.
    _isHiddenNumCopies = _panePlugInMgr->isHiddenNumCopies();
    _isHiddenDuplex = _panePlugInMgr->isHiddenDuplex();
    _isHiddenCollate = _panePlugInMgr->isHiddenCollate();

    // A missing UI file, or one that is not a dictionary, leaves descriptions empty. No control is
    // bound then, and the bypass parts stay off.
    Dictionary descriptions;
    if (const auto& path = _panePlugInMgr->getUIFilePath())
      if (auto file = platform::PropertyList::readFile(*path); file && file->isDictionary())
        descriptions = file->asDictionary();
    _hasAutoTraySettingToBypass = descriptions.count("AutoTraySettingToBypass") != 0;
    if (_hasAutoTraySettingToBypass) {
      _bindMainControl(_rvsl_AutoTraySettingToBypass, descriptions, "AutoTraySettingToBypass");
      if (_bypassPaperTraySelectionButton) {
        _bypassPaperTraySelectionButton->setTitle(_plugInBundle->localizedString("Bypass Tray..."));
        _bypassPaperTraySelectionButton->setHidden(false);
      }
    }
    // Each finishing key is bound to its member through mainControl, in the order of
    // kFinishingKeys.
    for (const char* key : kFinishingKeys) _bindMainControl(mainControl(key), descriptions, key);

    // The automatic tray window is always created; the bypass window only when the description has
    // the bypass key.
    _createAutomaticPaperTraySelection();
    if (_hasAutoTraySettingToBypass) _createBypassPaperTraySelection();
    checkDevice();
    updateOutputTrayList();
    // Defaults are taken only after the controls are bound and narrowed to the devices, so they
    // come from the configured controls.
    _takeMainControlDefaults();
    _isIntializedUi = true;
  });
}

void KvmoPDEByCocoa::_localizeFixedControls() {
  if (!_plugInBundle) return;
  auto text = [&](const char* key) { return _plugInBundle->localizedString(key); };
  if (_titleFavorite) _titleFavorite->setStringValue(text("Favorites:"));
  if (_saveFavoriteButton) _saveFavoriteButton->setTitle(text("Save..."));
  if (_deleteFavoriteButton) _deleteFavoriteButton->setTitle(text("Delete..."));
  if (_jobNameButton) _jobNameButton->setTitle(text("Job name..."));
  // The label shows the localized "Auto" until _updateJobNameUI writes the job name.
  if (_jobName) _jobName->setStringValue(text("Auto"));
  if (_showDetailedSettingsButton) _showDetailedSettingsButton->setTitle(text("Show Detailed Settings"));
  if (_revertToDefaultSettingsButton)
    _revertToDefaultSettingsButton->setTitle(text("Revert to Default Settings"));
  if (_automaticPaperTraySelectionButton)
    _automaticPaperTraySelectionButton->setTitle(text("Automatic Tray..."));
}

void KvmoPDEByCocoa::_bindMainControl(const std::shared_ptr<RVSLUI>& control, const Dictionary& descriptions,
                                      const std::string& key) {
  // The entry must be a dictionary; dictionaryIf gives null for any other value, and the control
  // is then left unbound.
  const Value* entry = platform::dictFind(descriptions, key);
  const Dictionary* description = entry ? entry->dictionaryIf() : nullptr;
  // An empty description would leave a control without a keyword, which the
  // engine does not take anyway.
  if (!control || !description) return;
  // The control is configured, refreshed, and then registered with the pane manager's RVSL
  // manager.
  control->setControlDictionary(*description, _plugInBundle);
  control->updateControl();
  _panePlugInMgr->setRvslUiToRvslMgr(control);
}

std::shared_ptr<RVSLUI> KvmoPDEByCocoa::mainControl(std::string_view key) const {
  // Holds pointers to the members, so each call returns whatever shared pointer the member holds
  // at that moment.
  const std::pair<std::string_view, const std::shared_ptr<RVSLUI>*> controls[] = {
      {"AutoTraySettingToBypass", &_rvsl_AutoTraySettingToBypass},
      {"PagePrintOnCenter", &_rvsl_PagePrintOnCenter},
      {"StapleMode", &_rvsl_StapleMode},
      {"Punch_PunchHoles", &_rvsl_Punch_PunchHoles},
      {"Fold", &_rvsl_Fold},
      {"OutputTray", &_rvsl_OutputTray},
      {"OffsetMode", &_rvsl_OffsetMode}};
  // The lookup is linear over the seven names; any other key gives nullptr.
  for (const auto& [name, control] : controls)
    if (name == key) return *control;
  return nullptr;
}

void KvmoPDEByCocoa::_takeMainControlDefaults() {
  _mainControlDefaults.clear();
  for (const char* key : kObservedKeys) {
    auto control = mainControl(key);
    // A control counts only when its main keyword equals the key it is stored under.
    if (!control || control->mainKeyword() != key) continue;
    auto value = control->getDefault();
    // The control's current value stands in when it has no default. A key with neither is not
    // recorded.
    if (!value) value = control->getStringValue();
    if (value) _mainControlDefaults[key] = Value(*value);
  }
  // The merge fills only keys that are missing. For example, _printOption holding StapleMode "A"
  // keeps "A", while one without StapleMode takes the control's default.
  if (_mainControlDefaults.empty()) return;
  if (!_defaultPrintOption) _defaultPrintOption = Dictionary{};
  _mergeMainControlDefaults(*_defaultPrintOption);
  if (!_printOption) _printOption = Dictionary{};
  _mergeMainControlDefaults(*_printOption);
}

void KvmoPDEByCocoa::_mergeMainControlDefaults(Dictionary& printOption) const {
  // try_emplace never replaces an existing entry, so values already present always win.
  for (const auto& [key, value] : _mainControlDefaults) printOption.try_emplace(key, value);
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_gatherValuesFromPane(Dictionary& printOption) {
  // Without its view the panel has no controls to read (a layout that did not load).
  if (!_isIntializedUi || !_View) return ps::noErr;
  _gatherValuesFromAutomaticPane(printOption);
  // The bypass key is handled only when printOption already has it, which the merged defaults
  // supply when the description defines it.
  if (printOption.count("AutoTraySettingToBypass")) {
    _gatherValuesFromBypassPane(printOption);
    // An absent manager value compares unequal to "True", so it is stored as false. The bypass
    // button is enabled only while bypass is off.
    const bool toBypass = _panePlugInMgr->getStringValueFromKey("AutoTraySettingToBypass") == "True";
    printOption["AutoTraySettingToBypass"] = Value(toBypass);
    if (_bypassPaperTraySelectionButton) _bypassPaperTraySelectionButton->setEnabled(!toBypass);
  }
  printOption["PagePrintOnCenter"] =
      Value(_panePlugInMgr->getStringValueFromKey("PagePrintOnCenter") == "True");
  // A key without a control has no value to store: it is left out.
  for (const char* key : {"StapleMode", "Punch_PunchHoles", "Fold", "OutputTray", "OffsetMode"})
    if (auto value = _panePlugInMgr->getStringValueFromKey(key)) printOption[key] = Value(*value);
  // The dialog's own values are written only when found; a hidden or missing control leaves the
  // old entry in place.
  if (auto copies = getCopies()) printOption["NumCopies"] = Value(*copies);
  if (auto collate = getCollate()) printOption["Collate"] = Value(*collate);
  if (auto duplex = getDuplex()) printOption["Duplex"] = Value(*duplex);
  return ps::noErr;
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_restoreValuesToPane(const Dictionary& printOption) {
  if (!_isIntializedUi || !_View) return ps::noErr;
  _restoreValuesToAutomaticPane(printOption);
  // Mirrors the gather: the bypass pane and flag are restored only when the dictionary holds the
  // key.
  if (const Value* toBypass = platform::dictFind(printOption, "AutoTraySettingToBypass")) {
    _restoreValuesToBypassPane(printOption);
    const bool on = boolValueIfString(*toBypass);
    _panePlugInMgr->setStringValue(on ? "True" : "False", "AutoTraySettingToBypass");
    if (_bypassPaperTraySelectionButton) _bypassPaperTraySelectionButton->setEnabled(!on);
  }
  const Value* centre = platform::dictFind(printOption, "PagePrintOnCenter");
  // A missing PagePrintOnCenter entry sets the control to "False".
  _panePlugInMgr->setStringValue(centre && boolValueIfString(*centre) ? "True" : "False",
                                 "PagePrintOnCenter");
  auto restore = [&](const char* key) {
    if (auto value = textOf(platform::dictFind(printOption, key)))
      _panePlugInMgr->setStringValue(*value, key);
  };
  // OutputTray is restored with the other finishing keys, its old value is updated right after,
  // and OffsetMode follows.
  for (const char* key : {"StapleMode", "Punch_PunchHoles", "Fold", "OutputTray"}) restore(key);
  _panePlugInMgr->updateOldValue("OutputTray");
  restore("OffsetMode");

  // The dialog's own controls are touched only while this panel is the shown one.
  if (!_isMyPluginPDE) return ps::noErr;
  const auto copies = textOf(platform::dictFind(printOption, "NumCopies"));
  const auto inputSlot = textOf(platform::dictFind(printOption, "TNInputSlot"));
  // The copies field is set first and the input slot second; the manager then receives each value
  // that was present.
  if (copies) setCopies(copies);
  setTNInputSlot(inputSlot);
  if (copies) _panePlugInMgr->setStringValue(*copies, "NumCopies");
  if (inputSlot) _panePlugInMgr->setStringValue(*inputSlot, "TNInputSlot");
  // These entries are read from _printOption, not from the argument, so a restore of the defaults
  // still saves the current copies and input slot through the codec, without a ticket.
  for (const char* key : {"NumCopies", "InputSlot"}) {
    if (!_printOption) break;
    if (auto value = textOf(platform::dictFind(*_printOption, key)))
      _codec->saveOption(nullptr, key, Value(*value), _defaultPrintOption ? &*_defaultPrintOption : nullptr,
                         nullptr);
  }
  return ps::noErr;
}

bool KvmoPDEByCocoa::_checkUIConstraint(Ticket* ticket, Dictionary* ppdDictionary) {
  // Under constraint handling the media type comes from the PPD's marked choice; otherwise it
  // comes from the PPD dictionary. With neither, it stays none.
  Value mediaType;
  if (_useConstraintHandling) {
    if (PpdFileExt* ppd = _PPD()) mediaType = ppd->findMarkedChoice("TNMediaType");
  } else if (ppdDictionary) {
    if (const Value* v = platform::dictFind(*ppdDictionary, "TNMediaType")) mediaType = *v;
  }
  Dictionary conflict = _panePlugInMgr->resloveConflictAlertDuplex(_store->duplexName(ticket), mediaType, 1);
  // This system's resolution never reports a conflict: with no alert in the
  // answer there is nothing to ask and no violation.
  return conflict.count("alert") != 0;
}

// The typed name shows only when the mode is not "Auto" and the name is non-empty. For example,
// "Input" with an empty name shows the localized "Auto".
void KvmoPDEByCocoa::_updateJobNameUI() {
  if (!_jobName) return;
  const std::string& specific = _jobEntries._specificJobNameValue;
  const std::string& name = _jobEntries._jobNameValue;
  _jobName->setStringValue(specific != "Auto" && !name.empty() ? name
                           : _plugInBundle                     ? _plugInBundle->localizedString("Auto")
                                                               : std::string("Auto"));
}

// ---------------------------------------------------------------------------
// The print dialog's own controls

std::shared_ptr<ps::PrintSettings> KvmoPDEByCocoa::_printSettings() const {
  // Null when the panel was created without a callback; the PM calls receive that null settings
  // object.
  return _pdePluginCallbackObject ? _pdePluginCallbackObject->printSettings() : nullptr;
}

platform::ui::View* KvmoPDEByCocoa::_dialogContentView() const {
  // The dialog's window is reached through the PagePrintOnCenter control. A missing control, or
  // one not in a window, gives null.
  platform::ui::Window* window = _rvsl_PagePrintOnCenter ? _rvsl_PagePrintOnCenter->window() : nullptr;
  platform::ui::View* content = window ? window->contentView().get() : nullptr;
  if (!content) platform::systemLog("### Error View is NULL!");
  return content;
}

platform::ui::View* KvmoPDEByCocoa::getCocoaPDEsControl(platform::ui::View* view, std::string_view key) {
  if (!view) return nullptr;
  // Subviews are searched depth-first in order, and the first match wins. Buttons are matched by
  // action selector and the copies field by exact frame. For example, a TextField at {95, 4, 50,
  // 22} matches "NumCopies". Views of any other class are skipped.
  for (const auto& subview : view->subviews()) {
    const std::string kind = subview->className();
    if (kind == "Button") {
      const auto* button = dynamic_cast<const platform::ui::Button*>(subview.get());
      const std::string action = button ? button->action() : std::string();
      if ((key == "Collate" && action == "collatedSelected:") ||
          (key == "Duplex" && action == "twoSidedSelected:"))
        return subview.get();
    } else if (kind == "TextField") {
      if (key == "NumCopies" && std::find(std::begin(kCopiesFieldFrames), std::end(kCopiesFieldFrames),
                                          subview->frame()) != std::end(kCopiesFieldFrames))
        return subview.get();
    } else if (kind == "View" || kind == "Box") {
      // A match inside a box counts like one inside a plain view, whatever
      // the siblings after it hold.
      const auto* box = dynamic_cast<const platform::ui::Box*>(subview.get());
      platform::ui::View* inner = box ? box->contentView().get() : subview.get();
      if (platform::ui::View* found = getCocoaPDEsControl(inner, key)) return found;
    }
  }
  return nullptr;
}

std::optional<std::string> KvmoPDEByCocoa::getCopies() {
  // Gives nullopt when the control is hidden, no content view is found, or the field is missing;
  // only the last case is logged.
  if (_isHiddenNumCopies) return std::nullopt;
  platform::ui::View* content = _dialogContentView();
  if (!content) return std::nullopt;
  auto* field = dynamic_cast<platform::ui::TextField*>(getCocoaPDEsControl(content, "NumCopies"));
  if (!field) {
    platform::systemLog("### Error NumCopies is NULL!");
    return std::nullopt;
  }
  return field->stringValue();
}

void KvmoPDEByCocoa::setCopies(const std::optional<std::string>& copies) {
  if (_isHiddenNumCopies || !copies) return;
  platform::ui::View* content = _dialogContentView();
  if (!content) return;
  auto* field = dynamic_cast<platform::ui::TextField*>(getCocoaPDEsControl(content, "NumCopies"));
  if (!field) {
    platform::systemLog("### Error NumCopies is NULL!");
    return;
  }
  // The field's action is sent after setting its text, so the dialog acts on the new value as on a
  // user's edit.
  field->setStringValue(*copies);
  field->sendAction();
}

std::optional<std::string> KvmoPDEByCocoa::getCollate() {
  if (_isHiddenCollate) return std::nullopt;
  bool collate = false;
  // Collation is read from the print settings, not from the checkbox. A failed read gives nullopt.
  if (ps::PMGetCollate(_printSettings().get(), &collate) != ps::noErr) {
    platform::systemLog("### ### Error Collate not found.");
    return std::nullopt;
  }
  return std::string(collate ? "True" : "False");
}

void KvmoPDEByCocoa::setCollate(bool collate) {
  if (_isHiddenCollate) return;
  // The setting is written first, then the checkbox is set to match and its action is sent.
  ps::PMSetCollate(_printSettings().get(), collate);
  platform::ui::View* content = _dialogContentView();
  if (!content) return;
  if (auto* box = dynamic_cast<platform::ui::Button*>(getCocoaPDEsControl(content, "Collate"))) {
    box->setState(collate ? 1 : 0);
    box->sendAction();
  }
}

std::optional<std::string> KvmoPDEByCocoa::getDuplex() {
  if (_isHiddenDuplex) return std::nullopt;
  std::int32_t mode = ps::kPMDuplexNone;
  ps::PMGetDuplex(_printSettings().get(), &mode);
  // Any mode other than the three named ones maps to "None".
  switch (mode) {
    case ps::kPMDuplexNoTumble:
      return "DuplexNoTumble";
    case ps::kPMDuplexTumble:
      return "DuplexTumble";
    case ps::kPMSimplexTumble:
      return "SimplexTumble";
    default:
      return "None";
  }
}

void KvmoPDEByCocoa::setDuplex(const std::optional<std::string>& duplexName) {
  if (_isHiddenDuplex) return;
  std::int32_t mode = ps::kPMDuplexNone;
  // nullopt and unknown names both map to no duplex, which clears the checkbox. For example,
  // "DuplexTumble" sets it on.
  if (duplexName == "DuplexNoTumble")
    mode = ps::kPMDuplexNoTumble;
  else if (duplexName == "DuplexTumble")
    mode = ps::kPMDuplexTumble;
  else if (duplexName == "SimplexTumble")
    mode = ps::kPMSimplexTumble;
  platform::ui::View* content = _dialogContentView();
  if (!content) return;
  auto* box = dynamic_cast<platform::ui::Button*>(getCocoaPDEsControl(content, "Duplex"));
  if (!box) {
    platform::systemLog("### Error Duplex is NULL!");
    return;
  }
  box->setState(mode != ps::kPMDuplexNone ? 1 : 0);
  box->sendAction();
  // The dialog's own action picks a binding of its choosing; the mode asked for wins.
  ps::PMSetDuplex(_printSettings().get(), mode);
}

void KvmoPDEByCocoa::setTNInputSlot(const std::optional<std::string>& inputSlot) {
  // With no slot nothing is written; otherwise the value is stored in the print settings under
  // "TNInputSlot".
  if (!inputSlot) return;
  auto settings = _printSettings();
  ps::PMPrintSettingsSetValue(settings.get(), "TNInputSlot", Value(*inputSlot));
  Value stored;
  ps::PMPrintSettingsGetValue(settings.get(), "TNInputSlot", &stored);
}

// ---------------------------------------------------------------------------
// Device-dependent choices

void KvmoPDEByCocoa::checkDevice() { _narrowFinishingByDevices(_panePlugInMgr->getDeviceList()); }

void KvmoPDEByCocoa::updateOutputTrayList() {
  if (!_rvsl_OutputTray) return;
  auto stackers = _panePlugInMgr->getStackerInfoList();
  // Nothing changes unless the control exists, the stacker list is a non-empty array and it
  // converts to at least one tray.
  if (!stackers || !stackers->isArray() || stackers->asArray().empty()) return;
  std::vector<RVSLPopupItem> trays = _outputTrayArray(*stackers);
  if (trays.empty()) return;
  // The old selection is read before the items are replaced, since replacing them can change it.
  const std::optional<std::string> kept = _rvsl_OutputTray->getStringValue();
  _rvsl_OutputTray->setPopupButtonArray(trays);
  // When the print option gives no value, the old selection is put back, or the default when there
  // was none.
  if (_rvsl_OutputTray->updateWithPrintOption()) return;
  if (kept)
    _rvsl_OutputTray->setStringValue(kept);
  else
    _rvsl_OutputTray->setDefault();
}

// ---------------------------------------------------------------------------
// The buttons

void KvmoPDEByCocoa::clickedShowDetailedSettingsButton(platform::ui::View*) {
  // Observing is off for the whole exchange and turned back on at the end. The save and restore
  // bring _printOption and the panes into step before the dialog opens.
  configuringNotification(false);
  saveValuesAndReturnError(nullptr);
  restoreValuesAndReturnError(nullptr);
  if (!_printOption) _printOption = Dictionary{};
  _gatherValuesFromPane(*_printOption);
  _panePlugInMgr->restorePrintOptionValues(_printOption);
  sendCommand("DeviceLinkFile");
  _panePlugInMgr->willShowAllBundle();
  // The dialog answers the panes' values; when no pane carries the dialog's
  // own two-sided and collation settings, what the user chose there stays.
  auto valueOf = [&](const char* key) {
    const Value* value = platform::dictFind(*_printOption, key);
    return value ? std::optional<Value>(*value) : std::nullopt;
  };
  // The two values are copied before the dialog runs, because it may remove them from
  // _printOption.
  const std::optional<Value> duplexBefore = valueOf("Duplex"), collateBefore = valueOf("Collate");
  // A result of 1 means OK.
  if (_runDetailedSettingsDialog() == 1) {
    if (!platform::dictFind(*_printOption, "Duplex") && duplexBefore)
      (*_printOption)["Duplex"] = *duplexBefore;
    if (!platform::dictFind(*_printOption, "Collate") && collateBefore)
      (*_printOption)["Collate"] = *collateBefore;
    _restoreValuesToPane(*_printOption);
    setDuplex(textOf(platform::dictFind(*_printOption, "Duplex")));
    if (const Value* collate = platform::dictFind(*_printOption, "Collate")) {
      // Only the text "True" turns collation on. For example, Value(false) gives "False" and
      // clears it.
      setCollate(textOf(collate) == "True");
    } else {
      platform::systemLog("### Collate key is nil");
      // A missing Collate entry turns collation on.
      setCollate(true);
    }
    _checkDifferenceFromCurrentFavorite(false);
    saveValuesAndReturnError(nullptr);
  } else {
    // On Cancel the panes first take the defaults, and the manager then restores _printOption's
    // values.
    if (_defaultPrintOption) _restoreValuesToPane(*_defaultPrintOption);
    _panePlugInMgr->restorePrintOptionValues(_printOption);
  }
  configuringNotification(true);
}

long KvmoPDEByCocoa::_runDetailedSettingsDialog() {
  // The controller is fetched again if the destructor has released it.
  if (!_detailedSettingsWinController)
    _detailedSettingsWinController = DetailedSettingsWinController::sharedInstance();
  if (!_printOption) _printOption = Dictionary{};
  return _detailedSettingsWinController->showAsModalDialog(*_printOption);
}

void KvmoPDEByCocoa::clickedRevertToDefaultSettings(platform::ui::View*) {
  std::optional<std::vector<std::string>> changed;
  // The OutputTray default goes through the conflict-restoring setter first. That setter returns
  // the keys it changed, if any.
  if (const Value* tray =
          _defaultPrintOption ? platform::dictFind(*_defaultPrintOption, "OutputTray") : nullptr)
    changed = _panePlugInMgr->setStringValueWithRestoreConfliction(tray->toText(), "OutputTray");
  if (_defaultPrintOption) _restoreValuesToPane(*_defaultPrintOption);
  setDuplex("None");
  // Reverting also sets the dialog's own controls: no two-sided printing and collation on.
  setCollate(true);
  if (!_printOption) _printOption = Dictionary{};
  _gatherValuesFromPane(*_printOption);
  // The keys changed by resolving the tray conflict take the manager's values, overriding what the
  // gather wrote for them.
  if (changed)
    for (const std::string& key : *changed)
      if (auto value = _panePlugInMgr->getStringValueFromKey(key)) (*_printOption)[key] = Value(*value);
  _checkDifferenceFromCurrentFavorite(true);
}

void KvmoPDEByCocoa::clickedSelectPaperTraySelectionButton(platform::ui::View* sender) {
  // The bypass button carries a non-zero tag.
  _openPaperTraySelection(sender && sender->tag() != 0);
}

void KvmoPDEByCocoa::clickedJobNameButton(platform::ui::View*) {
  auto controller = JobNameWinController::sharedInstance();
  // The field takes the escaped form. _jobNameValue is not always in it: it
  // holds the stored (escaped) name after a restore but the shown name after
  // this dialog, and a typed backslash and "n" read back as escaped would turn into a line feed.
  controller->restoreValues(_jobEntries._specificJobNameValue, _jobEntries._escapedJobNameValue);
  // Only OK copies the dialog's mode, escaped name and shown name; the label is refreshed either
  // way.
  if (controller->showAsModalDialog() == platform::ui::kModalResponseOK) {
    _jobEntries._specificJobNameValue = controller->specificJobName();
    _jobEntries._escapedJobNameValue = controller->escapedJobName();
    _jobEntries._jobNameValue = controller->jobName();
  }
  _updateJobNameUI();
}

// Runs when a tray window closes (see the constructor's action), so the tray choices enter
// _printOption.
void KvmoPDEByCocoa::automaticPapaerTraySelectionDidEnd() {
  if (!_printOption) _printOption = Dictionary{};
  _gatherValuesFromPane(*_printOption);
  _checkDifferenceFromCurrentFavorite(false);
}

void KvmoPDEByCocoa::_selectPrintOption(platform::ui::View*) { _checkDifferenceFromCurrentFavorite(true); }

// ---------------------------------------------------------------------------
// Pop-up helpers

bool KvmoPDEByCocoa::selectItem(platform::ui::PopUpButton* popUp, const Value& representedObject) {
  // Returns false for a null pop-up, a none value, or a value that no item represents; the
  // selection then stays as it was.
  if (!popUp || representedObject.isNone()) return false;
  const int index = popUp->indexOfItemWithRepresentedObject(representedObject);
  if (index < 0) return false;
  popUp->selectItemAtIndex(index);
  return true;
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_restoreValueToControl(platform::ui::PopUpButton* popUp,
                                                                const std::string& key,
                                                                const Dictionary* ppdDictionary) {
  // A missing pop-up, key or value is no error. A value no item represents gives
  // kPMPopUpValueNotFound.
  const Value* value = ppdDictionary ? platform::dictFind(*ppdDictionary, key) : nullptr;
  if (!popUp || key.empty() || !value) return ps::noErr;
  return selectItem(popUp, *value) ? ps::noErr : ps::kPMPopUpValueNotFound;
}

void KvmoPDEByCocoa::_buildPopupByPpd(platform::ui::PopUpButton* popUp, platform::ui::TextField* title,
                                      const std::string& mainKeyword) {
  // Without a PPD neither the pop-up nor the title changes.
  PpdFileExt* ppd = _PPD();
  if (!ppd) return;
  if (popUp) {
    // Items are rebuilt from the PPD choices. Each is titled by its alias, or the keyword when
    // there is none, and represents the keyword, so selectItem finds it by keyword.
    popUp->removeAllItems();
    for (const std::string& choice : ppd->optionKeywords(mainKeyword).value_or(std::vector<std::string>{})) {
      platform::ui::MenuItem& item =
          popUp->addItemWithTitle(ppd->optionAlias(mainKeyword, choice).value_or(choice));
      item.setRepresentedObject(Value(choice));
    }
  }
  // A missing main alias is logged and the title keeps its text.
  if (auto alias = ppd->mainAlias(mainKeyword))
    setTitleString(title, *alias);
  else
    platform::systemLog(platform::format("### ## mainAlias for %@ is nil", mainKeyword));
}

// ---------------------------------------------------------------------------
// Favorites (the pop-up and its change tracking: KvmoPDEByCocoaFavorites.cpp)

std::optional<std::string> KvmoPDEByCocoa::_selectedFavoritePath() const {
  // A non-string or empty represented object counts as no favorite selected.
  const Value path = representedObjectOfSelectedItem(_Favorite.get());
  const std::string* text = path.stringIf();
  if (!text || text->empty()) return std::nullopt;
  return *text;
}

// ---------------------------------------------------------------------------
// The tray-selection windows and the device option updater

void KvmoPDEByCocoa::_createAutomaticPaperTraySelection() {
  // Created once and kept. The second argument is false here and true for the bypass window.
  if (!_AutomaticPaperTraySelection)
    _AutomaticPaperTraySelection =
        PdeAutomaticPaperTraySelection::makeRegistered(_plugInBundle, false, *_panePlugInMgr);
}

void KvmoPDEByCocoa::_createBypassPaperTraySelection() {
  if (!_BypassPaperTraySelection)
    _BypassPaperTraySelection =
        PdeAutomaticPaperTraySelection::makeRegistered(_plugInBundle, true, *_panePlugInMgr);
}

void KvmoPDEByCocoa::_gatherValuesFromAutomaticPane(Dictionary& printOption) {
  // Gathering needs the window; the restore functions below only use the manager and the
  // dictionary.
  if (_AutomaticPaperTraySelection)
    PdeAutomaticPaperTraySelection::_gatherValuesFromAutomaticPane(
        *_panePlugInMgr, *_AutomaticPaperTraySelection, printOption);
}

void KvmoPDEByCocoa::_gatherValuesFromBypassPane(Dictionary& printOption) {
  if (_BypassPaperTraySelection)
    PdeAutomaticPaperTraySelection::_gatherValuesFromBypassPane(*_panePlugInMgr, *_BypassPaperTraySelection,
                                                                printOption);
}

void KvmoPDEByCocoa::_restoreValuesToAutomaticPane(const Dictionary& printOption) {
  PdeAutomaticPaperTraySelection::_restoreValuesToAutomaticPane(*_panePlugInMgr, printOption);
}

void KvmoPDEByCocoa::_restoreValuesToBypassPane(const Dictionary& printOption) {
  PdeAutomaticPaperTraySelection::_restoreValuesToBypassPane(*_panePlugInMgr, printOption);
}

void KvmoPDEByCocoa::_openPaperTraySelection(bool bypass) {
  // The bypass flag picks the window; a window that was never created means the click does
  // nothing. On close the window calls the kTrayWindowDidEndSelector action.
  PdeAutomaticPaperTraySelection* window =
      bypass ? _BypassPaperTraySelection.get() : _AutomaticPaperTraySelection.get();
  if (window) window->modalWindow(this, kTrayWindowDidEndSelector);
}

void KvmoPDEByCocoa::_narrowFinishingByDevices(const std::optional<Value>& deviceList) {
  // The same two key lists are passed to each get call, which is made just before its matching
  // update for staples, punching and folding.
  const std::optional<Dictionary> devices = IOTOptionUpdater::convertArrayToDict(deviceList);
  IOTOptionUpdater::KeyLists keyDevices, keyOptions;
  IOTOptionUpdater::getStapleOptionsWithKeyDevices(keyDevices, keyOptions);
  IOTOptionUpdater::updatePopupButtonComponent(_rvsl_StapleMode.get(), devices, keyDevices, keyOptions);
  IOTOptionUpdater::getPunchOptionsWithKeyDevices(keyDevices, keyOptions);
  IOTOptionUpdater::updatePopupButtonComponent(_rvsl_Punch_PunchHoles.get(), devices, keyDevices, keyOptions);
  IOTOptionUpdater::getFoldOptionsWithKeyDevices(keyDevices, keyOptions);
  IOTOptionUpdater::updatePopupButtonComponent(_rvsl_Fold.get(), devices, keyDevices, keyOptions);
  // The offset control is hidden unless the device dictionary enables "offset".
  if (_rvsl_OffsetMode) _rvsl_OffsetMode->setHidden(!IOTOptionUpdater::isEnableWithDict(devices, {"offset"}));
}

std::vector<RVSLPopupItem> KvmoPDEByCocoa::_outputTrayArray(const Value& stackerList) {
  std::vector<RVSLPopupItem> trays;
  // The tray items are built from the stacker list and returned by value.
  IOTOptionUpdater::getOutputTrayArray(trays, stackerList);
  return trays;
}

}  // namespace ComTavRinKZ2M4_Plugin
