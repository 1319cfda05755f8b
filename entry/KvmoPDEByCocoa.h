#pragma once
// The panel that the print dialog shows under "KZ Print Server". It holds the
// job's PrintOption, builds the main view and the panes, writes the options
// into the job's print settings when the dialog saves and reads them back
// when it restores. It also gives the rest of the plug-in the host's open PPD
// (_PPD) and the device data read (sendCommand), through which the print
// server's resource lists are taken from data attributes of the PPD.
//
// Every operation the print dialog calls returns a status or catches the
// exceptions of the code beneath it: nothing crosses into the host.

#include <cups/ppd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/CustomEntryCodec.h"
#include "entry/HostPpd.h"
#include "entry/JobEntries.h"
#include "entry/PrintSettingsStore.h"
#include "options/PpdFileExt.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/Value.h"
#include "platform/print/PrintDialogCallback.h"
#include "platform/print/PrintDialogExtension.h"
#include "platform/print/PrintStatus.h"
#include "platform/print/Ticket.h"
#include "platform/ui/LayoutOwner.h"

namespace platform::ui {
class Button;
class PopUpButton;
class TextField;
class View;
class Window;
}  // namespace platform::ui

namespace ComTavRinKZ2M4_Plugin {

class PanePlugInMgr;
class PdeAutomaticPaperTraySelection;
class DetailedSettingsWinController;
class RVSLUI;
struct RVSLPopupItem;

inline constexpr const char* kPanelName = "KZ Print Server";
inline constexpr const char* kPanelKind = "com.tavrin.kz2.psdriver.m4_plugin.main";

class KvmoPDEByCocoa : public platform::print::PrintDialogPanel, public platform::ui::LayoutOwner {
 public:
  using OSStatus = platform::print::OSStatus;
  using Ticket = platform::print::Ticket;

  // initWithCallback:bundle:
  KvmoPDEByCocoa(std::shared_ptr<platform::print::PrintDialogCallback> callback,
                 std::shared_ptr<platform::Bundle> bundle);
  ~KvmoPDEByCocoa() override;
  KvmoPDEByCocoa(const KvmoPDEByCocoa&) = delete;
  KvmoPDEByCocoa& operator=(const KvmoPDEByCocoa&) = delete;

  // The print dialog's calls.
  std::string panelName() override { return kPanelName; }
  std::string panelKind() override { return kPanelKind; }
  std::shared_ptr<platform::ui::View> panelView() override;
  // Loads the layout resource "PDE_UI_ByCocoa" with the panel as owner, once.
  void _loadView();
  void willShow() override;
  bool shouldHide() override;
  bool saveValuesAndReturnError(platform::print::PanelError* error) override;
  bool restoreValuesAndReturnError(platform::print::PanelError* error) override;
  std::optional<platform::Array> supportedPPDOptionKeys() override;
  void PPDOptionKeyValueDidChange(const std::string& mainKeyword, const std::string& choice) override;
  std::optional<platform::Dictionary> summaryInfo() override;

  // The host's open PPD; none in ticket mode or when the host gives none.
  PpdFileExt* _PPD() { return _hostPpd->ppd(); }
  // There is no PPD dictionary in this system.
  const platform::Dictionary* _PPDDict() const { return nullptr; }

  // The device data read: the property list stored in the PPD's data
  // attributes under the list name; none when there is none or it does not parse.
  std::optional<platform::Value> sendCommand(const std::string& listName);
  // ppdxReadData:name:size: — the inflated bytes of the numbered data
  // attributes of `name`, terminated by a zero byte that *size does not count.
  static std::optional<std::string> ppdxReadData(ppd_file_t* ppd, const char* name, std::size_t* size);

  // Print settings and tickets, in the mode fixed at creation.
  PrintSettingsStore& printSettingsStore() { return *_store; }
  void removedObjectByGatheringPrintOption(const std::string& key) {
    _store->setCustomString(nullptr, key, std::nullopt);
  }

