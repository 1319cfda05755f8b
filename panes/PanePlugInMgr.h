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
#include "panes/PanePlugInInterface.h"
#include "platform/Bundle.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/View.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSLMgr;
class RVSLUI;

// One entry of the plug-in table: the pane controller and the bundle it came
// from. The object is what the bundle's principal class made; the interface
// is the same object seen as a pane controller.
struct PlugInEntry {
  std::shared_ptr<platform::Object> paneConroller;
  std::shared_ptr<platform::Bundle> bundle;
  PanePlugInInterface* controller() const { return dynamic_cast<PanePlugInInterface*>(paneConroller.get()); }
};

// Option key -> control, filled by setupRVSLUIControls.
using RVSLUIDictionary = std::map<std::string, std::shared_ptr<RVSLUI>>;

class PanePlugInMgr {
 public:
  PanePlugInMgr();
  ~PanePlugInMgr();
  PanePlugInMgr(const PanePlugInMgr&) = delete;
  PanePlugInMgr& operator=(const PanePlugInMgr&) = delete;

  static std::shared_ptr<PanePlugInMgr> sharedInstance();
  // The live manager, without making one; none while no panel holds one.
  static std::shared_ptr<PanePlugInMgr> existingInstance();

  // ---- Pane plug-ins and the panes tree ----

  bool loadPlugIns();
  // The panes tree; none (and a log line) when it cannot be read, tried again next time.
  const platform::Dictionary* panesTreeDictionary();
  bool rebuildPanes(const std::string& ppdFileName, const std::string& panesTreeName);
  // Table names in table order.
  std::vector<std::string> tableNames() const;
  const std::map<std::string, PlugInEntry>& plugInTable() const { return _plugInTable; }
  std::shared_ptr<PanePlugInInterface> _loadPaneControllerWithName(const std::string& bundleName);
  bool _loadPaneControllerAtPath(const std::string& path, const std::optional<std::string>& roleName);
  PanePlugInInterface* paneControllerOfBundleName(const std::string& tableName);
  std::optional<std::string> panelNameOfBundleName(const std::string& tableName);
  std::shared_ptr<platform::ui::View> panelViewOfBundleName(const std::string& tableName);
  std::optional<std::string> roleName(const PanePlugInInterface* controller) const;
  bool loadPanelView();
  std::shared_ptr<platform::ui::View> safeInvokePanelViewFor(PanePlugInInterface* controller);
  // "+" splits a table name into bundle name and role.
  static void _separateBundleName(const std::string& name, std::string* bundleName,
                                  std::optional<std::string>* roleName);
  static std::string _composeBundleName(const std::string& bundleName,
                                        const std::optional<std::string>& roleName);
  // Bundle name -> roles, depth first over a node of the panes tree.
  static void _gatherPlugInRoleNames(const platform::Dictionary& node,
                                     std::map<std::string, std::vector<std::string>>& roles);
  static void _populatePlugInNamesArray(const platform::Dictionary& node, std::vector<std::string>& names);
  void willShowAllBundle();

  // ---- Registering and binding a pane's controls ----

  void buildPaneUi(PanePlugInInterface& controller, const std::shared_ptr<platform::Bundle>& bundle);
  bool setupRVSLUIControls(const std::vector<std::shared_ptr<platform::ui::View>>* controls,
                           const platform::Dictionary* controlDictionary, RVSLUIDictionary* outputDictionary,
                           const std::shared_ptr<platform::Bundle>& bundle);
  // The option controls of a view: direct subviews whose class name holds
  // "RVSLUI", and those on every tab of a tab view among them.
  static std::vector<std::shared_ptr<platform::ui::View>> getRVSLUIControls(const platform::ui::View& view);
  static std::shared_ptr<RVSLUI> getRVSLUIOneControl(const std::vector<std::shared_ptr<RVSLUI>>& controls,
                                                     std::string_view key);

  // ---- Toolkit controls bound to PPD keywords ----

