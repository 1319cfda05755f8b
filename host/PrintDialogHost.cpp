/*
 * Drives a print-dialog plug-in's panel as a user would, following the host's options. open()
 * reads the plug-in bundle, the PPD (from a CUPS queue or a file) and the starting print settings,
 * loads the panel and shows it in a PrintDialogWindow. It then runs the favorite, dialog-control,
 * choice, detailed-settings, job-name and favorites steps in a fixed order. Work on the panel's
 * own controls goes through a PanelUser table from a separate module, loaded on first need and
 * kept in panelUserModule_. save() has the panel save and settles the PPD's constraints; run()
 * then describes, lists and prints, each step's nonzero exitCode ending the chain.
 */
#include "host/PrintDialogHost.h"

#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/CupsJob.h"
#include "host/HostFiles.h"
#include "host/OptionCatalog.h"
#include "host/PpdConstraints.h"
#include "platform/Bundle.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/print/PrintSession.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printer.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

// The host hands the plug-in a libcups PPD, as the print dialog does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace kzhost {

namespace ps = platform::print;

std::string executableFolder() {
  char buffer[PATH_MAX];
  // readlink does not terminate what it writes, so one byte is held back for the '\0' set below; a
  // failed read answers the current folder.
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  buffer[n] = '\0';
  return std::filesystem::path(buffer).parent_path().string();
}

// The PPD default is built from bundlePath after that has been defaulted, so an unset PPD path
// always points into whichever bundle is used.
PrintDialogHost::PrintDialogHost(HostOptions options) : options_(std::move(options)) {
  if (options_.bundlePath.empty()) options_.bundlePath = HostFiles::plugInBundle();
  if (options_.ppdPath.empty()) options_.ppdPath = options_.bundlePath + "/Contents/Resources/KZ-Press.ppd";
}

PrintDialogHost::~PrintDialogHost() {
  // Panels go before the PPD they borrow, and the window showing a panel's view before the panel.
  dialog_.reset();
  panel_.reset();
  plugIn_.reset();
  callback_.reset();
}

// With --printer the queue decides the PPD path, replacing any given one, and its device URI when
// it has one; every failure here is exit code 2.
HostResult PrintDialogHost::openPpd() {
  if (options_.printer) {
    std::string error;
    queue_ = CupsQueue::open(*options_.printer, &error);
    if (!queue_) return {2, "kzprint-host: " + error};
    options_.ppdPath = queue_->ppdPath();
    if (!queue_->deviceURI().empty()) options_.deviceURI = queue_->deviceURI();
  }
  std::error_code ec;
  // The error_code form keeps a missing or unreadable path from throwing; a directory fails the
  // check like a missing file.
  if (!std::filesystem::is_regular_file(options_.ppdPath, ec))
    return {2, "kzprint-host: no PPD file at " + options_.ppdPath};
  std::string error;
  ppd_ = ps::PpdHandle::open(options_.ppdPath, &error);
  if (!ppd_) return {2, "kzprint-host: cannot read the PPD " + options_.ppdPath + ": " + error};
  // The user's saved defaults and the instance's options are the dialog's
  // starting choices, over the queue's own defaults.
  if (queue_)
    for (int i = 0; i < queue_->optionCount(); ++i) {
      const cups_option_t& option = queue_->options()[i];
      // Only queue options that name a PPD option and one of its choices are marked; the others,
      // such as copies, are handled by restoreQueueDefaults.
      if (option.value && ppdFindChoice(ppdFindOption(ppd_.get(), option.name), option.value))
        ppdMarkOption(ppd_.get(), option.name, option.value);
    }
  return {};
}

// Carries the queue's copies, collate and sides options into the print system's own settings,
// which are not PPD options.
void PrintDialogHost::restoreQueueDefaults() {
  if (!queue_) return;
  if (const char* copies = queue_->option("copies")) {
    char* end = nullptr;
    const long n = std::strtol(copies, &end, 10);
    // The number must be the whole text and within 1 to 9999: "3" gives 3, while "3x" stops strtol
    // at 'x' and "0" is out of range, so both leave copies unset.
    if (end && !*end && n >= 1 && n <= 9999)
      ps::PMPrintSettingsSetValue(settings_.get(), kPMCopiesKey, platform::Value(n));
  }
  if (const char* collate = queue_->option("collate"))
    ps::PMSetCollate(settings_.get(), std::string_view(collate) == "true");
  if (const char* sides = queue_->option("sides")) {
    const std::string_view side(sides);
    // Any sides value other than the two two-sided names, including an unknown one, turns
    // two-sided printing off.
    ps::PMSetDuplex(settings_.get(), side == "two-sided-long-edge"    ? ps::kPMDuplexNoTumble
                                     : side == "two-sided-short-edge" ? ps::kPMDuplexTumble
                                                                      : ps::kPMDuplexNone);
  }
}