  void _setDefaults();
  void _updatePaneFromModel();
  void keyChangeNotification(const platform::Notification& notification);
  void configuringNotification(bool observe);

  // Saving and restoring through a ticket (ticket mode) or the print settings.
  OSStatus _gatherPrintOptionFromUi(Ticket* ticket, platform::Dictionary* ppdDictionary);
  OSStatus _restorePrintOptionToUi(Ticket* ticket, platform::Dictionary* ppdDictionary);

  // The main view: its finishing controls, the buttons and the favorites row.
  void _buildUi();
  OSStatus _gatherValuesFromPane(platform::Dictionary& printOption);
  OSStatus _restoreValuesToPane(const platform::Dictionary& printOption);
  bool _checkUIConstraint(Ticket* ticket, platform::Dictionary* ppdDictionary);
  void _updateJobNameUI();

  // The print dialog's own copies, collation and two-sided controls, found
  // in the window that shows the panel. A setting the plug-in's Info.plist
  // hides is neither read nor written (none).
  std::optional<std::string> getCopies();
  void setCopies(const std::optional<std::string>& copies);
  std::optional<std::string> getCollate();
  void setCollate(bool collate);
  std::optional<std::string> getDuplex();
  void setDuplex(const std::optional<std::string>& duplexName);
  void setTNInputSlot(const std::optional<std::string>& inputSlot);
  // The dialog's control for "NumCopies", "Collate" or "Duplex" inside the view.
  static platform::ui::View* getCocoaPDEsControl(platform::ui::View* view, std::string_view key);

  // Finishing choices the print server's devices allow, and its output trays.
  void checkDevice();
  void updateOutputTrayList();

  // The buttons of the main view.
  void clickedShowDetailedSettingsButton(platform::ui::View* sender);
  void clickedRevertToDefaultSettings(platform::ui::View* sender);
  void clickedSelectPaperTraySelectionButton(platform::ui::View* sender);
  // Opens the job-name dialog; only OK changes the job-name entries.
  void clickedJobNameButton(platform::ui::View* sender);
  void automaticPapaerTraySelectionDidEnd();
  void _selectPrintOption(platform::ui::View* sender);

  // The favorites pop-up: the default favorite (item 0), a separator and the
  // favorite files, and at most one changed entry ("Change Setting" followed
  // by the favorite's title) in front of the favorite while the settings
  // differ from it. Indexes are -1 when there is no pop-up or no such item.
  static constexpr int kFavoriteNotFound = -1;
  int _indexOfChangePreset() const;
  int _currentFavoriteIndex() const;
  // Title and represented object of the current favorite's item (the path
  // is empty for the default favorite); none without one.
  std::optional<std::string> _currentFavoriteName() const;
  std::optional<std::string> _currentFavoritePath() const;
  // The current favorite's settings in canonical PPD keyword form: a
  // favorite file's own, or for the default favorite the given defaults,
  // converted in place. None for a file that cannot be read.
  std::optional<platform::Dictionary> _currentFavoriteDictionary(platform::Dictionary& defaultSettings) const;
  static platform::Value _stringFromBooleanIfNeed(const platform::Value& value);
  // Answers the index of the inserted entry (its title through `title`), or
  // -1 when nothing could be inserted.
  int _insertChangingPreset(std::string* title);
  int _removeChangeingPreset();
  void _removeChangedPresetTitleFromFavoritePopup();
  // Whether settings in internal form differ from the current favorite in a
  // value both hold.
  bool _isDifferFromCurrentFavorite(const platform::Dictionary& settings) const;
  void _checkDifferenceFromCurrentFavorite(bool reformat);
  void _reflectCurrentFavoriteToUi();

  // The favorites row's actions.
  void selectFavorite(platform::ui::View* sender);
  void clickedSaveFavoriteButton(platform::ui::View* sender);
  void clickedDeleteFavoriteButton(platform::ui::View* sender);
  void clickedBrowseFavoriteButton(platform::ui::View* sender);