  void _buildControl(platform::ui::View* control, const std::string& key,
                     const std::optional<std::string>& title);
  void addMenuItem(platform::ui::Menu* menu, const std::optional<std::string>& mainKeyword,
                   const std::optional<std::string>& optionAlias,
                   const std::optional<std::string>& optionKeyword);
  void setMenuItem(platform::ui::MenuItem* item, const std::optional<std::string>& mainKeyword,
                   const std::optional<std::string>& optionAlias,
                   const std::optional<std::string>& optionKeyword);
  static platform::Value representedObjectOfMenuItem(const platform::ui::MenuItem* item,
                                                     std::string_view key);
  static platform::Value representedObject(const platform::ui::View* control, std::string_view key);
  platform::Value _getValueFromControl(platform::ui::View* control);
  platform::Value getValueFromControl(platform::ui::View* control) { return _getValueFromControl(control); }
  void _setValueToControl(platform::ui::View* control, const platform::Value& value);
  // Runs the control's action on its target on the next pass of the run
  // loop, in the modal-panel mode.
  void delayedAction(platform::ui::Control* control);
  platform::Value selectedOptionKeyword(const std::string& key);
  platform::Value _selectedOptionKeyword(const std::string& key, const void* sender);
  std::optional<std::string> _selectedOptionAliaskeyword(const std::string& key, const void* sender);
  static std::optional<std::string> _stringFromObject(const platform::Value& value);
  void getAlias(std::optional<std::string>* mainAlias, std::optional<std::string>* optionAlias,
                const std::optional<std::string>& mainKeyword,
                const std::optional<std::string>& optionKeyword);
  std::optional<std::string> _mainAlias(const std::string& mainKeyword);
  static std::optional<std::string> _localizedStringInPlugin(const std::string& key,
                                                             const platform::Bundle* bundle);
  static std::shared_ptr<platform::ui::Image> imageWithName(const std::string& name,
                                                            const platform::Bundle* bundle);
  static void setHidden(bool hidden, const std::vector<std::shared_ptr<platform::ui::View>>& conrtols);
  static void setEnabled(bool enabled,
                         const std::vector<std::shared_ptr<platform::ui::View>>& dependentConrtols);
  bool _isEnable(const platform::Value& /*fileType*/, bool useServerSetting, bool /*sameSettingForNext*/,
                 bool /*unifiedFileType*/) const {
    return !useServerSetting;
  }
  platform::Value resolveItem(const platform::Value& item) const { return item; }
  platform::Value resolveItem(const platform::Value& item, bool) const { return item; }
  // Hooks the panel and the detailed-settings dialog call on every pane; in
  // this system a pane's enabled states, its revert and its parent window
  // need nothing from the manager, so each does nothing by design.
  void updateEnabledStatesByBundleName(const std::string&, const platform::Value&, bool, bool, bool) {}
  void revertToDefaultByBundleName(const std::string&) {}
  void setParentWindow(const void*) {}
  void setPDEObject(const void* panel) { _PDEObject = panel; }
  const void* PDEObject() const { return _PDEObject; }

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
  platform::Value _defaultOptionKeyword(const std::string& key);
  bool isPrintOptionConsistencyCheck(const platform::Dictionary& printOption);
  // The alias of a choice: the PPD's, else the bundle's strings, else the
  // plug-in's; a profile alias replaces it when profile descriptions hold the key.
  std::optional<std::string> _optionAlias(std::string_view mainKeyword, std::string_view optionKeyword,
                                          const platform::Bundle* bundle = nullptr,
                                          PanePlugInInterface* paneController = nullptr,
                                          const platform::Dictionary* printOption = nullptr,
                                          const ProfileUiInformations* profileUiInfo = nullptr,
                                          const platform::Dictionary* profileDictionary = nullptr);
  std::optional<std::string> _optionAliasForProfile(std::string_view mainKeyword,
                                                    std::string_view optionKeyword,
                                                    const std::optional<std::string>& optionAlias,
                                                    const platform::Bundle* bundle,
                                                    PanePlugInInterface* paneController,
                                                    const ProfileUiInformations& profileUiInfo,
                                                    const platform::Dictionary* profileDictionary);

  // Profiles.
  void _setProfilePath(const std::string& path);
  void updateProfilesOfAllBundles(const std::string& path);
  void updateProfileByBundleName(const std::string& tableName, const std::string& path);
  platform::Dictionary dictionaryOfCurrentProfile();
  const std::string& currentProfilePath() const { return _currentProfilePath; }
  void _addProfileItem(const std::string& key, platform::ui::PopUpButton* control, int lastNo,
                       const std::string& option, const platform::Bundle* bundle);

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
  std::optional<platform::Dictionary> _panesTreeDictionary;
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
  const void* _PDEObject = nullptr;
  ListReader _listReader;
  const void* _listReaderOwner = nullptr;
  bool _isInitializedNetworkData = false;
};

}  // namespace ComTavRinKZ2M4_Plugin
