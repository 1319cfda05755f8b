#pragma once
// The one process-wide manager of the pane plug-ins: it finds and keeps the
// pane controllers, owns the constraint engine, the plug-in's own copy of the
// PPD and the default values, reads the plug-in's Info.plist flags, and reads
// the print server's resource lists through the panel's device data read.
// It lives while any panel holds it (sharedInstance hands out the one live
// instance, or makes a new one when the last panel has let it go).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/PpdFileExt.h"
#include "platform/Bundle.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSLMgr;
class RVSLUI;

// One entry of the plug-in table: the pane controller and the bundle it came from.
struct PlugInEntry {
  std::shared_ptr<platform::Object> paneConroller;
  std::shared_ptr<platform::Bundle> bundle;
};

class PanePlugInMgr {
 public:
  PanePlugInMgr();
  ~PanePlugInMgr();
  PanePlugInMgr(const PanePlugInMgr&) = delete;
  PanePlugInMgr& operator=(const PanePlugInMgr&) = delete;

  static std::shared_ptr<PanePlugInMgr> sharedInstance();
  // The live manager, without making one; none while no panel holds one.
  static std::shared_ptr<PanePlugInMgr> existingInstance();

  // Pane plug-ins and the panes tree.
  bool loadPlugIns();
  // Keeps a loaded pane under its table name (the table exists from the
  // first pane on).
  void _storePlugIn(const std::string& tableName, PlugInEntry entry);
  void willShowAllBundle();

  // Reads a resource list by its name: the panel's device data read. None
  // when the PPD holds no such list or it does not parse.
  using ListReader = std::function<std::optional<platform::Value>(const std::string& listName)>;
  // The reader of the panel that registered last; `owner` names that panel,
  // so that a panel going away clears only its own reader.
  void setListReader(const void* owner, ListReader reader);
  void clearListReader(const void* owner);
  const void* listReaderOwner() const { return _listReaderOwner; }
  // The panel sets itself as delegate around a detailed-settings reformat.
  void setDelegate(const void* delegate) { _delegate = delegate; }
  const void* delegate() const { return _delegate; }

  void setHostName(const std::string& hostName) { _hostName = hostName; }
  const std::string& getHostName() const { return _hostName; }
  const std::string& destinationAddress() const { return _hostName; }

  // Info.plist flags of the plug-in bundle.
  const std::optional<std::string>& getUIFilePath() const { return _uiFilePath; }
  const std::optional<std::string>& isPOD() const { return _uiPOD; }
  bool getTabTreeView() const { return _uiTabTreeView; }
  bool isHiddenNumCopies() const { return _isHiddenNumCopies; }
  bool isHiddenDuplex() const { return _isHiddenDuplex; }
  bool isHiddenCollate() const { return _isHiddenCollate; }
  bool isForPDE() const { return true; }

  // The plug-in's own PPD (named by the "miscellaneous" informations).
  PpdFileExt* ppdInformation();
  bool isExistsInPpd(std::string_view mainKeyword, std::optional<std::string_view> optionKeyword);

  // Default values and whole-PrintOption operations.
  platform::Dictionary defaultSettings();
  platform::Dictionary _defaultValueDictionary();
  std::optional<platform::Dictionary> gatherPrintOptionValues(const platform::Value& fileType,
                                                              bool useServerSetting, bool sameSettingForNext,
                                                              bool unifiedFileType);
  bool restorePrintOptionValues(const std::optional<platform::Dictionary>& printOption);
  void updateEnabledStates(const platform::Value& bundleName, bool unifiedFileType, bool useServerSetting,
                           bool sameSettingForNext);
  std::optional<platform::Dictionary> summaryInfoFromPrintOption(
      const std::optional<platform::Dictionary>& printOption);
  std::optional<std::string> _optionAlias(std::string_view mainKeyword, std::string_view optionKeyword);

  // The constraint engine, made with the manager.
  RVSLMgr* rvslMgr() const { return _rvslMgr.get(); }
  // Registers a control (and its children) with the constraint engine and
  // announces its keyword, then each child's, so that every listener takes
  // the initial values into account.
  void setRvslUiToRvslMgr(const std::shared_ptr<RVSLUI>& control);
  // Passed to the constraint engine (value first, key second, as the panes
  // call them).
  bool validateBeforeChange(const std::string& key, const std::string& valueIf,
                            const std::optional<std::string>& name);
  void setStringValue(const std::string& value, const std::string& key);
  std::optional<std::vector<std::string>> setStringValueWithRestoreConfliction(const std::string& value,
                                                                               const std::string& key);
  void updateOldValue(const std::string& key);
  std::optional<std::string> getStringValueFromKey(std::string_view key) const;

  // The duplex and media-type conflict resolution of this system finds none.
  platform::Dictionary resloveConflictAlertDuplex(const std::optional<std::string>& duplex,
                                                  const platform::Value& mediaType, int order);

  bool isInitializedNetworkData() const { return _isInitializedNetworkData; }
  void setInitializedNetworkData(bool flag) { _isInitializedNetworkData = flag; }

  // The print server's resource lists, read from the PPD by name.
  std::optional<platform::Value> getStackerInfoList();
  std::optional<platform::Value> getFeederInfoList();
  std::optional<platform::Value> getDeviceList();
  std::optional<platform::Value> getJobFolderList();
  std::optional<platform::Value> getPrePostDeviceList();
  std::optional<platform::Value> getNoteFileList();
  std::optional<platform::Value> getCustomNoteFileList();
  std::optional<platform::Value> getPagenationFileList();
  std::optional<platform::Value> getFormFileList();
  std::optional<platform::Value> getWaterMarkFileList();
  std::optional<platform::Value> getTrappingFileList();
  std::optional<platform::Value> getNormalizerFileList();
  std::optional<platform::Value> getImpositionFileList();
  std::optional<platform::Value> getFontList();
  std::optional<platform::Value> getDensityAdjustProfileList();
  std::optional<platform::Value> getUserTrcProfileList();
  std::optional<platform::Value> getDeviceLinkFileList();
  std::optional<platform::Value> getCalibFileList();
  // Reads every list once, in the fixed order, and drops the results: on
  // systems before 10.9 each read asks the printer for its list first.
  void getAllList();

 private:
  std::optional<platform::Value> _listNamed(std::size_t list);
  std::unique_ptr<PpdFileExt> _ppdFileWithName(const std::string& name) const;

  std::unique_ptr<RVSLMgr> _rvslMgr;
  std::map<std::string, PlugInEntry> _plugInTable;
  std::unique_ptr<PpdFileExt> _ppdFile;
  std::optional<platform::Dictionary> _defaultDictionary;
  std::string _currentProfilePath;
  std::string _hostName;
  std::string _resourcePath;
  std::optional<std::string> _uiFilePath;
  std::optional<std::string> _uiPOD;
  bool _uiTabTreeView = false;
  bool _isHiddenNumCopies = false;
  bool _isHiddenDuplex = false;
  bool _isHiddenCollate = false;
  const void* _delegate = nullptr;
  ListReader _listReader;
  const void* _listReaderOwner = nullptr;
  bool _isInitializedNetworkData = false;
};

}  // namespace ComTavRinKZ2M4_Plugin