  // Pop-up helpers: selecting by represented object (false: nothing
  // changed), restoring the item of a dictionary's value, and filling a
  // pop-up with a PPD option's choices.
  static bool selectItem(platform::ui::PopUpButton* popUp, const platform::Value& representedObject);
  static OSStatus _restoreValueToControl(platform::ui::PopUpButton* popUp, const std::string& key,
                                         const platform::Dictionary* ppdDictionary);
  void _buildPopupByPpd(platform::ui::PopUpButton* popUp, platform::ui::TextField* title,
                        const std::string& mainKeyword);

  // The main view's outlets, for the host's controls and for tests.
  const std::shared_ptr<platform::ui::View>& mainView() const { return _View; }
  std::shared_ptr<RVSLUI> mainControl(std::string_view key) const;
  const std::shared_ptr<platform::ui::Button>& bypassPaperTraySelectionButton() const {
    return _bypassPaperTraySelectionButton;
  }
  const std::shared_ptr<platform::ui::Button>& jobNameButton() const { return _jobNameButton; }
  const std::shared_ptr<platform::ui::TextField>& jobNameLabel() const { return _jobName; }
  const std::shared_ptr<platform::ui::Button>& automaticPaperTraySelectionButton() const {
    return _automaticPaperTraySelectionButton;
  }
  const std::shared_ptr<platform::ui::PopUpButton>& favoritePopUp() const { return _Favorite; }
  const std::shared_ptr<platform::ui::TextField>& favoriteLabel() const { return _titleFavorite; }
  const std::shared_ptr<platform::ui::Button>& saveFavoriteButton() const { return _saveFavoriteButton; }
  const std::shared_ptr<platform::ui::Button>& deleteFavoriteButton() const { return _deleteFavoriteButton; }

  // State, read by the other parts of the plug-in and by tests.
  const std::optional<platform::Dictionary>& printOption() const { return _printOption; }
  std::optional<platform::Dictionary>& mutablePrintOption() { return _printOption; }
  const std::optional<platform::Dictionary>& defaultPrintOption() const { return _defaultPrintOption; }
  const std::string& hostName() const { return _hostName; }
  bool useConstraintHandling() const { return _useConstraintHandling; }
  bool isIntializedUi() const { return _isIntializedUi; }
  bool isMyPluginPDE() const { return _isMyPluginPDE; }
  // The job-name, favorite and profile entries.
  JobEntries& jobEntries() { return _jobEntries; }
  const std::shared_ptr<PanePlugInMgr>& panePlugInMgr() const { return _panePlugInMgr; }
  const std::shared_ptr<platform::print::PrintDialogCallback>& callback() const {
    return _pdePluginCallbackObject;
  }

 private:
  void _takeHostName();
  // The represented object of the favorites pop-up's selected item.
  std::optional<std::string> _selectedFavoritePath() const;
  void _selectFavoriteWithPath(const std::string& path);
  // Steps of selectFavorite: taking the chosen entry (its title, the delete
  // button), and applying the favorite with the dialog's collation and
  // two-sided settings.
  void _takeSelectedFavorite();
  void _applySelectedFavorite();
  // The default favorite stands for the driver's defaults, the main panel's
  // own controls included.
  platform::Dictionary _driverDefaults() const;
  void _setDeleteFavoriteEnabled(bool enabled);

  // The main view's parts.
  void _localizeFixedControls();
  void _bindMainControl(const std::shared_ptr<RVSLUI>& control, const platform::Dictionary& descriptions,
                        const std::string& key);
  void _takeMainControlDefaults();
  void _mergeMainControlDefaults(platform::Dictionary& printOption) const;
  platform::ui::View* _dialogContentView() const;
  std::shared_ptr<platform::print::PrintSettings> _printSettings() const;
  // What the detailed-settings dialog answers (1: OK).
  long _runDetailedSettingsDialog();

