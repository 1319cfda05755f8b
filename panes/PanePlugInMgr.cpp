#include "panes/PanePlugInMgr.h"

#include <array>

#include "favorites/AppPreference.h"
#include "options/EncoderLibrary.h"
#include "platform/FileServices.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "rvsl/RVSLMgr.h"
#include "rvsl/RVSLUI.h"
#include "util/AlertFunctions.h"
#include "util/BundleFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

std::weak_ptr<PanePlugInMgr>& sharedSlot() {
  static std::weak_ptr<PanePlugInMgr> slot;
  return slot;
}

// The print server's resource lists, in the order of their getters.
enum ServerList : std::size_t {
  kStackerInfoList,
  kFeederInfoList,
  kDeviceList,
  kJobFolder,
  kPrePostDevice,
  kNoteFile,
  kCustomNoteFile,
  kPagenationFile,
  kFormFile,
  kWaterMarkFile,
  kTrappingFile,
  kNormalizerFile,
  kImpositionFile,
  kFont,
  kDensityAdjustProfile,
  kUserTrcProfile,
  kDeviceLinkFile,
  kCalibFile,
  kServerListCount
};

constexpr std::array<const char*, kServerListCount> kServerListNames = {"StackerInfoList",
                                                                        "FeederInfoList",
                                                                        "DeviceList",
                                                                        "JobFolder",
                                                                        "PrePostDevice",
                                                                        "JobResource-NOTE",
                                                                        "JobResource-CUSTOM_NOTE",
                                                                        "JobResource-PAGENATION",
                                                                        "JobResource-FORM",
                                                                        "JobResource-WATERMARK",
                                                                        "JobResource-TRAPPING",
                                                                        "JobResource-NORMALIZER",
                                                                        "JobResource-IMPOSITION",
                                                                        "Font",
                                                                        "DensityAdjustProfile",
                                                                        "UserTrcProfile",
                                                                        "DeviceLinkFile",
                                                                        "CalibFile"};

bool infoFlag(const platform::Bundle& bundle, std::string_view key) {
  const platform::Value* value = bundle.objectForInfoDictionaryKey(key);
  return value && value->boolValue();
}

// "a string unchanged; anything else True or False by its boolean value"
std::optional<std::string> stringFromObject(const platform::Value& value) {
  if (value.isNone()) return std::nullopt;
  if (const std::string* s = value.stringIf()) return *s;
  return std::string(platform::boolText(value.boolValue()));
}

}  // namespace

PanePlugInMgr::PanePlugInMgr() : _rvslMgr(std::make_unique<RVSLMgr>()) {
  _rvslMgr->setInitializedNetworkDataCheck([this] { return _isInitializedNetworkData; });
  auto bundle = BSPrincipalBundle();
  if (!bundle) return;
  _resourcePath = bundle->resourcePath();
  if (const platform::Value* pod = bundle->objectForInfoDictionaryKey("TNPOD"); pod && pod->isString()) {
    _uiPOD = pod->asString();
    std::string candidate = _resourcePath + "/" + pod->asString() + ".plist";
    if (platform::FileServices::fileExists(candidate)) _uiFilePath = candidate;
  }
  const platform::Value* tree = bundle->objectForInfoDictionaryKey("TNTabTreeView");
  _uiTabTreeView = tree && tree->isBool() && tree->asBool();
  _isHiddenNumCopies = infoFlag(*bundle, "isHiddenNumCopies");
  _isHiddenDuplex = infoFlag(*bundle, "isHiddenDuplex");
  _isHiddenCollate = infoFlag(*bundle, "isHiddenCollate");
  _rvslMgr->setPdeResourcePath(_resourcePath);
  loadEncDec(_resourcePath);
}

PanePlugInMgr::~PanePlugInMgr() { unloadEncDec(); }

std::shared_ptr<PanePlugInMgr> PanePlugInMgr::sharedInstance() {
  auto manager = sharedSlot().lock();
  if (!manager) {
    manager = std::make_shared<PanePlugInMgr>();
    sharedSlot() = manager;
  }
  return manager;
}

std::shared_ptr<PanePlugInMgr> PanePlugInMgr::existingInstance() { return sharedSlot().lock(); }

bool PanePlugInMgr::loadPlugIns() { return !_plugInTable.empty(); }