// Builds the settings in three layers, each over the last: the PPD's marked choices, then the
// queue's defaults, then the settings file if one was given.
HostResult PrintDialogHost::restoreSettings() {
  settings_ = std::make_shared<ps::PrintSettings>();
  // Like a print dialog, the settings carry the current choice of every PPD
  // option; a settings file then overrides them.
  for (int g = 0; g < ppd_.get()->num_groups; ++g) {
    const ppd_group_t& group = ppd_.get()->groups[g];
    // Applied to a group and to each of its subgroups; deeper nesting is not visited.
    auto record = [&](const ppd_group_t& grp) {
      for (int o = 0; o < grp.num_options; ++o) {
        ppd_choice_t* marked = ppdFindMarkedChoice(ppd_.get(), grp.options[o].keyword);
        if (marked)
          ps::PMPrintSettingsSetValue(settings_.get(), grp.options[o].keyword,
                                      platform::Value(marked->choice));
      }
    };
    record(group);
    for (int s = 0; s < group.num_subgroups; ++s) record(group.subgroups[s]);
  }
  restoreQueueDefaults();
  if (!options_.settingsPath) return {};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*options_.settingsPath, ec))
    return {2, "kzprint-host: no print-settings file at " + *options_.settingsPath};
  auto value = platform::PropertyList::readFile(*options_.settingsPath);
  if (!value || !value->isDictionary())
    return {2, "kzprint-host: " + *options_.settingsPath + " is not a print-settings property list"};
  // Entries are applied as they are read, so an entry of another type stops with code 2 after the
  // earlier ones are already in the settings.
  for (const auto& [key, entry] : value->asDictionary()) {
    if (!entry.isString() && !entry.isNumber() && !entry.isBool())
      return {2, "kzprint-host: the print setting " + key + " is neither text nor a number"};
    // A PPD choice in the settings is the dialog's marked choice. It is
    // taken as --set takes it: the option and the choice found without
    // regard to case and kept as the PPD spells them, a choice the PPD does
    // not have refused.
    const std::string* text = entry.stringIf();
    // Only a text entry whose key is a PPD option takes this path; a number under a PPD key is
    // stored as a plain setting below.
    if (text && ppdFindOption(ppd_.get(), key.c_str())) {
      auto choice = OptionCatalog::ppdChoice(ppd_.get(), key, *text);
      if (!choice)
        return {2, "kzprint-host: the PPD has no choice " + *text + " for " + key + " (in " +
                       *options_.settingsPath + ")"};
      ps::PMPrintSettingsSetValue(settings_.get(), choice->first, platform::Value(choice->second));
      // Marking the PPD as well keeps the panel and the later constraint check reading the same
      // choice the settings hold.
      ppdMarkOption(ppd_.get(), choice->first.c_str(), choice->second.c_str());
      // The print system keeps its own two-sided and collation settings in
      // step with these PPD options; the dialog shows those.
      if (choice->first == "Duplex") {
        // duplexMode may have no mode for a Duplex choice; the print system's two-sided setting
        // then stays as it was.
        if (auto mode = PrintDialogWindow::duplexMode(choice->second))
          ps::PMSetDuplex(settings_.get(), *mode);
      } else if (choice->first == "Collate") {
        // Collation is on only for the PPD spelling "True"; every other choice turns it off.
        ps::PMSetCollate(settings_.get(), choice->second == "True");
      }
      continue;
    }
    ps::PMPrintSettingsSetValue(settings_.get(), key, entry);
  }
  return {};
}

HostResult PrintDialogHost::openBundle() {
  bundle_ = platform::Bundle::bundleWithPath(options_.bundlePath);
  if (!bundle_) return {2, "kzprint-host: no plug-in bundle at " + options_.bundlePath};
  if (!bundle_->principalClass())
    return {2, "kzprint-host: the bundle " + options_.bundlePath +
                   " holds no print-dialog plug-in (no module with a principal class)"};
  return {};
}

// Makes the plug-in from the bundle's principal class, reads its hide flags, then builds the
// printer, session and callback the panel is given; a printer name of "KZPress" stands in when no
// queue was opened.
HostResult PrintDialogHost::loadPanel() {
  const std::shared_ptr<platform::Bundle>& bundle = bundle_;
  auto principal = bundle->principalClass();
  auto object = principal->create();
  plugIn_ = std::dynamic_pointer_cast<ps::PrintDialogPlugIn>(object);
  if (!plugIn_) return {2, "kzprint-host: the principal class is not a print dialog extension"};
  plugIn_->initWithBundle(bundle);
  // The plug-in may ask the dialog to hide its own copies, collation and two-sided controls.
  auto flag = [&](const char* key) {
    const platform::Value* value = bundle->objectForInfoDictionaryKey(key);
    // A flag counts only when present and boolean true; a missing key or a key of another type
    // reads as false.
    return value && value->isBool() && value->asBool();
  };
  // Order is copies, collation, two-sided; open() hands these to the dialog window.
  hidden_ = {flag("isHiddenNumCopies"), flag("isHiddenCollate"), flag("isHiddenDuplex")};

  auto printer = std::make_shared<ps::Printer>(queue_ ? queue_->name() : "KZPress", options_.deviceURI);
  auto session = std::make_shared<ps::PrintSession>(printer);
  // The last argument is false in ticket mode; applyChoices then meets a callback that does not
  // answer PPD changes.
  callback_ = std::make_shared<ps::PrintDialogCallback>(settings_, session, ppd_.get(), !options_.ticketMode);
  auto panels = plugIn_->PDEPanelsForType(ps::kPrintDialogPanelType, callback_);
  if (!panels || panels->empty()) return {1, "kzprint-host: the plug-in offers no print panel"};
  // Only the first panel offered is driven; any others are left unused.
  panel_ = panels->front();
  return {};
}

