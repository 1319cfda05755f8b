#include "entry/KvmoPDEByCocoa.h"

#include <algorithm>

#include "entry/DetailedSettingsWinController.h"
#include "entry/PrintServerHostName.h"
#include "options/PpdDataAttributeReader.h"
#include "options/PrintOptionConverter.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/ui/LayoutResources.h"
#include "platform/ui/Window.h"
#include "util/BundleFunctions.h"
#include "util/OSVersion.h"

namespace ComTavRinKZ2M4_Plugin {

namespace ps = platform::print;
using platform::Dictionary;
using platform::Value;

namespace {

const char* const kObservedKeys[] = {"PagePrintOnCenter", "StapleMode", "Punch_PunchHoles",       "Fold",
                                     "OutputTray",        "OffsetMode", "AutoTraySettingToBypass"};

// The dialog's exception boundary: an exception in the step is logged and
// answers false.
template <class Step>
bool guarded(const char* operation, Step step) {
  try {
    step();
    return true;
  } catch (...) {
    auto caught = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## exception caught in %s %@: %@", operation, caught.name, caught.reason));
    return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation and destruction

KvmoPDEByCocoa::KvmoPDEByCocoa(std::shared_ptr<ps::PrintDialogCallback> callback,
                               std::shared_ptr<platform::Bundle> bundle) {
  if (callback) _pdePluginCallbackObject = std::move(callback);
  if (bundle) {
    _plugInBundle = bundle;
    SetNSBundleForPrincipalBundle(bundle);
    SetNSBundleForLocalizedString(bundle);
  }
  addOutlet("_View", _View);
  addOutlet("win", win);
  _isMyPluginPDE = false;
  _isIntializedUi = false;
  _useConstraintHandling =
      _pdePluginCallbackObject && _pdePluginCallbackObject->answersWillChangePPDOptionKeyValue();
  _hostPpd = std::make_unique<HostPpd>(_pdePluginCallbackObject, _useConstraintHandling);
  _store = PrintSettingsStore::make(_pdePluginCallbackObject, _useConstraintHandling, kPanelKind);
  // In ticket mode the dialog takes no PPD choices.
  auto dialog = [this](const std::string& key, const std::string& choice) {
    _pdePluginCallbackObject->willChangePPDOptionKeyValue(key, choice);
  };
  _codec = std::make_unique<CustomEntryCodec>(
      *_store, [this](auto key, auto choice) { return _panePlugInMgr->isExistsInPpd(key, choice); },
      _useConstraintHandling ? CustomEntryCodec::ChoiceSink(dialog) : nullptr);

  _panePlugInMgr = PanePlugInMgr::sharedInstance();
  _panePlugInMgr->loadPlugIns();
  _panePlugInMgr->setPDEObject(this);
  _panePlugInMgr->setListReader(this, [this](const std::string& listName) { return sendCommand(listName); });
  // Reading every list only to drop it matters on older systems alone, where
  // each read asks the printer for its list first.
  if (!isOSVer_After10_9()) _panePlugInMgr->getAllList();

  _detailedSettingsWinController = DetailedSettingsWinController::sharedInstance();
  _takeHostName();
  _setDefaults();
}

KvmoPDEByCocoa::~KvmoPDEByCocoa() {
  configuringNotification(false);
  // The manager outlives this panel when another panel holds it; it must not
  // keep reading the device data through a panel that is gone.
  if (_panePlugInMgr) _panePlugInMgr->clearListReader(this);
  _panePlugInMgr.reset();
  _detailedSettingsWinController.reset();
  _isIntializedUi = false;
}

void KvmoPDEByCocoa::_takeHostName() {
  if (!_pdePluginCallbackObject) return;
  auto name = PrintServerHostName::ofCurrentPrinter(_pdePluginCallbackObject->printSession().get());
  if (!name) return;
  _hostName = *name;
  _panePlugInMgr->setHostName(_hostName);
}

void KvmoPDEByCocoa::_setDefaults() {
  Dictionary defaults = _panePlugInMgr->defaultSettings();
  if (defaults.empty()) return;
  _defaultPrintOption = defaults;
  _printOption = std::move(defaults);
}

// ---------------------------------------------------------------------------
// The print dialog's calls

void KvmoPDEByCocoa::_loadView() {
  if (_View || !_plugInBundle) return;
  guarded("panelView", [&] {
    auto layout = platform::ui::loadLayoutNamed("PDE_UI_ByCocoa", *_plugInBundle, this);
    if (layout) _layout = std::make_shared<platform::ui::Layout>(std::move(*layout));
  });
}

std::shared_ptr<platform::ui::View> KvmoPDEByCocoa::panelView() {
  _loadView();
  if (!_View) platform::systemLog("### ## Couldn't load view from nib");
  return _View;
}

void KvmoPDEByCocoa::willShow() {
  try {
    _buildUi();
    _panePlugInMgr->willShowAllBundle();
    _updatePaneFromModel();
    configuringNotification(true);
    _isMyPluginPDE = true;
  } catch (...) {
    // Showing must never fail the dialog; the panel simply stays as it was.
  }
}

bool KvmoPDEByCocoa::shouldHide() {
  _isMyPluginPDE = false;
  return true;
}

std::optional<platform::Array> KvmoPDEByCocoa::supportedPPDOptionKeys() {
  if (!_plugInBundle || !_plugInBundle->infoDictionary()) return std::nullopt;
  const Value* keys = _plugInBundle->objectForInfoDictionaryKey("PMPPDKeysSupported");
  if (!keys || !keys->isArray()) return std::nullopt;
  return keys->asArray();
}

void KvmoPDEByCocoa::PPDOptionKeyValueDidChange(const std::string& mainKeyword, const std::string& choice) {
  if (mainKeyword.empty() || choice.empty() || !_printOption || !_printOption->count(mainKeyword)) return;
  PpdFileExt* ppd = _PPD();
  if (!ppd) return;
  auto choices = ppd->optionKeywords(mainKeyword);
  if (!choices || std::find(choices->begin(), choices->end(), choice) == choices->end()) return;
  (*_printOption)[mainKeyword] = choice;
  _updatePaneFromModel();
}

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
  if (guarded("saveValuesAndReturnError", [&] { status = _gatherPrintOptionFromUi(nullptr, nullptr); }) &&
      status != ps::noErr)
    platform::systemLog(platform::format("### ## err=%d saveValuesAndReturnError", status));
  if (status != ps::noErr && error) *error = {kPanelKind, status, ""};
  return status == ps::noErr;
}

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
  _jobEntries.save(*_store, ticket, _selectedFavoritePath());

  if (!_printOption) _printOption = Dictionary{};
  _panePlugInMgr->setDelegate(this);
  _detailedSettingsWinController->reformatPrintOption(*_printOption);
  _panePlugInMgr->setDelegate(nullptr);
  _gatherValuesFromPane(*_printOption);

  PrintOptionConverter::convertToCanonicalPpdKeyword(*_printOption, true);
  _codec->saveOptions(ticket, *_printOption, _defaultPrintOption ? &*_defaultPrintOption : nullptr,
                      ppdDictionary);
  PrintOptionConverter::convertToInternalPpdKeyword(*_printOption);
  if (ppdDictionary)
    std::erase_if(*ppdDictionary, [&](const auto& e) { return !_printOption->count(e.first); });
  return _checkUIConstraint(ticket, ppdDictionary) ? ps::kPMSaveRefusedByConstraint : ps::noErr;
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_restorePrintOptionToUi(Ticket* ticket, Dictionary* ppdDictionary) {
  try {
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

  _jobEntries.restore(*_store, ticket, [this](const std::string& path) { _selectFavoriteWithPath(path); });

  _updateJobNameUI();
  if (_printOption) _restoreValuesToPane(*_printOption);
  _checkDifferenceFromCurrentFavorite(true);
  return ps::noErr;
}

// ---------------------------------------------------------------------------
// The host's PPD and the device data read

std::optional<Value> KvmoPDEByCocoa::sendCommand(const std::string& listName) {
  return _hostPpd->readList(listName);
}

std::optional<std::string> KvmoPDEByCocoa::ppdxReadData(ppd_file_t* ppd, const char* name,
                                                        std::size_t* size) {
  return PpdDataAttributeReader::readData(ppd, name, size);
}

// ---------------------------------------------------------------------------
// Notifications

void KvmoPDEByCocoa::configuringNotification(bool observe) {
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this);
  if (!observe) return;
  for (const char* key : kObservedKeys)
    center.addObserver(this, std::string(key), nullptr,
                       [this](const platform::Notification& n) { keyChangeNotification(n); });
}

void KvmoPDEByCocoa::keyChangeNotification(const platform::Notification&) {
  if (!_printOption) _printOption = Dictionary{};
  _gatherValuesFromPane(*_printOption);
  if (_isIntializedUi) {
    auto mode = _panePlugInMgr->getStringValueFromKey("SamplePrintMode");
    if (mode) (*_printOption)["SamplePrintMode"] = *mode;
  }
  _checkDifferenceFromCurrentFavorite(false);
}

bool KvmoPDEByCocoa::_takeDetailedSettings() {
  auto gathered = _panePlugInMgr->gatherPrintOptionValues(Value(), false, false, false);
  if (!gathered || gathered->empty()) return true;
  if (!_panePlugInMgr->isPrintOptionConsistencyCheck(*gathered)) return false;
  _printOption = std::move(*gathered);
  _restoreValuesToPane(*_printOption);
  _checkDifferenceFromCurrentFavorite(false);
  return true;
}

void KvmoPDEByCocoa::_updatePaneFromModel() {
  if (_printOption) _restoreValuesToPane(*_printOption);
  _updateJobNameUI();
}

// ---------------------------------------------------------------------------
// The main view

void KvmoPDEByCocoa::_buildUi() {
  if (_isIntializedUi) return;
  guarded("_buildUi", [&] {
    _loadView();
    _isHiddenNumCopies = _panePlugInMgr->isHiddenNumCopies();
    _isHiddenDuplex = _panePlugInMgr->isHiddenDuplex();
    _isHiddenCollate = _panePlugInMgr->isHiddenCollate();
    _isIntializedUi = true;
  });
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_gatherValuesFromPane(Dictionary&) { return ps::noErr; }

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_restoreValuesToPane(const Dictionary&) { return ps::noErr; }

bool KvmoPDEByCocoa::_checkUIConstraint(Ticket* ticket, Dictionary* ppdDictionary) {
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

void KvmoPDEByCocoa::_updateJobNameUI() {}

std::optional<std::string> KvmoPDEByCocoa::_selectedFavoritePath() const { return std::nullopt; }

void KvmoPDEByCocoa::_selectFavoriteWithPath(const std::string&) {}

void KvmoPDEByCocoa::_checkDifferenceFromCurrentFavorite(bool) {}

}  // namespace ComTavRinKZ2M4_Plugin
