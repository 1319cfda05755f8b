// The panel's favorites row: choosing, saving and deleting favorites, and the
// changed entry that stands in front of the chosen favorite while the
// panel's settings differ from it.

#include <charconv>
#include <cmath>

#include "entry/DetailedSettingsWinController.h"
#include "entry/KvmoPDEByCocoa.h"
#include "favorites/AppPreference.h"
#include "favorites/FavoriteFile.h"
#include "favorites/FavoriteWindowController.h"
#include "favorites/SaveFavoriteWindowController.h"
#include "options/PasswordScrambler.h"
#include "options/PrintOptionConverter.h"
#include "panes/PanePlugInMgr.h"
#include "platform/FileServices.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopUpButton.h"
#include "util/BundleFunctions.h"
#include "util/ControlFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;
using platform::Value;

namespace {

std::string changeSettingPrefix() { return BSLocalizedStringOrKey("Change Setting"); }

bool isChangedEntryTitle(const std::string& title) {
  const std::string prefix = changeSettingPrefix();
  return !prefix.empty() && title.starts_with(prefix);
}

std::optional<std::string> textOf(const Value* value) {
  if (!value || value->isNone()) return std::nullopt;
  if (value->isBool()) return std::string(value->asBool() ? "True" : "False");
  return value->toText();
}

// A whole decimal number ("2", "2.0", "-1.5e3"); none for anything else.
std::optional<double> decimalNumber(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  double number = 0;
  const auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
  if (error != std::errc() || end != last || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Two scramblings of one password differ in their random start byte; what
// they hide is what counts. A text that is no scrambling stays as it is.
std::string clearPassword(const std::string& text) {
  return decryptString(kPasswordScrambleKey, text).value_or(text);
}

// "1"/"True" is on and "0"/"False" off; none leaves the setting alone.
std::optional<bool> switchValue(const Value* value) {
  const std::optional<std::string> text = textOf(value);
  if (text == "1" || text == "True") return true;
  if (text == "0" || text == "False") return false;
  return std::nullopt;
}

std::shared_ptr<platform::ui::Image> changedEntryIcon() {
  std::shared_ptr<platform::ui::Image> icon = platform::ui::Image::systemIcon("UnknownFileType");
  if (icon) icon->setSize({16, 16});
  return icon;
}

// The item of a favorite by its path. The changed entry carries its
// favorite's path too and is never the favorite itself.
int indexOfFavoriteWithPath(const platform::ui::PopUpButton& popUp, const std::string& path) {
  for (int i = 0; i < popUp.numberOfItems(); ++i) {
    const platform::ui::MenuItem* item = popUp.itemAtIndex(i);
    const std::string* represented = item->representedObject().stringIf();
    if (represented && *represented == path && !isChangedEntryTitle(item->title())) return i;
  }
  return KvmoPDEByCocoa::kFavoriteNotFound;
}

}  // namespace

// ---------------------------------------------------------------------------
// Queries

int KvmoPDEByCocoa::_indexOfChangePreset() const {
  if (!_Favorite) return kFavoriteNotFound;
  for (int i = 0; i < _Favorite->numberOfItems(); ++i)
    if (isChangedEntryTitle(_Favorite->itemAtIndex(i)->title())) return i;
  return kFavoriteNotFound;
}

int KvmoPDEByCocoa::_currentFavoriteIndex() const {
  if (!_Favorite || !_Favorite->selectedItem()) return kFavoriteNotFound;
  const std::string title = _Favorite->titleOfSelectedItem();
  if (isChangedEntryTitle(title))
    return _Favorite->indexOfItemWithTitle(title.substr(changeSettingPrefix().size()));
  const std::string* path = _Favorite->selectedItem()->representedObject().stringIf();
  if (path && !path->empty()) return indexOfFavoriteWithPath(*_Favorite, *path);
  return _Favorite->indexOfItemWithTitle(title);
}

std::optional<std::string> KvmoPDEByCocoa::_currentFavoriteName() const {
  const int index = _currentFavoriteIndex();
  if (index < 0) return std::nullopt;
  return _Favorite->itemAtIndex(index)->title();
}

std::optional<std::string> KvmoPDEByCocoa::_currentFavoritePath() const {
  const int index = _currentFavoriteIndex();
  if (index < 0) return std::nullopt;
  const Value& represented = _Favorite->itemAtIndex(index)->representedObject();
  if (const std::string* path = represented.stringIf()) return *path;
  return std::string();
}

std::optional<Dictionary> KvmoPDEByCocoa::_currentFavoriteDictionary(Dictionary& defaultSettings) const {
  const std::optional<std::string> path = _currentFavoritePath();
  if (!path) return std::nullopt;
  if (!path->empty()) {
    const FavoriteFile favorite(*path);
    // A file that cannot be read has no settings to offer.
    if (!favorite.options()) return std::nullopt;
    return PrintOptionConverter::sharedInstance()->toPpdKeywordFormat(favorite.options());
  }
  PrintOptionConverter::convertToCanonicalPpdKeyword(defaultSettings, true);
  return defaultSettings;
}

Value KvmoPDEByCocoa::_stringFromBooleanIfNeed(const Value& value) {
  if (value.isBool()) return Value(value.asBool() ? "True" : "False");
  return value;
}

Dictionary KvmoPDEByCocoa::_driverDefaults() const { return _defaultPrintOption.value_or(Dictionary{}); }

// ---------------------------------------------------------------------------
// The changed entry

int KvmoPDEByCocoa::_insertChangingPreset(std::string* title) {
  if (!_Favorite || _indexOfChangePreset() >= 0) return kFavoriteNotFound;
  const int index = _currentFavoriteIndex();
  if (index < 0) return kFavoriteNotFound;
  const std::optional<std::string> name = _currentFavoriteName();
  const std::optional<std::string> path = _currentFavoritePath();
  if (!name || !path) return index;
  auto item =
      std::make_shared<platform::ui::MenuItem>(platform::format("%@%@", changeSettingPrefix(), *name));
  item->setRepresentedObject(Value(*path));
  item->setImage(changedEntryIcon());
  if (title) *title = item->title();
  _Favorite->insertItem(std::move(item), index);
  return index;
}

int KvmoPDEByCocoa::_removeChangeingPreset() {
  const int index = _indexOfChangePreset();
  if (index >= 0) _Favorite->removeItemAtIndex(index);
  return index;
}

void KvmoPDEByCocoa::_removeChangedPresetTitleFromFavoritePopup() {
  if (!_Favorite) return;
  const int selected = _Favorite->indexOfSelectedItem();
  const int removed = _removeChangeingPreset();
  if (removed < 0) return;
  if (removed < selected)
    _Favorite->selectItemAtIndex(selected - 1);
  else if (removed == selected && removed < _Favorite->numberOfItems())
    _Favorite->selectItemAtIndex(removed);
}

// ---------------------------------------------------------------------------
// Comparing and applying

bool KvmoPDEByCocoa::_isDifferFromCurrentFavorite(const Dictionary& settings) const {
  Dictionary defaults = _driverDefaults();
  std::optional<Dictionary> favorite = _currentFavoriteDictionary(defaults);
  if (!favorite) return false;
  PrintOptionConverter::convertToInternalPpdKeyword(*favorite);
  for (const auto& [key, current] : settings) {
    const Value* stored = platform::dictFind(*favorite, key);
    if (current.isNone() || !stored || stored->isNone()) continue;
    const Value a = _stringFromBooleanIfNeed(current);
    if (!a.isString()) continue;
    std::string mine = a.asString();
    std::string theirs = _stringFromBooleanIfNeed(*stored).toText();
    if (key == "TNFormPassword" || key == "TNSecurityPassword") {
      mine = clearPassword(mine);
      theirs = clearPassword(theirs);
    }
    if (mine == theirs) continue;
    const std::optional<double> x = decimalNumber(mine);
    const std::optional<double> y = decimalNumber(theirs);
    if (x && y && *x == *y) continue;
    return true;
  }
  return false;
}

void KvmoPDEByCocoa::_checkDifferenceFromCurrentFavorite(bool reformat) {
  // Putting a favorite's values into the controls makes them post their
  // changes; the favorite is what they now show.
  if (_isReflectingFavorite) return;
  Dictionary current = _printOption.value_or(Dictionary{});
  if (reformat && _detailedSettingsWinController) {
    _panePlugInMgr->setDelegate(this);
    _detailedSettingsWinController->reformatPrintOption(current);
    _panePlugInMgr->setDelegate(nullptr);
  }
  if (_isDifferFromCurrentFavorite(current)) {
    std::string title;
    const int index = _insertChangingPreset(&title);
    if (!title.empty()) {
      _backupFavoriteName = title;
      _Favorite->selectItemAtIndex(index);
    }
    _setDeleteFavoriteEnabled(false);
    return;
  }
  // The settings match the favorite, so there is nothing to apply; applying
  // anyway would push the PrintOption into the panes, and it holds the panes'
  // values only as of the last save, not the edits made since.
  _removeChangedPresetTitleFromFavoritePopup();
  _setDeleteFavoriteEnabled(!_currentFavoritePath().value_or("").empty());
}

void KvmoPDEByCocoa::_reflectCurrentFavoriteToUi() {
  Dictionary defaults = _driverDefaults();
  std::optional<Dictionary> favorite = _currentFavoriteDictionary(defaults);
  if (!favorite) return;
  PrintOptionConverter::convertToInternalPpdKeyword(*favorite);
  if (!_printOption) _printOption = Dictionary{};
  for (auto& [key, value] : *favorite) (*_printOption)[key] = std::move(value);

  const bool wasReflecting = _isReflectingFavorite;
  _isReflectingFavorite = true;
  try {
    if (_defaultPrintOption) _restoreValuesToPane(*_defaultPrintOption);
    _panePlugInMgr->restorePrintOptionValues(_printOption);
    setCopies(textOf(platform::dictFind(*_printOption, "NumCopies")));
    setTNInputSlot(textOf(platform::dictFind(*_printOption, "TNInputSlot")));
    if (const std::optional<bool> toBypass =
            switchValue(platform::dictFind(*_printOption, "AutoTraySettingToBypass"));
        toBypass && _bypassPaperTraySelectionButton)
      _bypassPaperTraySelectionButton->setEnabled(!*toBypass);
  } catch (...) {
    _isReflectingFavorite = wasReflecting;
    throw;
  }
  _isReflectingFavorite = wasReflecting;
}

void KvmoPDEByCocoa::_setDeleteFavoriteEnabled(bool enabled) {
  if (_deleteFavoriteButton) _deleteFavoriteButton->setEnabled(enabled);
}

// ---------------------------------------------------------------------------
// Choosing

void KvmoPDEByCocoa::_takeSelectedFavorite() {
  if (!_Favorite) return;
  if (!_Favorite->selectedItem()) _Favorite->selectItemAtIndex(0);
  _selectedFavorite = _Favorite->titleOfSelectedItem();
  _setDeleteFavoriteEnabled(!_currentFavoritePath().value_or("").empty() &&
                            !isChangedEntryTitle(_selectedFavorite));
  if (_isIntializedUi) _backupFavoriteName = _selectedFavorite;
}

void KvmoPDEByCocoa::_applySelectedFavorite() {
  // The changed entry stands for the settings as they are now.
  if (!_Favorite || isChangedEntryTitle(_selectedFavorite)) return;
  _removeChangedPresetTitleFromFavoritePopup();
  _reflectCurrentFavoriteToUi();
  if (!_printOption) return;
  if (const std::optional<bool> collate = switchValue(platform::dictFind(*_printOption, "Collate")))
    setCollate(*collate);
  if (const Value* duplex = platform::dictFind(*_printOption, "Duplex")) setDuplex(textOf(duplex));
}

void KvmoPDEByCocoa::selectFavorite(platform::ui::View*) {
  _takeSelectedFavorite();
  _applySelectedFavorite();
}

void KvmoPDEByCocoa::_selectFavoriteWithPath(const std::string& path) {
  // The first item with the path: the changed entry when it stands for this
  // favorite, which keeps the changes it stands for.
  if (!selectItem(_Favorite.get(), Value(path))) return;
  if (!isChangedEntryTitle(_Favorite->titleOfSelectedItem())) _removeChangedPresetTitleFromFavoritePopup();
  // The restored settings are the job's own, changed or not since the
  // favorite was chosen: the change check that follows the restore compares
  // them with the favorite instead of letting the favorite overwrite them.
  _takeSelectedFavorite();
}

// ---------------------------------------------------------------------------
// Deleting

void KvmoPDEByCocoa::clickedDeleteFavoriteButton(platform::ui::View*) {
  if (!_Favorite) return;
  auto alert = platform::ui::Alert::alertWithMessage(
      BSLocalizedStringOrKey("Warning"), BSLocalizedStringOrKey("Yes"), BSLocalizedStringOrKey("No"), "",
      BSLocalizedStringOrKey("fmtDeleteSelectionFavorite"));
  if (alert->runModal() != 1) return;
  const std::optional<std::string> path = _currentFavoritePath();
  // The default favorite has no file to delete.
  if (!path || path->empty()) return;
  std::string error;
  if (!platform::FileServices::removeItem(*path, &error)) {
    platform::systemLog(platform::format("### ## can't remove \"%@\" %@", *path, error));
    return;
  }
  _removeChangedPresetTitleFromFavoritePopup();
  if (const int index = _currentFavoriteIndex(); index >= 0) _Favorite->removeItemAtIndex(index);
  if (_Favorite->numberOfItems() == 2 && _Favorite->itemAtIndex(1)->isSeparatorItem())
    _Favorite->removeItemAtIndex(1);
  _Favorite->selectItemAtIndex(0);
  _takeSelectedFavorite();
  if (_defaultPrintOption) _restoreValuesToPane(*_defaultPrintOption);
  if (!_printOption) _printOption = Dictionary{};
  _gatherValuesFromPane(*_printOption);
  _setDeleteFavoriteEnabled(false);
  // The panes keep the deleted favorite's values, which the default favorite
  // may not have.
  _checkDifferenceFromCurrentFavorite(false);
}

// ---------------------------------------------------------------------------
// Saving and the favorites manager

void KvmoPDEByCocoa::clickedSaveFavoriteButton(platform::ui::View*) {
  std::optional<std::string> name = _currentFavoriteName();
  std::optional<std::string> comment;
  if (const std::optional<std::string> path = _currentFavoritePath(); path && !path->empty())
    comment = FavoriteCommentWithContentsOfFile(*path);
  if (!ShowSaveFavoriteModalDialog(name, comment)) return;

  if (!_printOption) _printOption = Dictionary{};
  _gatherValuesFromPane(*_printOption);
  Dictionary canonical = *_printOption;
  PrintOptionConverter::convertToCanonicalPpdKeyword(canonical, true);
  const Dictionary content = PrintOptionConverter::sharedInstance()->toInputMgrFormat(canonical);
  _setDeleteFavoriteEnabled(false);
  if (content.empty()) return;

  auto preferences = AppPreference::sharedInstance();
  const std::optional<std::string> path =
      preferences->saveFavoriteOnFavoriteDirectory(name, comment, content);
  if (!_Favorite) return;
  preferences->buildFavoritePopup(*_Favorite);
  // A file that could not be written has no item: the pop-up stays on the
  // default favorite.
  if (path) selectItem(_Favorite.get(), Value(*path));
  _takeSelectedFavorite();
}

void KvmoPDEByCocoa::clickedBrowseFavoriteButton(platform::ui::View*) {
  const std::string remembered = _currentFavoritePath().value_or("");
  const std::string& profile = _jobEntries._selectedProfilePath;
  if (FavoriteWindowController::sharedInstance()->showAsModalDialog(
          profile.empty() ? std::nullopt : std::optional<std::string>(profile), _printOption) != 1)
    return;
  if (!_Favorite) return;
  AppPreference::sharedInstance()->buildFavoritePopup(*_Favorite);
  // Renamed or deleted in the manager: the default favorite.
  if (!remembered.empty() && !selectItem(_Favorite.get(), Value(remembered))) _Favorite->selectItemAtIndex(0);
  _takeSelectedFavorite();
  _checkDifferenceFromCurrentFavorite(true);
}

}  // namespace ComTavRinKZ2M4_Plugin