namespace {

// The panel's questions, answered as the user asked (--answer), and what
// they said, for the report.
class AlertAnswers {
 public:
  // Installs its hook for the object's lifetime and restores the one before in the destructor; the
  // hook captures this, which is why copying is deleted.
  explicit AlertAnswers(bool yes) {
    previous_ = platform::ui::Application::shared().setInteractionHook(
        [this, yes](const platform::ui::Interaction& interaction) -> std::optional<long> {
          // Interactions other than alerts get no answer here, leaving them to their default
          // handling.
          if (interaction.kind != platform::ui::Interaction::Kind::Alert || !interaction.alert)
            return std::nullopt;
          const platform::ui::Alert& alert = *interaction.alert;
          std::string text = alert.messageText();
          // Message and informative text are joined with '\r', which take() splits back into
          // lines.
          if (!alert.informativeText().empty()) text += "\r" + alert.informativeText();
          said_.push_back(text);
          // Yes is the first button of a question; anything else has only OK.
          if (alert.buttons().size() < 2) return platform::ui::kAlertFirstButtonReturn;
          return yes ? platform::ui::kAlertFirstButtonReturn : platform::ui::kAlertSecondButtonReturn;
        });
  }
  ~AlertAnswers() { platform::ui::Application::shared().setInteractionHook(previous_); }
  AlertAnswers(const AlertAnswers&) = delete;
  AlertAnswers& operator=(const AlertAnswers&) = delete;

  // Every line of every alert since the last call, indented for the report.
  std::string take() {
    std::string lines;
    for (const std::string& text : said_) {
      std::size_t start = 0;
      // A text ending in a separator reaches start == size, where find answers npos, the empty
      // piece is skipped and the loop breaks.
      while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) lines += "\n  " + line;
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    said_.clear();
    return lines;
  }

 private:
  platform::ui::InteractionHook previous_;
  std::vector<std::string> said_;
};

void report(const std::string& line) { std::fprintf(stderr, "kzprint-host: %s\n", line.c_str()); }

}  // namespace

// The module is opened once and reused; each call fetches the entry again and sets user to null
// with code 1 when the module or its entry is missing.
HostResult PrintDialogHost::loadPanelUser(const PanelUser*& user) {
  // Changing or reading an option control is the plug-in's business; its
  // module comes in only when there is something to do with one.
  const std::string path = HostFiles::module(kPanelUserModule);
  std::string error;
  if (!panelUserModule_) panelUserModule_ = platform::DynamicLibrary::open(path, &error);
  auto entry = panelUserModule_ ? reinterpret_cast<PanelUserEntry>(panelUserModule_->symbol(kPanelUserEntry))
                                : nullptr;
  user = entry ? entry() : nullptr;
  if (!user) return {1, "kzprint-host: cannot load the panel's controls from " + path + ": " + error};
  return {};
}

HostResult PrintDialogHost::showFavoriteDialog(FavoriteDialog dialog) {
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  if (!user->showFavoriteDialog(*panel_, dialog)) return {2, "kzprint-host: the panel shows no favorites"};
  return {};
}

// Null covers both a panel not yet loaded and a module that failed to load; callers cannot tell
// these apart.
platform::ui::PopUpButton* PrintDialogHost::favoritePopUp(std::string& label) {
  const PanelUser* user = nullptr;
  if (!panel_ || loadPanelUser(user).exitCode) return nullptr;
  return user->favoritePopUp(*panel_, label);
}

HostResult PrintDialogHost::chooseFavorite(int index) {
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  // Refused is answered as an index that names no item, after the switch.
  switch (user->chooseFavorite(*panel_, index)) {
    case FavoriteChange::Applied:
      return {};
    case FavoriteChange::NoDialog:
      return {2, "kzprint-host: the panel shows no favorites"};
    case FavoriteChange::Refused:
      break;
  }
  return {2, "kzprint-host: the favorites pop-up has no item " + std::to_string(index)};
}