void PanePlugInMgr::_storePlugIn(const std::string& tableName, PlugInEntry entry) {
  _plugInTable[tableName] = std::move(entry);
}

void PanePlugInMgr::willShowAllBundle() { _isInitializedNetworkData = true; }

std::unique_ptr<PpdFileExt> PanePlugInMgr::_ppdFileWithName(const std::string& name) const {
  auto bundle = BSPrincipalBundle();
  if (!bundle || name.empty()) return nullptr;
  auto path = bundle->pathForResource(name, "ppd");
  if (!path) path = bundle->pathForResource(name, "");
  if (!path) return nullptr;
  return PpdFileExt::initWithContentsOfFile(*path);
}

PpdFileExt* PanePlugInMgr::ppdInformation() {
  if (!_ppdFile) {
    auto name = AppPreference::sharedInstance()->ppdFileNameWithAppName(std::nullopt);
    if (name) _ppdFile = _ppdFileWithName(*name);
  }
  return _ppdFile.get();
}

bool PanePlugInMgr::isExistsInPpd(std::string_view mainKeyword,
                                  std::optional<std::string_view> optionKeyword) {
  if (mainKeyword.empty()) return false;
  PpdFileExt* ppd = ppdInformation();
  if (!ppd) return false;
  return optionKeyword ? ppd->isExists(mainKeyword, *optionKeyword) : ppd->isExists(mainKeyword);
}

platform::Dictionary PanePlugInMgr::_defaultValueDictionary() {
  // A snapshot of the values at the first request: later changes of the
  // controls are not defaults.
  if (!_defaultDictionary)
    _defaultDictionary = _rvslMgr ? _rvslMgr->getAllValueDictionary() : platform::Dictionary{};
  return *_defaultDictionary;
}

platform::Dictionary PanePlugInMgr::defaultSettings() { return _defaultValueDictionary(); }

std::optional<platform::Dictionary> PanePlugInMgr::gatherPrintOptionValues(const platform::Value&,
                                                                           bool useServerSetting, bool,
                                                                           bool) {
  if (useServerSetting || !_rvslMgr) return std::nullopt;
  return _rvslMgr->getAllValueDictionary();
}

bool PanePlugInMgr::restorePrintOptionValues(const std::optional<platform::Dictionary>& printOption) {
  if (_plugInTable.empty() || !printOption) return true;
  try {
    if (_rvslMgr) _rvslMgr->setSettings(*printOption);
  } catch (...) {
    const platform::CaughtException caught = platform::describeCurrentException();
    platform::systemLog(platform::format("### ## exception caught in restorePrintOptionValues %@: %@",
                                         caught.name, caught.reason));
    ExceptionAlert(caught);
  }
  return true;
}

void PanePlugInMgr::updateEnabledStates(const platform::Value&, bool, bool, bool) {}

std::optional<std::string> PanePlugInMgr::_optionAlias(std::string_view mainKeyword,
                                                       std::string_view optionKeyword) {
  if (mainKeyword.empty() || optionKeyword.empty()) return std::nullopt;
  PpdFileExt* ppd = ppdInformation();
  return ppd ? ppd->optionAlias(mainKeyword, optionKeyword) : std::nullopt;
}

std::optional<platform::Dictionary> PanePlugInMgr::summaryInfoFromPrintOption(
    const std::optional<platform::Dictionary>& printOption) {
  if (!printOption) return std::nullopt;
  platform::Dictionary summary;
  PpdFileExt* ppd = ppdInformation();
  for (const auto& [key, value] : *printOption) {
    auto text = stringFromObject(value);
    if (!text || !ppd) continue;
    auto title = ppd->mainAlias(key);
    auto valueText = _optionAlias(key, *text);
    if (title && valueText) summary[*title] = *valueText;
  }
  return summary;
}

void PanePlugInMgr::setRvslUiToRvslMgr(const std::shared_ptr<RVSLUI>& control) {
  if (!_rvslMgr || !control) return;
  _rvslMgr->addControl(control);
  auto& center = platform::NotificationCenter::defaultCenter();
  if (const auto& keyword = control->mainKeyword()) center.post(*keyword);
  for (const auto& child : control->childControls())
    if (const auto& keyword = child->mainKeyword()) center.post(*keyword);
}

