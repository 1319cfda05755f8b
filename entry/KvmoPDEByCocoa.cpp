#include "entry/KvmoPDEByCocoa.h"

#include <algorithm>

#include "entry/DetailedSettingsWinController.h"
#include "options/PpdDataAttributeReader.h"
#include "options/PrintOptionConverter.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/URL.h"
#include "platform/print/PrintSettings.h"
#include "platform/ui/LayoutResources.h"
#include "platform/ui/Window.h"
#include "util/BundleFunctions.h"
#include "util/OSVersion.h"
#include "util/StringEscapeConverter.h"

namespace ComTavRinKZ2M4_Plugin {

namespace ps = platform::print;
using platform::Dictionary;
using platform::Value;

namespace {

const char* const kObservedKeys[] = {"PagePrintOnCenter", "StapleMode", "Punch_PunchHoles",       "Fold",
                                     "OutputTray",        "OffsetMode", "AutoTraySettingToBypass"};

const StringEscapeConverter& customValueConverter() {
  static const StringEscapeConverter converter = [] {
    StringEscapeConverter c;
    c.replace("%", "%x25");
    c.replace("'", "%x27");
    c.replace(",", "%x2C");
    return c;
  }();
  return converter;
}

// How booleans travel wherever text is required.
std::string textOf(const Value& value) {
  if (value.isBool()) return platform::boolText(value.asBool());
  return value.toText();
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
  _selectedProfilePath = "";
  _specificJobNameValue = "Auto";
  _escapedJobNameValue = "";
  _jobNameValue = "";
  _isMyPluginPDE = false;
  _isIntializedUi = false;
  _useConstraintHandling =
      _pdePluginCallbackObject && _pdePluginCallbackObject->answersWillChangePPDOptionKeyValue();

  _panePlugInMgr = PanePlugInMgr::sharedInstance();
  _panePlugInMgr->loadPlugIns();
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
  auto session = _pdePluginCallbackObject->printSession();
  std::shared_ptr<ps::Printer> printer;
  if (ps::PMSessionGetCurrentPrinter(session.get(), &printer) != ps::noErr || !printer) return;
  platform::URL url;
  if (ps::PMPrinterCopyDeviceURI(printer.get(), &url) != ps::noErr) return;
  auto host = platform::CFURLCopyHostName(&url);
  if (!host) return;
  auto name = hostNameFromDeviceHost(*host);
  if (!name) return;
  _hostName = *name;
  _panePlugInMgr->setHostName(_hostName);
}

std::optional<std::string> KvmoPDEByCocoa::hostNameFromDeviceHost(const std::string& deviceHost) {
  std::string host = deviceHost;
  if (host.rfind("v1.", 0) == 0) {
    // A link-local IPv6 literal with its zone, as device URIs write it.
    host.erase(0, 3);
    if (auto plus = host.find('+'); plus != std::string::npos) host[plus] = '%';
  }
  return host;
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
  try {
    auto layout = platform::ui::loadLayoutNamed("PDE_UI_ByCocoa", *_plugInBundle, this);
    if (layout) _layout = std::make_shared<platform::ui::Layout>(std::move(*layout));
  } catch (...) {
    auto caught = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## exception caught in panelView %@: %@", caught.name, caught.reason));
  }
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

bool KvmoPDEByCocoa::saveValuesAndReturnError(ps::PanelError*) {
  OSStatus status = ps::noErr;
  try {
    status = _gatherPrintOptionFromUi(nullptr, nullptr);
  } catch (...) {
    auto caught = platform::describeCurrentException();
    platform::systemLog(platform::format("### ## exception caught in saveValuesAndReturnError %@: %@",
                                         caught.name, caught.reason));
    return true;
  }
  if (status != ps::noErr) {
    platform::systemLog(platform::format("### ## err=%d saveValuesAndReturnError", status));
    return false;
  }
  return true;
}

bool KvmoPDEByCocoa::restoreValuesAndReturnError(ps::PanelError*) {
  OSStatus status = ps::noErr;
  try {
    _setDefaults();
    if (_defaultPrintOption) _restoreValuesToPane(*_defaultPrintOption);
    status = _restorePrintOptionToUi(nullptr, nullptr);
  } catch (...) {
    auto caught = platform::describeCurrentException();
    platform::systemLog(platform::format("### ## exception caught in restoreValuesAndReturnError %@: %@",
                                         caught.name, caught.reason));
    return true;
  }
  if (status != ps::noErr) {
    platform::systemLog(platform::format("### ## err=%d restoreValuesAndReturnError", status));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Save and restore

void KvmoPDEByCocoa::_handOnPpdChoice(const std::string& key, const std::string& choice,
                                      Dictionary* ppdDictionary) {
  if (ppdDictionary) {
    (*ppdDictionary)[key] = choice;
  } else if (_useConstraintHandling && _pdePluginCallbackObject) {
    _pdePluginCallbackObject->willChangePPDOptionKeyValue(key, choice);
  }
}

void KvmoPDEByCocoa::_routeSavedOption(Ticket* ticket, const std::string& key, const Value& value,
                                       Dictionary* ppdDictionary) {
  std::string text = textOf(value);
  if (_panePlugInMgr->isExistsInPpd(key, std::string_view(text))) {
    _handOnPpdChoice(key, text, ppdDictionary);
    std::optional<std::string> existing;
    if (_customTicketGetString(ticket, key, &existing) == ps::noErr && existing)
      _customTicketSetString(ticket, key, std::nullopt);
    return;
  }
  _customTicketSetString(ticket, key, text);
  if (_panePlugInMgr->isExistsInPpd(key, std::nullopt)) {
    if (_defaultPrintOption) {
      if (const Value* d = platform::dictFind(*_defaultPrintOption, key))
        _handOnPpdChoice(key, textOf(*d), ppdDictionary);
    }
  } else if (ppdDictionary) {
    ppdDictionary->erase(key);
  }
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_gatherPrintOptionFromUi(Ticket* ticket, Dictionary* ppdDictionary) {
  _customTicketSetString(ticket, "TNSpecificJobName", _specificJobNameValue);
  _customTicketSetString(ticket, "JobName", _escapedJobNameValue);
  if (auto favorite = _selectedFavoritePath(); favorite && !favorite->empty())
    _customTicketSetString(ticket, "FavoriteName", *favorite);
  _customTicketSetString(ticket, "ProfilePath", _selectedProfilePath);

  if (!_printOption) _printOption = Dictionary{};
  _panePlugInMgr->setDelegate(this);
  _detailedSettingsWinController->reformatPrintOption(*_printOption);
  _panePlugInMgr->setDelegate(nullptr);
  _gatherValuesFromPane(*_printOption);

  PrintOptionConverter::convertToCanonicalPpdKeyword(*_printOption, true);
  // Routing may write custom entries only; it never changes the dictionary
  // it walks, but work on a copy so that a future change cannot break the walk.
  const Dictionary canonical = *_printOption;
  for (const auto& [key, value] : canonical) _routeSavedOption(ticket, key, value, ppdDictionary);
  PrintOptionConverter::convertToInternalPpdKeyword(*_printOption);

  if (ppdDictionary) {
    for (auto it = ppdDictionary->begin(); it != ppdDictionary->end();) {
      if (!_printOption->count(it->first))
        it = ppdDictionary->erase(it);
      else
        ++it;
    }
  }
  return _checkUIConstraint(ticket, ppdDictionary) ? ps::kPMSaveRefusedByConstraint : ps::noErr;
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_restorePrintOptionToUi(Ticket* ticket, Dictionary* ppdDictionary) {
  try {
    PpdFileExt* ppd = _useConstraintHandling ? _PPD() : nullptr;
    if (_printOption) {
      PrintOptionConverter::convertToCanonicalPpdKeyword(*_printOption, true);
      for (auto& [key, value] : *_printOption) {
        std::optional<std::string> custom;
        if (_customTicketGetString(ticket, key, &custom) == ps::noErr && custom) {
          value = *custom;
          continue;
        }
        if (ppdDictionary) {
          if (const Value* v = platform::dictFind(*ppdDictionary, key)) {
            value = *v;
            continue;
          }
        }
        if (ppd) {
          Value marked = ppd->findMarkedChoice(key);
          if (!marked.isNone()) value = std::move(marked);
        }
      }
      PrintOptionConverter::convertToInternalPpdKeyword(*_printOption);
      _panePlugInMgr->restorePrintOptionValues(_printOption);
    }
  } catch (...) {
    // A PrintOption that cannot be restored keeps its defaults; the job-name,
    // favorite and profile entries are still read below.
  }

  std::optional<std::string> value;
  if (_customTicketGetString(ticket, "TNSpecificJobName", &value) == ps::noErr && value)
    _specificJobNameValue = *value;
  value.reset();
  if (_customTicketGetString(ticket, "JobName", &value) == ps::noErr && value) {
    _escapedJobNameValue = *value;
    _jobNameValue = *value;
  }
  value.reset();
  if (_customTicketGetString(ticket, "FavoriteName", &value) == ps::noErr && value && !value->empty())
    _selectFavoriteWithPath(*value);
  value.reset();
  if (_customTicketGetString(ticket, "ProfilePath", &value) == ps::noErr && value)
    _selectedProfilePath = *value;

  _updateJobNameUI();
  if (_printOption) _restoreValuesToPane(*_printOption);
  _checkDifferenceFromCurrentFavorite(true);
  return ps::noErr;
}

// ---------------------------------------------------------------------------
// Print settings and tickets

ps::PrintSettings* KvmoPDEByCocoa::_printSettings() const {
  if (!_pdePluginCallbackObject) return nullptr;
  return _pdePluginCallbackObject->printSettings().get();
}

std::string KvmoPDEByCocoa::customTicketKey(std::string_view optionKey) {
  return std::string(kCustomTicketKeyPrefix) + std::string(optionKey);
}

std::string KvmoPDEByCocoa::escapeCustomValue(std::string_view value) {
  return customValueConverter().escape(value);
}

std::string KvmoPDEByCocoa::unescapeCustomValue(std::string_view value) {
  return customValueConverter().unEscape(value);
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_ticketGetString(Ticket* ticket, const std::string& key,
                                                          std::optional<std::string>* value) {
  if (key.empty()) return ps::paramErr;
  std::optional<std::string> text;
  OSStatus status;
  if (_useConstraintHandling) {
    ps::PrintSettings* settings = _printSettings();
    if (!settings) return ps::paramErr;
    Value stored;
    status = ps::PMPrintSettingsGetValue(settings, key, &stored);
    if (status == ps::noErr) {
      if (stored.isString())
        text = stored.asString();
      else if (stored.isNumber())
        text = stored.toText();
    }
  } else {
    if (!ticket) return ps::paramErr;
    std::string stored;
    status = ps::PMTicketGetCFString(ticket, 0, 0, key, &stored);
    if (status == ps::noErr) text = std::move(stored);
  }
  if (status == ps::noErr && value)
    *value = text ? std::optional<std::string>(unescapeCustomValue(*text)) : std::nullopt;
  return status;
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_ticketSetString(Ticket* ticket, const std::string& key,
                                                          const std::optional<std::string>& value) {
  if (key.empty()) return ps::paramErr;
  std::optional<std::string> escaped;
  if (value) escaped = escapeCustomValue(*value);
  if (_useConstraintHandling) {
    ps::PrintSettings* settings = _printSettings();
    if (!settings) return ps::paramErr;
    return ps::PMPrintSettingsSetValue(settings, key, escaped ? Value(*escaped) : Value());
  }
  if (!ticket || !escaped) return ps::paramErr;
  return ps::PMTicketSetCFString(ticket, kPanelKind, key, *escaped, false);
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_ticketGetSInt32(Ticket* ticket, const std::string& key,
                                                          std::int32_t* value) {
  if (_useConstraintHandling) {
    ps::PrintSettings* settings = _printSettings();
    if (!settings || key.empty()) return ps::paramErr;
    Value stored;
    if (ps::PMPrintSettingsGetValue(settings, key, &stored) != ps::noErr || !stored.isNumber())
      return ps::paramErr;
    if (value) *value = static_cast<std::int32_t>(stored.intValue());
    return ps::noErr;
  }
  if (!ticket) return ps::paramErr;
  return ps::PMTicketGetSInt32(ticket, 0, 0, key, value);
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_customTicketGetString(Ticket* ticket, const std::string& key,
                                                                std::optional<std::string>* value) {
  if (key.empty()) return ps::noErr;
  OSStatus status = _ticketGetString(ticket, customTicketKey(key), value);
  if (status != ps::noErr && status != ps::kPMKeyNotFound)
    platform::systemLog(platform::format("### ## err=%ld fail to get custom-ticket for %@.", status, key));
  return status;
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_customTicketSetString(Ticket* ticket, const std::string& key,
                                                                const std::optional<std::string>& value) {
  if (key.empty()) return ps::noErr;
  OSStatus status = _ticketSetString(ticket, customTicketKey(key), value);
  if (status != ps::noErr)
    platform::systemLog(platform::format("### ## err=%d fail to set custom-ticket (%@=%@).", status, key,
                                         value ? Value(*value) : Value()));
  return status;
}

void KvmoPDEByCocoa::removedObjectByGatheringPrintOption(const std::string& key) {
  _customTicketSetString(nullptr, key, std::nullopt);
}

// ---------------------------------------------------------------------------
// The host's PPD and the device data read

PpdFileExt* KvmoPDEByCocoa::_PPD() {
  if (!_ppdFile) {
    ppd_file_t* ppd =
        (_useConstraintHandling && _pdePluginCallbackObject) ? _pdePluginCallbackObject->ppdFile() : nullptr;
    if (!ppd) {
      platform::systemLog("### ## ppd_file_t is nil");
      return nullptr;
    }
    _ppdFile = std::make_unique<PpdFileExt>(ppd);
  }
  return _ppdFile.get();
}

std::optional<Value> KvmoPDEByCocoa::sendCommand(const std::string& listName) {
  ppd_file_t* ppd = _pdePluginCallbackObject ? _pdePluginCallbackObject->ppdFile() : nullptr;
  if (!isOSVer_After10_9() && _pdePluginCallbackObject) {
    std::shared_ptr<ps::Printer> printer;
    auto session = _pdePluginCallbackObject->printSession();
    ps::PMSessionGetCurrentPrinter(session.get(), &printer);
    OSStatus status = ps::PMPrinterSendCommand(printer.get(), "ReportLevels", listName, nullptr);
    platform::systemLog(platform::format("### ### return %d", status));
  }
  return PpdDataAttributeReader::readList(ppd, listName);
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

void KvmoPDEByCocoa::_updatePaneFromModel() {
  if (_printOption) _restoreValuesToPane(*_printOption);
  _updateJobNameUI();
}

// ---------------------------------------------------------------------------
// The main view

void KvmoPDEByCocoa::_buildUi() {
  if (_isIntializedUi) return;
  try {
    _loadView();
    _isHiddenNumCopies = _panePlugInMgr->isHiddenNumCopies();
    _isHiddenDuplex = _panePlugInMgr->isHiddenDuplex();
    _isHiddenCollate = _panePlugInMgr->isHiddenCollate();
    _isIntializedUi = true;
  } catch (...) {
    auto caught = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## exception caught in _buildUi %@: %@", caught.name, caught.reason));
  }
}

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_gatherValuesFromPane(Dictionary&) { return ps::noErr; }

KvmoPDEByCocoa::OSStatus KvmoPDEByCocoa::_restoreValuesToPane(const Dictionary&) { return ps::noErr; }

bool KvmoPDEByCocoa::_checkUIConstraint(Ticket* ticket, Dictionary* ppdDictionary) {
  std::optional<std::string> duplex;
  std::int32_t mode = 0;
  if (_ticketGetSInt32(ticket, "com.apple.print.PrintSettings.PMDuplexing", &mode) == ps::noErr) {
    if (mode == 1)
      duplex = "None";
    else if (mode == 2)
      duplex = "DuplexNoTumble";
    else if (mode == 3)
      duplex = "DuplexTumble";
  }
  Value mediaType;
  if (_useConstraintHandling) {
    if (PpdFileExt* ppd = _PPD()) mediaType = ppd->findMarkedChoice("TNMediaType");
  } else if (ppdDictionary) {
    if (const Value* v = platform::dictFind(*ppdDictionary, "TNMediaType")) mediaType = *v;
  }
  Dictionary conflict = _panePlugInMgr->resloveConflictAlertDuplex(duplex, mediaType, 1);
  // This system's resolution never reports a conflict: with no alert in the
  // answer there is nothing to ask and no violation.
  return conflict.count("alert") != 0;
}

void KvmoPDEByCocoa::_updateJobNameUI() {}

std::optional<std::string> KvmoPDEByCocoa::_selectedFavoritePath() const { return std::nullopt; }

void KvmoPDEByCocoa::_selectFavoriteWithPath(const std::string&) {}

void KvmoPDEByCocoa::_checkDifferenceFromCurrentFavorite(bool) {}

}  // namespace ComTavRinKZ2M4_Plugin