// Each control is touched only when its option was given, in the order copies, collation,
// two-sided; the first failure stops with code 2.
HostResult PrintDialogHost::applyDialogControls() {
  if (options_.copies && !dialog_->typeCopies(*options_.copies))
    return {2, "kzprint-host: the print dialog does not show a copies field that takes " + *options_.copies};
  if (options_.collate && !dialog_->setCollate(*options_.collate))
    return {2, "kzprint-host: the print dialog does not show its collation check box"};
  if (options_.duplex && !dialog_->chooseDuplex(*options_.duplex))
    return {2, "kzprint-host: the print dialog does not show its two-sided controls"};
  return {};
}

// Descriptions are kept in the order of the keys asked; the first key without a control stops with
// code 2, keeping those already gathered.
HostResult PrintDialogHost::describeOptions() {
  if (options_.describe.empty()) return {};
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  for (const std::string& key : options_.describe) {
    std::string text;
    if (!user->describe(*panel_, key, text))
      return {2, "kzprint-host: the panel has no option control for " + key};
    descriptions_.push_back(text);
  }
  return {};
}

HostResult PrintDialogHost::applyJobName() {
  if (!options_.jobName) return {};
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  std::optional<std::string> name;
  // The comparison is exact, so only lowercase "auto" means Auto and "Auto" is typed as a name.
  if (*options_.jobName != "auto") name = *options_.jobName;
  std::string said;
  switch (user->jobName(*panel_, name, said)) {
    case JobNameChange::Applied:
      return {};
    case JobNameChange::NoDialog:
      return {2, "kzprint-host: the panel shows no job-name dialog"};
    case JobNameChange::Refused:
      break;
  }
  std::string message = "kzprint-host: the job-name dialog refused " + *options_.jobName;
  // An empty message means the dialog said nothing, which the PanelUser contract gives as the
  // field refusing a character.
  if (said.empty()) return {2, message + ": the field did not take what was typed"};
  for (char& c : said)
    if (c == '\r') c = '\n';
  return {2, message + ":\n  " + said};
}

namespace {

// Case-insensitive comparison of equal-length text; strncasecmp is bounded by the size, so views
// that are not null-terminated work.
bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Tries each start position in turn; an empty part matches at position zero.
bool containsText(std::string_view text, std::string_view part) {
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (sameText(text.substr(i, part.size()), part)) return true;
  return false;
}

// A choice of the colour option that prints without colour.
bool isMonochrome(std::string_view choice) {
  for (const char* word : {"gray", "grey", "mono", "black"})
    if (containsText(choice, word)) return true;
  return false;
}

}  // namespace

// Takes IPP attribute names. A HostResult means the name was handled here, successfully or not;
// nullopt lets the caller go on, with key and value possibly rewritten, so "media" goes on as the
// PPD's PageSize and "print-color-mode" as its ColorModel.
std::optional<HostResult> PrintDialogHost::applyIppName(std::string& key, std::string& value,
                                                        const OptionCatalog& catalog) {
  if (sameText(key, "copies")) {
    if (!dialog_->typeCopies(value))
      return HostResult{2, "kzprint-host: the print dialog does not show a copies field that takes " + value};
    return HostResult{};
  }
  if (sameText(key, "sides")) {
    // Maps each IPP sides value to the duplex name chooseDuplex takes.
    static const std::pair<const char*, const char*> kSides[] = {{"one-sided", "None"},
                                                                 {"two-sided-long-edge", "DuplexNoTumble"},
                                                                 {"two-sided-short-edge", "DuplexTumble"}};
    for (const auto& [ipp, duplex] : kSides)
      if (sameText(value, ipp)) {
        if (!dialog_->chooseDuplex(duplex))
          return HostResult{2, "kzprint-host: the print dialog does not show its two-sided controls"};
        return HostResult{};
      }
    return HostResult{
        2, "kzprint-host: sides takes one-sided, two-sided-long-edge or two-sided-short-edge, not " + value};
  }
  if (sameText(key, "media")) {
    const HostOption* pageSize = catalog.find("PageSize");
    // Without a PPD PageSize option, media goes on unchanged and the catalog lookup in
    // applyChoices decides about it.
    if (!pageSize || !pageSize->fromPpd) return std::nullopt;
    key = pageSize->key;
    // A value PageSize already spells, such as "A4", is kept as given.
    if (OptionCatalog::spelling(*pageSize, value)) return std::nullopt;
    // A self-describing media name (iso_a4_210x297mm, na_letter_8.5x11in)
    // names the size between its class and its dimensions.
    const std::size_t first = value.find('_'), last = value.rfind('_');
    // Example: "iso_a4_210x297mm" has '_' at 3 and 6, giving "a4", used only if PageSize spells
    // it; a value with a single '_' has first == last and stays unchanged.
    if (first != std::string::npos && last > first + 1) {
      const std::string name = value.substr(first + 1, last - first - 1);
      if (OptionCatalog::spelling(*pageSize, name)) value = name;
    }
    return std::nullopt;
  }
  if (sameText(key, "print-color-mode")) {
    const HostOption* colour = catalog.find("ColorModel");
    if (!colour || !colour->fromPpd) return std::nullopt;
    // Only "color" and "monochrome", in any case, are accepted.
    const bool mono = sameText(value, "monochrome");
    if (!mono && !sameText(value, "color"))
      return HostResult{2, "kzprint-host: print-color-mode takes color or monochrome, not " + value};
    key = colour->key;
    // The PPD's default colour choice when colour is asked and it prints in colour.
    ppd_option_t* option = ppdFindOption(ppd_.get(), key.c_str());
    // Asking for colour keeps the PPD default when it does not look monochrome and the catalog
    // spells it; otherwise, for example with a "Gray" default, the first choice of the wanted kind
    // in the catalog's order is used.
    if (!mono && option && !isMonochrome(option->defchoice) &&
        OptionCatalog::spelling(*colour, option->defchoice)) {
      value = option->defchoice;
      return std::nullopt;
    }
    for (const auto& [choice, title] : colour->choices)
      if (isMonochrome(choice) == mono) {
        value = choice;
        return std::nullopt;
      }
    return HostResult{2, "kzprint-host: the printer's PPD has no " +
                             std::string(mono ? "monochrome" : "colour") + " choice for " + key};
  }
  // Handled here only when the catalog has no page-ranges option; it then needs files to print and
  // waits in jobOptions_ until print().
  if (sameText(key, "page-ranges") && !catalog.find(key)) {
    // Which pages print is the print system's business, not the printer's:
    // it goes with the job.
    if (options_.printFiles.empty())
      return HostResult{2,
                        "kzprint-host: page-ranges is not an option of the printer; it applies to a job the "
                        "print system prints (--print)"};
    jobOptions_.emplace_back("page-ranges", value);
    return HostResult{};
  }
  return std::nullopt;
}