bool PanePlugInMgr::validateBeforeChange(const std::string& key, const std::string& valueIf,
                                         const std::optional<std::string>& name) {
  return _rvslMgr ? _rvslMgr->validateBeforeChange(key, valueIf, name) : true;
}

void PanePlugInMgr::setStringValue(const std::string& value, const std::string& key) {
  if (_rvslMgr) _rvslMgr->setStringValue(key, value);
}

std::optional<std::vector<std::string>> PanePlugInMgr::setStringValueWithRestoreConfliction(
    const std::string& value, const std::string& key) {
  if (!_rvslMgr) return std::nullopt;
  return _rvslMgr->setStringValueWithRestoreConfliction(key, value);
}

void PanePlugInMgr::updateOldValue(const std::string& key) {
  if (_rvslMgr) _rvslMgr->updateOldValue(key);
}

std::optional<std::string> PanePlugInMgr::getStringValueFromKey(std::string_view key) const {
  return _rvslMgr ? _rvslMgr->getStringValue(key) : std::nullopt;
}

platform::Dictionary PanePlugInMgr::resloveConflictAlertDuplex(const std::optional<std::string>&,
                                                               const platform::Value&, int) {
  return {};
}

void PanePlugInMgr::setListReader(const void* owner, ListReader reader) {
  _listReader = std::move(reader);
  _listReaderOwner = _listReader ? owner : nullptr;
}

void PanePlugInMgr::clearListReader(const void* owner) {
  if (owner != _listReaderOwner) return;
  _listReader = nullptr;
  _listReaderOwner = nullptr;
}

std::optional<platform::Value> PanePlugInMgr::_listNamed(std::size_t list) {
  if (!_listReader) return std::nullopt;
  return _listReader(kServerListNames[list]);
}

std::optional<platform::Value> PanePlugInMgr::getStackerInfoList() { return _listNamed(kStackerInfoList); }
std::optional<platform::Value> PanePlugInMgr::getFeederInfoList() { return _listNamed(kFeederInfoList); }
std::optional<platform::Value> PanePlugInMgr::getDeviceList() { return _listNamed(kDeviceList); }
std::optional<platform::Value> PanePlugInMgr::getJobFolderList() { return _listNamed(kJobFolder); }
std::optional<platform::Value> PanePlugInMgr::getPrePostDeviceList() { return _listNamed(kPrePostDevice); }
std::optional<platform::Value> PanePlugInMgr::getNoteFileList() { return _listNamed(kNoteFile); }
std::optional<platform::Value> PanePlugInMgr::getCustomNoteFileList() { return _listNamed(kCustomNoteFile); }
std::optional<platform::Value> PanePlugInMgr::getPagenationFileList() { return _listNamed(kPagenationFile); }
std::optional<platform::Value> PanePlugInMgr::getFormFileList() { return _listNamed(kFormFile); }
std::optional<platform::Value> PanePlugInMgr::getWaterMarkFileList() { return _listNamed(kWaterMarkFile); }
std::optional<platform::Value> PanePlugInMgr::getTrappingFileList() { return _listNamed(kTrappingFile); }
std::optional<platform::Value> PanePlugInMgr::getNormalizerFileList() { return _listNamed(kNormalizerFile); }
std::optional<platform::Value> PanePlugInMgr::getImpositionFileList() { return _listNamed(kImpositionFile); }
std::optional<platform::Value> PanePlugInMgr::getFontList() { return _listNamed(kFont); }
std::optional<platform::Value> PanePlugInMgr::getDensityAdjustProfileList() {
  return _listNamed(kDensityAdjustProfile);
}
std::optional<platform::Value> PanePlugInMgr::getUserTrcProfileList() { return _listNamed(kUserTrcProfile); }
std::optional<platform::Value> PanePlugInMgr::getDeviceLinkFileList() { return _listNamed(kDeviceLinkFile); }
std::optional<platform::Value> PanePlugInMgr::getCalibFileList() { return _listNamed(kCalibFile); }

void PanePlugInMgr::getAllList() {
  // The getters' order backwards, from the calibration files to the stackers.
  for (std::size_t list = kServerListCount; list-- > 0;) _listNamed(list);
}

}  // namespace ComTavRinKZ2M4_Plugin
