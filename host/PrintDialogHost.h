#pragma once
// A command-line stand-in for the print dialog: it opens a PPD with libcups,
// loads the plug-in bundle the way a print dialog does (principal class,
// panels of the print panel type), shows the panel, restores from a
// print-settings file, saves, and hands back the print settings.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/CupsQueue.h"
#include "host/PanelUser.h"
#include "host/PrintDialogWindow.h"
#include "platform/Bundle.h"
#include "platform/DynamicLibrary.h"
#include "platform/print/PpdHandle.h"
#include "platform/print/PrintDialogCallback.h"
#include "platform/print/PrintDialogExtension.h"

namespace kzhost {

class OptionCatalog;

struct HostOptions {
  std::string ppdPath;                      // empty: the PPD copy inside the plug-in bundle
  std::string bundlePath;                   // empty: KZPrintPanel.plugin beside the host's build folder
  std::optional<std::string> settingsPath;  // print settings to restore from
  std::optional<std::string> outputPath;    // where to write the saved settings
  std::string deviceURI = "lpd://localhost/KZPress";
  std::vector<std::pair<std::string, std::string>> choices;  // --set KEY=VALUE before saving
  // --detailed KEY=VALUE: changed inside the detailed-settings dialog, after --set
  std::vector<std::pair<std::string, std::string>> detailed;
  bool answerYes = false;  // --answer: how the panel's Yes/No questions are answered
  // The dialog's own controls, set as a user would before saving.
  std::optional<std::string> copies;  // --copies N
  std::optional<bool> collate;        // --collate yes|no
  std::optional<std::string> duplex;  // --duplex NAME
  std::vector<std::string> describe;  // --describe KEY (repeatable)
  // --job-name: the name typed into the panel's job-name dialog, or "auto"
  // for its Auto choice.
  std::optional<std::string> jobName;
  bool summary = false;
  bool listOptions = false;  // --list-options: every option, as lpoptions -l shows them
  // Favorites: --favorite NAME chosen first; --save-favorite NAME [--comment
  // TEXT] after the other changes; then the manager's requests in order
  // (--rename-favorite, --delete-favorite, --import-favorite,
  // --export-favorite); --favorites lists what the manager shows at the end.
  std::optional<std::string> favorite;
  std::optional<std::string> saveFavorite;
  std::optional<std::string> favoriteComment;
  std::vector<FavoriteRequest> favoriteRequests;
  bool listFavorites = false;
  bool ticketMode = false;
  // --printer QUEUE[/INSTANCE]: the CUPS destination whose PPD, device URI
  // and saved options the dialog opens with (instead of ppdPath).
  std::optional<std::string> printer;
  // --print FILE...: submitted to the printer after a successful save.
  std::vector<std::string> printFiles;
};

// Outcome of a run: the process exit code and what to tell the user.
struct HostResult {
  int exitCode = 0;
  std::string message;
};

class PrintDialogHost {
 public:
  explicit PrintDialogHost(HostOptions options);
  ~PrintDialogHost();

  HostResult run();
  // The two halves of run(), for a front-end that lets the user work in
  // between. open: everything up to and including the restore and the
  // changes the options ask for; save: the panel's save, the PPD's
  // constraints over it and the output file.
  HostResult open();
  HostResult save();
  // Submits the --print files to the --printer queue with the settings
  // saved last; nothing without them.
  HostResult print();
  // Opens a favorites dialog of the panel for the user (the application's
  // interaction hook answers it); returns when the dialog has ended.
  HostResult showFavoriteDialog(FavoriteDialog dialog);
  // The panel's (hidden) favorites pop-up and its row's label; null when the
  // panel has none.
  platform::ui::PopUpButton* favoritePopUp(std::string& label);
  // Chooses the favorites pop-up's item at `index` as a user would.
  HostResult chooseFavorite(int index);
  // Whether print() has a queue and files to submit.
  bool printsFiles() const { return options_.printer && !options_.printFiles.empty(); }

  // The settings as saved (valid after a successful run).
  const std::shared_ptr<platform::print::PrintSettings>& settings() const { return settings_; }
  const std::shared_ptr<platform::print::PrintDialogPanel>& panel() const { return panel_; }
  // The print dialog's window (valid after open).
  PrintDialogWindow* dialogWindow() const { return dialog_.get(); }
  // What --describe asked for, one text per key (valid after a successful run).
  const std::vector<std::string>& descriptions() const { return descriptions_; }
  // What --list-options asked for (valid after a successful run).
  const std::string& listing() const { return listing_; }
  // The favorites the manager listed last (valid after a successful run with --favorites).
  const std::vector<FavoriteRow>& favoriteRows() const { return favoriteRows_; }
  // The printed job as "QUEUE-ID" (after a successful run with --print).
  const std::optional<std::string>& printedJob() const { return printedJob_; }

 private:
  HostResult openBundle();
  HostResult openPpd();
  HostResult loadPanel();
  HostResult restoreSettings();
  HostResult applyChoices();
  HostResult applyDetailedSettings();
  using Changes = std::vector<std::pair<std::string, std::string>>;
  // Opens the detailed settings from the panel, changes each option control
  // there as a user would and confirms with the Setting button.
  HostResult changeInDetailedSettings(const PanelUser& user, const Changes& changes,
                                      const std::string& incomplete);
  HostResult applyDialogControls();
  HostResult applyJobName();
  HostResult describeOptions();
  HostResult listOptions();
  HostResult applyFavorite();
  HostResult applySaveFavorite();
  HostResult applyFavoriteRequests();
  // The IPP job attributes a CUPS user types (copies, sides, media,
  // print-color-mode, page-ranges): done through the dialog's own control
  // (answered), refused (answered), or turned into the PPD option and choice
  // they stand for (none, key and value changed).
  std::optional<HostResult> applyIppName(std::string& key, std::string& value, const OptionCatalog& catalog);
  // The PPD's own constraints over the saved choices: a forbidden pair
  // fails, unless --answer yes, which takes libcups' resolution and saves again.
  HostResult checkPpdConstraints();
  // Applies the destination's saved copies, collation and two-sided setting.
  void restoreQueueDefaults();
  // The plug-in's side of what the user does in the panel, loaded on first need.
  HostResult loadPanelUser(const PanelUser*& user);

  HostOptions options_;
  platform::print::PpdHandle ppd_;
  std::shared_ptr<platform::Bundle> bundle_;
  std::shared_ptr<platform::print::PrintSettings> settings_;
  std::shared_ptr<platform::print::PrintDialogCallback> callback_;
  std::shared_ptr<platform::print::PrintDialogPlugIn> plugIn_;
  std::shared_ptr<platform::print::PrintDialogPanel> panel_;
  PrintDialogWindow::Hidden hidden_;
  std::unique_ptr<PrintDialogWindow> dialog_;
  std::unique_ptr<platform::DynamicLibrary> panelUserModule_;
  std::vector<std::string> descriptions_;
  std::string listing_;
  std::vector<FavoriteRow> favoriteRows_;
  // Options of the job rather than of the printer (page-ranges), for --print.
  std::vector<std::pair<std::string, std::string>> jobOptions_;
  std::unique_ptr<CupsQueue> queue_;
  std::optional<std::string> printedJob_;
};

// The folder of the running executable.
std::string executableFolder();

}  // namespace kzhost