// Sorts each --set choice: ones the panel has a control for are gathered and changed together in
// one detailed-settings pass at the end; Duplex and Collate go to the dialog's own controls; the
// rest are PPD choices handed to the callback and then announced to the panel.
HostResult PrintDialogHost::applyChoices() {
  if (options_.choices.empty()) return {};
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  std::vector<PanelOption> panelOptions;
  user->options(*panel_, panelOptions);
  const OptionCatalog catalog(ppd_.get(), *settings_, panelOptions);
  // An option with a control of the panel is changed where a user changes
  // it, in the detailed-settings dialog; any other is a choice of the PPD,
  // marked in the dialog first, then the panel hears of it.
  Changes controls;
  // Key and value are copies, so applyIppName can rewrite them while options_.choices keeps what
  // the user typed, which checkPpdConstraints reads later.
  for (auto [key, value] : options_.choices) {
    if (auto handled = applyIppName(key, value, catalog)) {
      if (handled->exitCode) return *handled;
      continue;
    }
    const HostOption* option = catalog.find(key);
    if (!option)
      return {2, "kzprint-host: the printer has no option " + key + " (--list-options lists them)"};
    std::string description;
    // Only whether a control exists matters here; the description text is not used.
    const bool hasControl = user->describe(*panel_, option->key, description);
    const std::optional<std::string> spelled = OptionCatalog::spelling(*option, value);
    if (!spelled)
      return {2, "kzprint-host: the " + std::string(hasControl ? "panel offers" : "PPD has") + " no " +
                     (hasControl ? "value " : "choice ") + value + " for " + option->key};
    if (hasControl) {
      controls.emplace_back(option->key, *spelled);
      continue;
    }
    // The dialog's own two-sided and collation controls stand for these
    // PPD options; the panel reads them when it saves.
    if (option->key == "Duplex" && PrintDialogWindow::duplexMode(*spelled)) {
      if (!dialog_->chooseDuplex(*spelled))
        return {2, "kzprint-host: the print dialog does not show its two-sided controls"};
      continue;
    }
    if (option->key == "Collate" && (*spelled == "True" || *spelled == "False")) {
      if (!dialog_->setCollate(*spelled == "True"))
        return {2, "kzprint-host: the print dialog does not show its collation check box"};
      continue;
    }
    if (!callback_->answersWillChangePPDOptionKeyValue())
      return {2, "kzprint-host: " + option->key +
                     " is a choice of the PPD, which a host in ticket mode (--ticket-mode) does not take"};
    const auto choice = OptionCatalog::ppdChoice(ppd_.get(), option->key, *spelled);
    // A callback that declines the change gets the same message as a choice the PPD lacks.
    if (!choice || !callback_->willChangePPDOptionKeyValue(choice->first, choice->second))
      return {2, "kzprint-host: the PPD has no choice " + value + " for " + option->key};
    // The panel hears of the change only after the dialog took it, as after a user's change.
    panel_->PPDOptionKeyValueDidChange(choice->first, choice->second);
  }
  // With no gathered controls this returns at once without opening the detailed settings.
  return changeInDetailedSettings(*user, controls, "the panel's settings are incomplete:");
}