  // The tray-selection windows and the device option updater.
  void _createAutomaticPaperTraySelection();
  void _createBypassPaperTraySelection();
  void _gatherValuesFromAutomaticPane(platform::Dictionary& printOption);
  void _gatherValuesFromBypassPane(platform::Dictionary& printOption);
  void _restoreValuesToAutomaticPane(const platform::Dictionary& printOption);
  void _restoreValuesToBypassPane(const platform::Dictionary& printOption);
  void _openPaperTraySelection(bool bypass);
  void _narrowFinishingByDevices(const std::optional<platform::Value>& deviceList);
  std::vector<RVSLPopupItem> _outputTrayArray(const platform::Value& stackerList);

  // Favorites state: the title chosen last, and the changed entry's title
  // (or the chosen one once the view is built).
  std::string _selectedFavorite;
  std::string _backupFavoriteName;
  // Set while a favorite's values go into the controls: the notifications
  // that this causes must not re-enter the change check.
  bool _isReflectingFavorite = false;

  std::shared_ptr<platform::print::PrintDialogCallback> _pdePluginCallbackObject;
  std::shared_ptr<platform::Bundle> _plugInBundle;
  std::unique_ptr<HostPpd> _hostPpd;
  std::optional<platform::Dictionary> _defaultPrintOption;
  std::optional<platform::Dictionary> _printOption;
  std::string _hostName;
  JobEntries _jobEntries;
  bool _isIntializedUi = false;
  bool _isMyPluginPDE = false;
  bool _useConstraintHandling = false;
  std::unique_ptr<PrintSettingsStore> _store;
  std::unique_ptr<CustomEntryCodec> _codec;
  bool _isHiddenNumCopies = false;
  bool _isHiddenDuplex = false;
  bool _isHiddenCollate = false;
  std::shared_ptr<PanePlugInMgr> _panePlugInMgr;
  std::shared_ptr<DetailedSettingsWinController> _detailedSettingsWinController;

  // Outlets of the main view.
  std::shared_ptr<platform::ui::Button> _deleteFavoriteButton;
  std::shared_ptr<platform::ui::PopUpButton> _Favorite;
  std::shared_ptr<platform::ui::TextField> _jobName;
  std::shared_ptr<platform::ui::Button> _jobNameButton;
  std::shared_ptr<platform::ui::Button> _revertToDefaultSettingsButton;
  std::shared_ptr<platform::ui::Button> _saveFavoriteButton;
  std::shared_ptr<platform::ui::Button> _showDetailedSettingsButton;
  std::shared_ptr<platform::ui::TextField> _titleFavorite;
  std::shared_ptr<platform::ui::View> _View;
  std::shared_ptr<platform::ui::Window> win;
  std::shared_ptr<RVSLUI> _rvsl_AutoTraySettingToBypass;
  std::shared_ptr<RVSLUI> _rvsl_PagePrintOnCenter;
  std::shared_ptr<RVSLUI> _rvsl_StapleMode;
  std::shared_ptr<RVSLUI> _rvsl_Punch_PunchHoles;
  std::shared_ptr<RVSLUI> _rvsl_Fold;
  std::shared_ptr<RVSLUI> _rvsl_OutputTray;
  std::shared_ptr<RVSLUI> _rvsl_OffsetMode;
  std::shared_ptr<PdeAutomaticPaperTraySelection> _AutomaticPaperTraySelection;
  std::shared_ptr<PdeAutomaticPaperTraySelection> _BypassPaperTraySelection;
  std::shared_ptr<platform::ui::Button> _automaticPaperTraySelectionButton;
  std::shared_ptr<platform::ui::Button> _bypassPaperTraySelectionButton;
  // Whether the description file has the bypass setting (step 6 of the build).
  bool _hasAutoTraySettingToBypass = false;
  // The main controls' defaults: the pane manager's defaults were taken
  // before these controls were registered, so they lack them.
  platform::Dictionary _mainControlDefaults;
  // The loaded layout keeps its top-level objects alive with the panel.
  std::shared_ptr<void> _layout;
};

}  // namespace ComTavRinKZ2M4_Plugin
