/*
 * Implements the kzhost::PanelUser function table, which the host reaches through the exported
 * kzhostPanelUser, to drive the print panel as a user would. Option functions find the panel's
 * controls by key in the shared PanePlugInMgr's control dictionary and set or read them through
 * their views. Job-name and favorite functions cast the panel to KvmoPDEByCocoa and open its
 * dialogs, answered by a ScriptedInteraction whose modal-window callback types, clicks and
 * cancels. Each registers that callback before the click that opens the dialog, then gathers the
 * alerts shown into the said text.
 */
#include "host/PanelUser.h"

#include "entry/JobNameWinController.h"
#include "entry/KvmoPDEByCocoa.h"
#include "favorites/FavoriteItem.h"
#include "favorites/FavoriteWindowController.h"
#include "favorites/SaveFavoriteWindowController.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Format.h"
#include "platform/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/TextField.h"
#include "rvsl/RVSLControlDescription.h"
#include "rvsl/RVSLMgr.h"
#include "rvsl/RVSLUI.h"
#include "util/BundleFunctions.h"

namespace {

using ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa;
using ComTavRinKZ2M4_Plugin::PanePlugInMgr;
using ComTavRinKZ2M4_Plugin::RVSLUI;
using kzhost::JobNameChange;
using kzhost::PanelChange;

// The part a user clicks or types into.
platform::ui::Control* inputPart(RVSLUI& control) {
  // The order decides which part of a control with several is acted on; a control with none of
  // these parts counts as disabled in change.
  if (control.checkbox) return control.checkbox.get();
  if (control.popupButton) return control.popupButton.get();
  if (control.radioButtonMatrix) return control.radioButtonMatrix.get();
  if (control.slider) return control.slider.get();
  if (control.text) return control.text.get();
  if (!control.datePickers.empty()) return control.datePickers.front().get();
  return nullptr;
}

std::shared_ptr<RVSLUI> controlOf(const std::string& key) {
  // Null when no manager or engine exists, when the key has no entry, or when its list is empty;
  // only the first control of a key is used.
  auto manager = PanePlugInMgr::existingInstance();
  if (!manager || !manager->rvslMgr()) return nullptr;
  const auto& controls = manager->rvslMgr()->getControlsDictionary();
  auto found = controls.find(key);
  return found == controls.end() || found->second.empty() ? nullptr : found->second.front();
}

PanelChange change(platform::print::PrintDialogPanel&, const std::string& key, const std::string& value,
                   std::vector<std::string>& report) {
  auto control = controlOf(key);
  if (!control) return PanelChange::NotAnOption;
  platform::ui::Control* part = inputPart(*control);
  if (!part || !control->isEnabled() || control->isHidden()) return PanelChange::Disabled;
  ComTavRinKZ2M4_Plugin::RVSLMgr& engine = *PanePlugInMgr::existingInstance()->rvslMgr();

  // A snapshot of every value before the change lets the loop below report the other keys the
  // panel changed in response.
  const platform::Dictionary before = engine.getAllValueDictionary();
  const std::optional<std::string> shown = control->getStringValue();
  // The view shows only what it offers: a value it cannot show is no choice.
  control->setStringValue(value);
  if (control->getStringValue() != value) {
    // Putting back the shown value leaves the view as it was when the value is no choice.
    control->setStringValue(shown);
    return PanelChange::NotAChoice;
  }
  // The action is sent as a user's click would send it, so the panel reacts to the new value.
  part->sendAction();

  const platform::Dictionary after = engine.getAllValueDictionary();
  // Each other key whose value changed or appeared is reported as "KEY: OLD -> NEW", with an empty
  // old value for a new key; keys that disappeared are not reported.
  for (const auto& [other, now] : after) {
    if (other == key) continue;
    const platform::Value* was = platform::dictFind(before, other);
    if (!was || *was != now)
      report.push_back(platform::format("%@: %@ -> %@", other, was ? *was : platform::Value(""), now));
  }
  // Applied only if the engine still holds the value after the action ran; the view may have shown
  // it while the panel's reaction put back another.
  return engine.getStringValue(key) == value ? PanelChange::Applied : PanelChange::Refused;
}

// A choice as the control offers it: its value and the title shown for it.
void addChoice(std::string& text, const std::string& value, const std::string& title, bool enabled) {
  // Example: value "A4", title "A4 paper", disabled, gives the line "    A4: A4 paper (disabled)".
  text += platform::format("    %@: %@%@\n", value, title, enabled ? "" : " (disabled)");
}

// One offered choice; enabled is false only for a disabled pop-up item.
struct Choice {
  std::string value, title;
  bool enabled = true;
};

// What the control offers: a pop-up what its items carry, which the panel
// may have narrowed; other controls the choices of their description.
std::vector<Choice> choicesOf(RVSLUI& control) {
  std::vector<Choice> choices;
  if (control.popupButton) {
    for (const auto& item : control.popupButton->itemArray())
      if (const std::string* value = item->representedObject().stringIf(); value && !item->isSeparatorItem())
        choices.push_back({*value, item->title(), item->isEnabled()});
    return choices;
  }
  // Description choices without a value are skipped, and their texts are localized through the
  // control's plug-in bundle.
  const platform::Bundle* bundle = control.pluginBundle().get();
  for (const auto& choice : control.controlDescription().choices())
    if (choice.choice)
      choices.push_back({*choice.choice, ComTavRinKZ2M4_Plugin::RVSLControlDescription::localizedUIString(
                                             bundle, choice.text.value_or(""))});
  return choices;
}

bool describe(platform::print::PrintDialogPanel&, const std::string& key, std::string& text) {
  // False for an unknown key, leaving text untouched; otherwise text is replaced by the key and
  // label, an indented choices list, then value, enabled and hidden lines.
  auto control = controlOf(key);
  if (!control) return false;
  const platform::Bundle* bundle = control->pluginBundle().get();
  text = platform::format("%@: %@\n", key, control->controlDescription().localizedLabel(bundle));
  text += "  choices:\n";
  for (const Choice& choice : choicesOf(*control))
    addChoice(text, choice.value, choice.title, choice.enabled);
  text += platform::format("  value: %@\n", control->getStringValue().value_or(""));
  text += platform::format("  enabled: %@\n", control->isEnabled() ? "yes" : "no");
  text += platform::format("  hidden: %@\n", control->isHidden() ? "yes" : "no");
  return true;
}

// The dialog's radio row that stands for the mode, as a user picks it by its title.
bool chooseMode(platform::ui::Matrix& radio, const std::string& mode) {
  // Only the first column is searched; the first row whose cell represents the mode is chosen, and
  // false means no row offers it or choosing it failed.
  for (int row = 0; row < radio.numberOfRows(); ++row)
    if (platform::ui::Cell* cell = radio.cellAtRow(row, 0);
        cell && cell->representedObject() == platform::Value(mode))
      return radio.chooseCellAtRow(row, 0);
  return false;
}

JobNameChange jobName(platform::print::PrintDialogPanel& panel, const std::optional<std::string>& name,
                      std::string& said) {
  // Only the panel's own class has a job-name button; any other panel gives NoDialog without
  // opening anything.
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  platform::ui::Button* button = ours ? ours->jobNameButton().get() : nullptr;
  if (!button) return JobNameChange::NoDialog;
  auto controller = ComTavRinKZ2M4_Plugin::JobNameWinController::sharedInstance();
  bool opened = false, taken = false;
  platform::ui::ScriptedInteraction user;
  user.onModalWindow([&](platform::ui::Window& window) {
    // Modal windows other than the job-name controller's are left alone.
    if (controller->window().get() != &window) return;
    opened = true;
    auto& application = platform::ui::Application::shared();
    const auto& radio = controller->specificJobNameRadio();
    // A refused keystroke beeps and leaves the field as it was: what the
    // field shows then differs from what was typed.
    const bool typed =
        radio &&
        chooseMode(*radio,
                   name ? ComTavRinKZ2M4_Plugin::kJobNameInput : ComTavRinKZ2M4_Plugin::kJobNameAuto) &&
        (!name || (platform::ui::ScriptedInteraction::typeIntoField(window, "JobNameEdit", *name) &&
                   controller->jobName() == *name));
    // With no name, the automatic mode is chosen and nothing is typed; OK is clicked only when the
    // mode and any typed name took.
    if (typed && controller->okButton()) controller->okButton()->performClick();
    // Taken only when OK closed the dialog, so it is no longer the modal window.
    taken = typed && application.modalWindow() != &window;
    // A name the dialog kept open for must not be half taken.
    if (!taken && application.modalWindow() == &window && controller->cancelButton())
      controller->cancelButton()->performClick();
  });
  // The callback must be registered before this click opens the dialog.
  button->performClick();
  // Each alert adds its message and informative text joined by "\r", after anything already in
  // said.
  for (const auto& alert : user.alerts()) {
    if (!said.empty()) said += "\r";
    said +=
        alert.messageText.empty() ? alert.informativeText : alert.messageText + "\r" + alert.informativeText;
  }
  // NoDialog when the callback never saw the controller's window.
  if (!opened) return JobNameChange::NoDialog;
  return taken ? JobNameChange::Applied : JobNameChange::Refused;
}

bool shownJobName(platform::print::PrintDialogPanel& panel, std::string& name) {
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  if (!ours) return false;
  const auto& entries = ours->jobEntries();
  // In automatic mode no name is shown.
  if (entries._specificJobNameValue == ComTavRinKZ2M4_Plugin::kJobNameAuto) return false;
  // The field unescapes the stored name the way it shows it to the user.
  auto controller = ComTavRinKZ2M4_Plugin::JobNameWinController::sharedInstance();
  controller->restoreValues(entries._specificJobNameValue, entries._escapedJobNameValue);
  name = controller->jobName();
  // An empty name also counts as none.
  return !name.empty();
}

void options(platform::print::PrintDialogPanel&, std::vector<kzhost::PanelOption>& options) {
  auto manager = PanePlugInMgr::existingInstance();
  if (!manager || !manager->rvslMgr()) return;
  for (const auto& [key, controls] : manager->rvslMgr()->getControlsDictionary()) {
    // Keys without a control are skipped, and as in controlOf only the first control of a key is
    // read.
    if (controls.empty() || !controls.front()) continue;
    RVSLUI& control = *controls.front();
    kzhost::PanelOption option;
    option.key = key;
    option.title = control.controlDescription().localizedLabel(control.pluginBundle().get());
    for (const Choice& choice : choicesOf(control))
      if (choice.enabled) option.choices.emplace_back(choice.value, choice.title);
    option.value = control.getStringValue().value_or("");
    option.enabled = control.isEnabled();
    option.hidden = control.isHidden();
    options.push_back(std::move(option));
  }
}

// The text of every alert the user was shown, lines joined by "\r".
std::string alertTexts(const platform::ui::ScriptedInteraction& user) {
  // Example: alerts "Error"/"Too long" and ""/"Retry" give "Error\rToo long\rRetry".
  std::string said;
  for (const auto& alert : user.alerts()) {
    if (!said.empty()) said += "\r";
    said +=
        alert.messageText.empty() ? alert.informativeText : alert.messageText + "\r" + alert.informativeText;
  }
  return said;
}

using kzhost::FavoriteChange;

// Null when the panel is not KvmoPDEByCocoa or has no favorites pop-up; label is set only when a
// pop-up is found, and is empty without a label field.
platform::ui::PopUpButton* favoritePopUp(platform::print::PrintDialogPanel& panel, std::string& label) {
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  if (!ours || !ours->favoritePopUp()) return nullptr;
  label = ours->favoriteLabel() ? ours->favoriteLabel()->stringValue() : std::string();
  return ours->favoritePopUp().get();
}

FavoriteChange chooseFavorite(platform::print::PrintDialogPanel& panel, int index) {
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  platform::ui::PopUpButton* popUp = ours ? ours->favoritePopUp().get() : nullptr;
  if (!popUp) return FavoriteChange::NoDialog;
  // Out-of-range indices and separators are refused before anything is selected.
  if (index < 0 || index >= popUp->numberOfItems() || popUp->itemAtIndex(index)->isSeparatorItem())
    return FavoriteChange::Refused;
  // The dialog hides the favorites row; its pop-up still chooses.
  popUp->selectItemAtIndex(index);
  // The panel's selectFavorite is called directly with the pop-up once the item is selected.
  ours->selectFavorite(popUp);
  return FavoriteChange::Applied;
}

FavoriteChange selectFavorite(platform::print::PrintDialogPanel& panel, const std::string& name,
                              std::string& said) {
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  platform::ui::PopUpButton* popUp = ours ? ours->favoritePopUp().get() : nullptr;
  if (!popUp) return FavoriteChange::NoDialog;
  // A title not in the pop-up is refused with a message; a found one still passes chooseFavorite's
  // checks.
  const int index = popUp->indexOfItemWithTitle(name);
  if (index < 0) {
    said = "there is no favorite " + name;
    return FavoriteChange::Refused;
  }
  return chooseFavorite(panel, index);
}

FavoriteChange saveFavorite(platform::print::PrintDialogPanel& panel, const std::string& name,
                            const std::optional<std::string>& comment, std::string& said) {
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  if (!ours) return FavoriteChange::NoDialog;
  auto controller = ComTavRinKZ2M4_Plugin::SaveFavoriteWindowController::sharedInstance();
  bool opened = false, saved = false;
  platform::ui::ScriptedInteraction user;
  // The callback types the name and comment, checks that the controller holds exactly them, and
  // only then presses the localized Save button.
  user.onModalWindow([&](platform::ui::Window& window) {
    opened = true;
    auto& application = platform::ui::Application::shared();
    const bool typed =
        platform::ui::ScriptedInteraction::typeIntoField(window, "NameEdit", name) &&
        controller->name() == name &&
        platform::ui::ScriptedInteraction::typeIntoField(window, "CommentEdit", comment.value_or("")) &&
        controller->comment() == comment.value_or("");
    if (typed)
      platform::ui::ScriptedInteraction::pressButton(window,
                                                     ComTavRinKZ2M4_Plugin::BSLocalizedStringOrKey("Save"));
    // Saved only when pressing Save closed the dialog.
    saved = typed && application.modalWindow() != &window;
    // A name the dialog refused leaves it open: the user gives up.
    if (!saved && application.modalWindow() == &window)
      platform::ui::ScriptedInteraction::pressButton(window,
                                                     ComTavRinKZ2M4_Plugin::BSLocalizedStringOrKey("Cancel"));
  });
  // The panel's own save-button handler opens the dialog, with the callback already registered.
  ours->clickedSaveFavoriteButton(nullptr);
  said = alertTexts(user);
  if (!opened) return FavoriteChange::NoDialog;
  // The fields' byte limits refuse a keystroke with a beep, not a message.
  if (!saved && said.empty()) {
    using ComTavRinKZ2M4_Plugin::FavoriteItem;
    // Which field differs from what was typed tells which byte limit refused a keystroke; the
    // limits come from FavoriteItem.
    if (controller->name() != name)
      said = platform::format("the name field takes at most %d bytes",
                              static_cast<int>(FavoriteItem::maxNameLength()));
    else if (controller->comment() != comment.value_or(""))
      said = platform::format("the comment field takes at most %d bytes",
                              static_cast<int>(FavoriteItem::maxCommentLength()));
    else
      said = "the dialog did not take what was typed";
  }
  return saved ? FavoriteChange::Applied : FavoriteChange::Refused;
}

FavoriteChange manageFavorites(platform::print::PrintDialogPanel& panel,
                               const kzhost::FavoriteRequest& request, std::vector<kzhost::FavoriteRow>& rows,
                               std::string& said) {
  using Kind = kzhost::FavoriteRequest::Kind;
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  if (!ours) return FavoriteChange::NoDialog;
  auto controller = ComTavRinKZ2M4_Plugin::FavoriteWindowController::sharedInstance();
  // Rows before kFirst in the controller's item array are skipped by both lookups below.
  constexpr int kFirst = ComTavRinKZ2M4_Plugin::FavoriteWindowController::kFirstFavoriteRow;
  bool opened = false, done = false;
  std::string refusal;
  platform::ui::ScriptedInteraction user;
  // rowOf gives the first row with that name, or -1; Delete calls it again afterwards to confirm
  // the row is gone.
  auto rowOf = [&](const std::string& name) {
    const auto& items = controller->favoriteItemArray();
    for (std::size_t i = kFirst; i < items.size(); ++i)
      if (items[i]->name() == name) return static_cast<int>(i);
    return -1;
  };
  // listRows refills rows from the controller after OK, with an absent name, comment or path
  // written as an empty string.
  auto listRows = [&] {
    rows.clear();
    const auto& items = controller->favoriteItemArray();
    for (std::size_t i = kFirst; i < items.size(); ++i)
      rows.push_back(
          {items[i]->name().value_or(""), items[i]->comment().value_or(""), items[i]->path().value_or("")});
  };
  user.onModalWindow([&](platform::ui::Window& window) {
    opened = true;
    auto& application = platform::ui::Application::shared();
    // Alerts counted before acting let the checks below tell whether this request raised any.
    const std::size_t alertsBefore = user.alerts().size();
    bool acted = true;
    // List and Import act on no particular favorite; every other kind first selects the named row,
    // and a missing name is kept as the refusal.
    if (request.kind != Kind::List && request.kind != Kind::Import) {
      const int row = rowOf(request.name);
      if (row < 0) {
        refusal = "there is no favorite " + request.name;
        acted = false;
      } else {
        acted = controller->favoriteList()->selectRow(row);
      }
    }
    if (acted) {
      switch (request.kind) {
        case Kind::List:
          break;
        case Kind::Rename:
          acted = platform::ui::ScriptedInteraction::typeIntoField(window, "NameEdit", request.other) &&
                  controller->nameField()->stringValue() == request.other;
          break;
        case Kind::Delete:
          // The answer for Delete's confirmation alert is set before the click that raises it.
          user.answerAlert(platform::ui::kAlertFirstButtonReturn);
          acted = controller->deleteButton()->performClick() && rowOf(request.name) < 0;
          break;
        case Kind::Import:
        case Kind::Export:
          // The sheet callback picks request.other in the file panel, and cancels the panel when
          // it then reports not ok.
          user.onSheet([&](platform::ui::Window& sheet, platform::ui::Window&) {
            auto* files = dynamic_cast<platform::ui::SavePanel*>(&sheet);
            if (!files) return;
            files->chooseFile(request.other);
            if (!files->ok()) files->cancel();
          });
          acted = (request.kind == Kind::Import ? controller->importButton() : controller->exportButton())
                      ->performClick();
          // A message of Import waits for the open panel to go: let it come.
          platform::RunLoop::current().runUntil([] { return false; }, platform::RunLoop::kModalPanelMode,
                                                1.0);
          // Any alert during Import counts as failure.
          if (request.kind == Kind::Import) acted = acted && user.alerts().size() == alertsBefore;
          break;
      }
    }
    // Exactly the expected number of new alerts is allowed: none, or the one confirmation for
    // Delete.
    acted = acted && user.alerts().size() == alertsBefore + (request.kind == Kind::Delete ? 1 : 0);
    if (acted) {
      // rows is filled only after OK, so on refusal it stays as the caller passed it.
      controller->okButton()->performClick();
      listRows();
    }
    done = acted && application.modalWindow() != &window;
    // A dialog still modal after a failed or refused step is cancelled, so no half-done edit is
    // kept.
    if (!done && application.modalWindow() == &window) controller->cancelButton()->performClick();
  });
  ours->clickedBrowseFavoriteButton(nullptr);
  // Delete's own question is no refusal.
  const std::string question = platform::format(
      ComTavRinKZ2M4_Plugin::BSLocalizedStringOrKey("fmtConfirmationOfDeleteFavorite"), request.name);
  std::string shown;
  // Each remaining alert adds its message text, or its informative text when the message is empty;
  // a recorded refusal replaces them all.
  for (const auto& alert : user.alerts())
    if (request.kind != Kind::Delete || alert.messageText != question)
      shown += (shown.empty() ? "" : "\r") +
               (alert.messageText.empty() ? alert.informativeText : alert.messageText);
  said = refusal.empty() ? shown : refusal;
  if (!opened) return FavoriteChange::NoDialog;
  return done ? FavoriteChange::Applied : FavoriteChange::Refused;
}

bool showFavoriteDialog(platform::print::PrintDialogPanel& panel, kzhost::FavoriteDialog dialog) {
  auto* ours = dynamic_cast<KvmoPDEByCocoa*>(&panel);
  if (!ours) return false;
  // No scripted interaction is set up here, so nothing answers the dialog; false only when the
  // panel is not KvmoPDEByCocoa.
  if (dialog == kzhost::FavoriteDialog::Save)
    ours->clickedSaveFavoriteButton(nullptr);
  else
    ours->clickedBrowseFavoriteButton(nullptr);
  return true;
}

// The entries are assigned to kzhost::PanelUser's members by position, so their order must follow
// that struct's.
const kzhost::PanelUser kPanelUser{change,          describe,       jobName,
                                   options,         selectFavorite, saveFavorite,
                                   manageFavorites, shownJobName,   showFavoriteDialog,
                                   favoritePopUp,   chooseFavorite};

}  // namespace

// C linkage and default visibility let the host find this by name in the module; the table is
// static, so the pointer stays valid while the module is loaded.
extern "C" __attribute__((visibility("default"))) const kzhost::PanelUser* kzhostPanelUser() {
  return &kPanelUser;
}