namespace {

// A dialog's message for the report: its lines indented under the refusal.
std::string indented(std::string said) {
  for (char& c : said)
    if (c == '\r') c = '\n';
  std::string lines;
  std::size_t start = 0;
  while (start < said.size()) {
    std::size_t end = said.find('\n', start);
    if (end == std::string::npos) end = said.size();
    if (end > start) lines += "\n  " + said.substr(start, end - start);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Runs first among open()'s steps, so the controls and choices given later apply over the
// favorite.
HostResult PrintDialogHost::applyFavorite() {
  if (!options_.favorite) return {};
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  std::string said;
  switch (user->selectFavorite(*panel_, *options_.favorite, said)) {
    case FavoriteChange::Applied:
      return {};
    case FavoriteChange::NoDialog:
      return {2, "kzprint-host: the panel shows no favorites"};
    case FavoriteChange::Refused:
      break;
  }
  // The refusal message is the dialog's own text, with a pointer to the listing.
  return {2, "kzprint-host: " + said + " (--favorites lists them)"};
}

HostResult PrintDialogHost::applySaveFavorite() {
  if (!options_.saveFavorite) return {};
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  std::string said;
  switch (user->saveFavorite(*panel_, *options_.saveFavorite, options_.favoriteComment, said)) {
    case FavoriteChange::Applied:
      return {};
    case FavoriteChange::NoDialog:
      return {2, "kzprint-host: the panel shows no save dialog for favorites"};
    case FavoriteChange::Refused:
      break;
  }
  return {2, "kzprint-host: the save dialog refused the favorite " + *options_.saveFavorite + ":" +
                 indented(said)};
}

HostResult PrintDialogHost::applyFavoriteRequests() {
  std::vector<FavoriteRequest> requests = options_.favoriteRequests;
  // A listing is a default (List) request added after the given ones, so the rows show the
  // favorites once the other requests are done.
  if (options_.listFavorites) requests.push_back({});
  if (requests.empty()) return {};
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  // Requests run in order; the first refusal stops, leaving the earlier ones in effect.
  for (const FavoriteRequest& request : requests) {
    std::string said;
    switch (user->manageFavorites(*panel_, request, favoriteRows_, said)) {
      case FavoriteChange::Applied:
        continue;
      case FavoriteChange::NoDialog:
        return {2, "kzprint-host: the panel opens no favorites manager"};
      case FavoriteChange::Refused:
        break;
    }
    // Indexed by the Kind value, so this list follows the enum's order: List, Rename, Delete,
    // Import, Export.
    static const char* const kWhat[] = {"list", "rename", "delete", "import", "export"};
    const std::string what = kWhat[static_cast<int>(request.kind)];
    // An import names the file it read; every other request names the favorite.
    const std::string subject = request.kind == FavoriteRequest::Kind::Import ? request.other : request.name;
    return {2,
            "kzprint-host: the favorites manager refused to " + what + " " + subject + ":" + indented(said)};
  }
  return {};
}

// Builds the option listing from the panel's registered controls together with the PPD and the
// saved settings.
HostResult PrintDialogHost::listOptions() {
  if (!options_.listOptions) return {};
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  std::vector<PanelOption> panelOptions;
  user->options(*panel_, panelOptions);
  listing_ = OptionCatalog(ppd_.get(), *settings_, panelOptions).listing();
  return {};
}

namespace {

// The button of a view tree that sends the action; found by action rather
// than title, which the user's language decides.
platform::ui::Button* buttonWithAction(platform::ui::View& root, const std::string& action) {
  return root.findView<platform::ui::Button>([&](const platform::ui::Button& button) {
    return button.action() == action && !button.isHiddenOrHasHiddenAncestor();
  });
}

}  // namespace

// A pass of its own through the detailed-settings dialog, after the one applyChoices makes.
HostResult PrintDialogHost::applyDetailedSettings() {
  if (options_.detailed.empty()) return {};
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  return changeInDetailedSettings(*user, options_.detailed, "the detailed settings are incomplete:");
}

// Clicking Show Detailed Settings opens a modal dialog, so the hook below does the work inside
// performClick: it changes each control in order, reports what the panel did, and clicks the
// dialog's OK button.
HostResult PrintDialogHost::changeInDetailedSettings(const PanelUser& user, const Changes& changes,
                                                     const std::string& incomplete) {
  if (changes.empty()) return {};
  platform::ui::Button* show = buttonWithAction(*panel_->panelView(), "clickedShowDetailedSettingsButton:");
  if (!show) return {2, "kzprint-host: the panel shows no Show Detailed Settings button"};

  AlertAnswers answers(options_.answerYes);
  // The AlertAnswers hook just installed, kept so the modal hook can pass alerts on to it.
  const platform::ui::InteractionHook alerts = platform::ui::Application::shared().interactionHook();
  int dialogs = 0;
  std::optional<HostResult> failure;
  bool refused = false;
  // The dialog runs again when its check finds a value missing; the second
  // time the user gives up.
  auto previous = platform::ui::Application::shared().setInteractionHook(
      [&](const platform::ui::Interaction& interaction) -> std::optional<long> {
        if (interaction.kind != platform::ui::Interaction::Kind::ModalWindow || !interaction.window)
          return alerts(interaction);
        // The panel shows the dialog again when its check finds a value missing; that second
        // showing is cancelled and reported as incomplete.
        if (++dialogs > 1) return platform::ui::kModalResponseCancel;
        for (const auto& [key, value] : changes) {
          std::vector<std::string> changed;
          const PanelChange outcome = user.change(*panel_, key, value, changed);
          // Taking the alerts after each change ties what the panel said to that one change.
          const std::string said = answers.take();
          for (const std::string& line : changed) report("the panel changed " + line);
          if (outcome == PanelChange::NotAnOption) {
            failure = HostResult{2, "kzprint-host: the detailed settings have no option control for " + key};
          } else if (outcome == PanelChange::NotAChoice) {
            failure = HostResult{2, "kzprint-host: the panel offers no value " + value + " for " + key};
          } else if (outcome == PanelChange::Refused) {
            refused = true;
            report("the panel refused " + key + "=" + value + said);
          } else if (outcome == PanelChange::Disabled) {
            refused = true;
            report("the panel refused " + key + "=" + value + ": the option cannot be changed now");
          } else if (!said.empty()) {
            report(key + "=" + value + " set after the panel asked:" + said);
          }
          // A failure cancels the dialog and skips the remaining changes; Refused and Disabled
          // only mark the result and go on.
          if (failure) return platform::ui::kModalResponseCancel;
        }
        platform::ui::Button* confirm = buttonWithAction(*interaction.window->contentView(), "okButton:");
        if (!confirm || !confirm->performClick()) {
          failure = HostResult{1, "kzprint-host: the detailed settings dialog shows no Setting button"};
          return platform::ui::kModalResponseCancel;
        }
        // The hook does not choose a response, so the dialog ends as the OK click leaves it.
        return std::nullopt;
      });
  show->performClick();
  // Hooks are restored in reverse order: this one now, then AlertAnswers' own when it is
  // destroyed.
  platform::ui::Application::shared().setInteractionHook(previous);

  if (failure) return *failure;
  if (dialogs == 0) return {1, "kzprint-host: the panel did not open the detailed settings"};
  if (dialogs > 1) return {1, "kzprint-host: " + incomplete + answers.take()};
  // Code 3 sets a refusal apart from the failures above (2) and from a dialog that did not open or
  // came back (1).
  if (refused) return {3, "kzprint-host: the panel refused a setting (--answer yes accepts its repairs)"};
  return {};
}

// Checks the saved settings against the PPD's constraints; text entries that are not PPD options
// are skipped by conflicts(). Without --answer yes any conflict is exit code 3.
HostResult PrintDialogHost::checkPpdConstraints() {
  PpdConstraints constraints(ppd_.get());
  auto savedChoices = [&] {
    std::vector<PpdChoice> choices;
    for (const auto& [key, value] : settings_->entries())
      if (const std::string* choice = value.stringIf()) choices.emplace_back(key, *choice);
    return choices;
  };
  std::vector<PpdConflict> conflicts = constraints.conflicts(savedChoices());
  if (conflicts.empty()) return {};
  std::string pairs;
  for (const PpdConflict& conflict : conflicts) pairs += "\n  " + conflict.describe();
  if (!options_.answerYes)
    return {3,
            "kzprint-host: the printer's PPD forbids these choices together (--answer yes resolves them):" +
                pairs};

  // The choice the user made last is the one libcups keeps.
  std::optional<PpdChoice> preferred;
  // The last --set choice whose key is a PPD option wins; IPP names such as "media" are not PPD
  // options and are passed over.
  for (const auto& [key, value] : options_.choices)
    if (ppdFindOption(ppd_.get(), key.c_str())) preferred = PpdChoice{key, value};
  // Taken before resolve() marks new choices, so each report line shows the old choice; an option
  // with no earlier entry shows an empty one.
  auto before = savedChoices();
  auto changes = constraints.resolve(preferred);
  if (!changes || changes->empty())
    return {3,
            "kzprint-host: the printer's PPD forbids these choices together and libcups finds no way out:" +
                pairs};
  for (const auto& [option, choice] : *changes) {
    std::string old;
    for (const auto& [key, value] : before)
      if (key == option) old = value;
    report("the PPD's constraints changed " + option + ": " + old + " -> " + choice);
    // The dialog takes the new choice and the panel hears of it, as after a
    // user's change; a host without the hand-over keeps it in the settings.
    if (!callback_->willChangePPDOptionKeyValue(option, choice))
      platform::print::PMPrintSettingsSetValue(settings_.get(), option, platform::Value(choice));
    panel_->PPDOptionKeyValueDidChange(option, choice);
  }
  // Saving again brings the resolved choices into the settings; the recheck catches a panel that
  // changed them back while saving.
  if (!panel_->saveValuesAndReturnError(nullptr))
    return {1, "kzprint-host: the panel refused to save after the PPD's constraints were resolved"};
  conflicts = constraints.conflicts(savedChoices());
  if (conflicts.empty()) return {};
  pairs.clear();
  for (const PpdConflict& conflict : conflicts) pairs += "\n  " + conflict.describe();
  return {3, "kzprint-host: the panel undid the resolution of the printer's PPD constraints:" + pairs};
}

// Steps run in a fixed order and the first nonzero exitCode stops the rest.
HostResult PrintDialogHost::open() {
  // The PPD defaults to the bundle's copy: a bundle that is no plug-in is
  // the fault to name first.
  if (auto r = openBundle(); r.exitCode) return r;
  if (auto r = openPpd(); r.exitCode) return r;
  if (auto r = restoreSettings(); r.exitCode) return r;
  if (auto r = loadPanel(); r.exitCode) return r;

  dialog_ = std::make_unique<PrintDialogWindow>(settings_, hidden_);
  // The panel's view goes into the window before the panel is told it will show.
  dialog_->showPanelView(panel_->panelView());
  panel_->willShow();
  // A queue's saved choices, like a settings file, are the panel's to restore.
  if (options_.settingsPath || queue_) panel_->restoreValuesAndReturnError(nullptr);
  // Favorite first so the later steps override it, job name and saved favorite after the choices
  // so a saved favorite holds them, and the manager's requests last.
  for (auto step : {&PrintDialogHost::applyFavorite, &PrintDialogHost::applyDialogControls,
                    &PrintDialogHost::applyChoices, &PrintDialogHost::applyDetailedSettings,
                    &PrintDialogHost::applyJobName, &PrintDialogHost::applySaveFavorite,
                    &PrintDialogHost::applyFavoriteRequests}) {
    if (auto r = (this->*step)(); r.exitCode) return r;
  }
  return {};
}

HostResult PrintDialogHost::save() {
  // The status of a refused save is only in the log line the panel writes.
  std::optional<int> saveStatus;
  platform::LogHook outer;
  // outer is captured by reference and set just after, because the hook that was there before is
  // known only once this one is installed.
  auto previous = platform::setLogHook([&](platform::LogChannel channel, const std::string& line) {
    int status = 0;
    if (channel == platform::LogChannel::System &&
        std::sscanf(line.c_str(), "### ## err=%d saveValuesAndReturnError", &status) == 1)
      saveStatus = status;
    // Every line goes on to the hook installed before this one; with none, the answer is false.
    return outer && outer(channel, line);
  });
  outer = previous;

  bool saved = panel_->saveValuesAndReturnError(nullptr);
  if (saved) {
    // Constraints are checked only after a successful save, since they read the saved settings.
    if (auto r = checkPpdConstraints(); r.exitCode) {
      platform::setLogHook(previous);
      return r;
    }
  }
  platform::setLogHook(previous);
  if (!saved)
    return {1,
            platform::format("kzprint-host: the panel refused to save (status %d)", saveStatus.value_or(-1))};

  // Written after the constraints are resolved, so the file holds the resolved choices.
  if (options_.outputPath &&
      !platform::PropertyList::writeFile(*options_.outputPath, platform::Value(settings_->entries())))
    return {1, "kzprint-host: cannot write " + *options_.outputPath};
  return {};
}

// The option descriptions and listing come after the save, and printing last.
HostResult PrintDialogHost::run() {
  if (auto r = open(); r.exitCode) return r;
  if (auto r = save(); r.exitCode) return r;
  if (auto r = describeOptions(); r.exitCode) return r;
  if (auto r = listOptions(); r.exitCode) return r;
  return print();
}

// Prints only with files and a queue. The title is the first file's name unless the job-name
// dialog shows a name, and options held back such as page-ranges ride with the job; a failed
// submit is exit code 4.
HostResult PrintDialogHost::print() {
  if (options_.printFiles.empty() || !queue_) return {};
  // The job is named as the job-name dialog names it; an automatic name is
  // the first file's, as lp names a job.
  std::string title = std::filesystem::path(options_.printFiles.front()).filename().string();
  const PanelUser* user = nullptr;
  if (auto r = loadPanelUser(user); r.exitCode) return r;
  std::string shown;
  if (user->shownJobName(*panel_, shown)) title = shown;
  CupsJob job(*settings_, ppd_.get(), *queue_);
  for (const auto& [name, value] : jobOptions_) job.setJobOption(name, value);
  std::string error;
  const std::optional<int> id = job.submit(options_.printFiles, title, &error);
  if (!id) return {4, "kzprint-host: " + error};
  // Example: queue "KZPress" and job 42 give "KZPress-42".
  printedJob_ = queue_->name() + "-" + std::to_string(*id);
  return {};
}

}  // namespace kzhost

#pragma GCC diagnostic pop
