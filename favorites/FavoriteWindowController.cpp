/*
 * Runs the favorites manager as an application-modal dialog whose layout is loaded once and whose
 * rows are rebuilt at each opening: the current setting, the default favorite, then one row per
 * favorite path from the preferences. The controller is both data source and delegate of the list;
 * each selection fills the name and comment fields and asks the registered FavoriteSettingsSource
 * to show that row's settings. Edits, deletions and imports stay in three arrays (rows, removed,
 * imported) until showAsModalDialog sees the OK code, then _commit applies them to disk before the
 * arrays are cleared. Validation runs whenever the user leaves an edited row or presses OK.
 */
#include "favorites/FavoriteWindowController.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "favorites/AppPreference.h"
#include "favorites/FavoriteFile.h"
#include "favorites/FavoriteSettingsSource.h"
#include "options/PrintOptionConverter.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/StandardFolders.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutResources.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/TableColumn.h"
#include "util/BundleFunctions.h"
#include "util/ControlFunctions.h"
#include "util/FormatterFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// Name of the layout that _loadWindow loads into this owner; the outlets and actions registered in
// the constructor are connected by name from it.
constexpr const char* kLayoutName = "Favorite";
constexpr const char* kNameColumn = "name";
// Modal codes passed to stopModalWithCode; showAsModalDialog commits only on kOK and
// ShowFavoriteModalDialog compares the result with it.
constexpr long kOK = platform::ui::kModalResponseOK;
constexpr long kCancel = platform::ui::kModalResponseCancel;

// Null when the system has no icon of that name; otherwise the copy is resized, so the image that
// systemIcon answers keeps its own size.
std::shared_ptr<platform::ui::Image> smallIcon(std::string_view name) {
  auto icon = platform::ui::Image::systemIcon(name);
  if (!icon) return nullptr;
  icon = icon->copy();
  icon->setSize(platform::ui::Size{16, 16});
  return icon;
}

// Lexical only, nothing is looked up on disk: "/a/./b/../c/" normalises to "/a/c/" and the loop
// strips it to "/a/c", while "/" stays "/" because the size check keeps the last character.
std::string normalFolder(const std::string& path) {
  std::string folder = std::filesystem::path(path).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Parent folder in the same normal form: "/x/Fav/./a.fav" gives "/x/Fav". Symbolic links are not
// resolved, so two spellings of one folder through a link compare unequal.
std::string folderOf(const std::string& path) {
  return normalFolder(std::filesystem::path(path).lexically_normal().parent_path().string());
}

// The first folder in the preference's list is where the panels start and where files from
// elsewhere are copied at commit; nullopt when the list is empty.
std::optional<std::string> favoriteFolder() {
  const auto folders = AppPreference::sharedInstance()->favoriteFolderPathArray(true);
  if (folders.empty()) return std::nullopt;
  return folders.front();
}

// Whether the file lies directly in a favorites folder, folder names compared
// whole: a file in a sibling folder whose name merely begins with the same
// text, or in a folder below, is not one of the listed favorites.
bool isInFavoriteFolder(const std::string& path) {
  const std::string folder = folderOf(path);
  // Each listed folder goes through normalFolder too, so a trailing slash in the preference does
  // not stop a match.
  for (const std::string& favorites : AppPreference::sharedInstance()->favoriteFolderPathArray(true))
    if (normalFolder(favorites) == folder) return true;
  return false;
}

// Keys of over replace those of base and keys only in base stay: base {A:1, B:2} with over {B:3,
// C:4} gives {A:1, B:3, C:4}.
platform::Dictionary overlaid(platform::Dictionary base, const platform::Dictionary& over) {
  for (const auto& [key, value] : over) base[key] = value;
  return base;
}

}  // namespace

// A function-local static, so construction happens once, even with concurrent first calls.
std::shared_ptr<FavoriteWindowController> FavoriteWindowController::sharedInstance() {
  static const std::shared_ptr<FavoriteWindowController> shared =
      std::make_shared<FavoriteWindowController>();
  return shared;
}

// Outlets and actions are registered by name before any layout is loaded; the action lambdas
// capture this, so they rely on the controller living as long as the window it loads.
FavoriteWindowController::FavoriteWindowController()
    : _normalItemIcon(smallIcon("GenericDocument")), _classicIcon(smallIcon("GenericItem")) {
  addOutlet("window", _window);
  addOutlet("_favoriteListLabel", _favoriteListLabel);
  addOutlet("_favoriteList", _favoriteList);
  addOutlet("_settingListLabel", _settingListLabel);
  addOutlet("_settingTree", _settingTree);
  addOutlet("_nameLabel", _nameLabel);
  addOutlet("_nameField", _nameField);
  addOutlet("_commentLabel", _commentLabel);
  addOutlet("_commentField", _commentField);
  addOutlet("_deleteButton", _deleteButton);
  addOutlet("_importButton", _importButton);
  addOutlet("_exportButton", _exportButton);
  addOutlet("_cancelButton", _cancelButton);
  addOutlet("_okButton", _okButton);
  addAction("clickedDelete:", [this](platform::ui::View* sender) { deleteFavorite(sender); });
  addAction("clickedImport:", [this](platform::ui::View* sender) { importFavorite(sender); });
  addAction("clickedExport:", [this](platform::ui::View* sender) { exportFavorite(sender); });
  addAction("ok:", [this](platform::ui::View* sender) { ok(sender); });
  addAction("cancel:", [this](platform::ui::View* sender) { cancel(sender); });
  addAction("nameEditFieldAction:", [this](platform::ui::View* sender) { nameEditFieldAction(sender); });
}

// The scheduled alert and the list's data source and delegate all refer to this object, so both
// are cut before it goes.
FavoriteWindowController::~FavoriteWindowController() {
  _cancelScheduledMessage();
  if (_favoriteList) {
    _favoriteList->setDataSource(nullptr);
    _favoriteList->setDelegate(nullptr);
  }
}

bool FavoriteWindowController::_loadWindow() {
  // Taken at the first use that finds the plug-in's bundle with the layout.
  if (_window) return true;
  // False when the layout cannot be loaded or loads without setting the window outlet;
  // showAsModalDialog then answers abort.
  if (!BSLoadLayout(kLayoutName, *this)) return false;
  return _window != nullptr;
}

// Every outlet is null-checked, so a layout lacking some control still loads and the rest of the
// dialog works.
void FavoriteWindowController::awakeFromLayout() {
  if (_window) _window->setTitle(BSLocalizedStringOrKey("Favorite window title"));
  if (_favoriteListLabel) _favoriteListLabel->setStringValue(BSLocalizedStringOrKey("Favorite list"));
  if (_settingListLabel) _settingListLabel->setStringValue(BSLocalizedStringOrKey("Setting list"));
  setTitleString(_nameLabel.get(), BSLocalizedStringOrKey("Name"));
  setTitleString(_commentLabel.get(), BSLocalizedStringOrKey("Comment"));
  const std::pair<platform::ui::Button*, const char*> titles[] = {{_deleteButton.get(), "Delete"},
                                                                  {_importButton.get(), "Import"},
                                                                  {_exportButton.get(), "Export"},
                                                                  {_cancelButton.get(), "Cancel"},
                                                                  {_okButton.get(), "OK"}};
  for (const auto& [button, key] : titles)
    if (button) button->setTitle(BSLocalizedStringOrKey(key));
  // Return also triggers OK while typing in the name field, which is why nameEditFieldAction
  // records that case for ok().
  if (_okButton) _okButton->setKeyEquivalent("\r");
  if (_cancelButton) _cancelButton->setKeyEquivalent("\x1b");
  const std::string placeholder = BSLocalizedStringOrKey("Placeholder Max chars");
  attachMaxBytesFormatter(_nameField.get(), FavoriteItem::maxNameLength(), placeholder);
  attachMaxBytesFormatter(_commentField.get(), FavoriteItem::maxCommentLength(), placeholder);
  if (_favoriteList) {
    // The column is added only when the layout has none with that identifier, so the list never
    // shows it twice.
    if (!_favoriteList->tableColumnWithIdentifier(kNameColumn))
      _favoriteList->addTableColumn(std::make_shared<platform::ui::TableColumn>(kNameColumn));
    _favoriteList->setDataSource(this);
    _favoriteList->setDelegate(this);
  }
}

// The weak pointer remembers the source last attached: the same source is not attached again, a
// newly registered one is attached at the next opening, and a replaced source is not kept alive by
// the controller.
void FavoriteWindowController::_attachSettingsTree() {
  auto source = FavoriteSettingsSource::shared();
  if (!_settingTree || !source || source == _dataSource.lock()) return;
  source->attachSettingsTree(*_settingTree);
  _dataSource = source;
}

long FavoriteWindowController::showAsModalDialog(const std::optional<std::string>& profilePath,
                                                 const std::optional<platform::Dictionary>& printOption) {
  if (!_loadWindow()) return platform::ui::kModalResponseAbort;
  _attachSettingsTree();
  // Rows come fresh from the preferences each time, so edits cancelled last time and files changed
  // on disk since are reflected.
  _buildRows();
  _profilePath = profilePath;
  auto source = FavoriteSettingsSource::shared();
  // With printOption {B:3} and defaults {A:1, B:2}, the current-setting row shows {A:1, B:3};
  // without a source, only the given settings.
  if (printOption)
    _currentPrintOption = overlaid(source ? source->defaultSettings() : platform::Dictionary(), *printOption);
  else
    _currentPrintOption = source ? source->currentSettings() : platform::Dictionary();
  // A Return recorded in a previous session must not swallow this session's first OK.
  _isOccurEnterOrReturnKeyEventOnNameEditField = false;
  if (_favoriteList) _favoriteList->reloadData();
  // Selected by program so validation is skipped, then refreshed directly so the fields and the
  // tree are filled even if selecting row 0 sends no change notification.
  _selectRowByProgram(0);
  _selectionDidChange();

  _window->center();
  // _running lets _endWithCode and a scheduled message tell whether the modal session is still
  // live.
  _running = true;
  const long code = platform::ui::Application::shared().runModalForWindow(*_window);
  _running = false;
  // Cancelled before the window is hidden, so no alert is shown for a dialog that has closed.
  _cancelScheduledMessage();
  _window->orderOut();
  // The commit reads the three arrays, so it must come before they are cleared.
  if (code == kOK) _commit();
  _favoriteItemArray.clear();
  _removedItemArray.clear();
  _importedItemArray.clear();
  _currentPrintOption.clear();
  // The list must not keep pointing at the rows just let go.
  if (_favoriteList) _favoriteList->reloadData();
  return code;
}

// The two built-in rows have no path; each preference path gives a row named from that path and
// carrying its file's comment. Having a path is what Delete, Export and the commit look for.
void FavoriteWindowController::_buildRows() {
  _favoriteItemArray.clear();
  _removedItemArray.clear();
  _importedItemArray.clear();
  _favoriteItemArray.push_back(FavoriteItem::favoriteItemWithName(FavoriteItem::currentSettingName()));
  _favoriteItemArray.push_back(FavoriteItem::favoriteItemWithName(FavoriteItem::defaultFavoriteName()));
  for (const std::string& path : AppPreference::sharedInstance()->arrayForFavoritePath()) {
    auto item = FavoriteItem::favoriteItemWithName(FavoriteFile::nameWithPath(path));
    item->setComment(FavoriteFile(path).comment());
    item->setPath(path);
    _favoriteItemArray.push_back(std::move(item));
  }
}

void FavoriteWindowController::_sortRows() {
  // A stable sort, so rows that compare equal keep their relative order after a delete or an
  // import.
  std::stable_sort(_favoriteItemArray.begin(), _favoriteItemArray.end(),
                   [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

void FavoriteWindowController::_selectRowByProgram(int row) {
  if (!_favoriteList) return;
  // The flag lets outlineViewShouldSelectItem answer yes at once, without validating the row being
  // left.
  _selectingByProgram = true;
  _favoriteList->selectRow(row);
  _selectingByProgram = false;
}

std::shared_ptr<FavoriteItem> FavoriteWindowController::_selectedItem() const {
  const int row = _favoriteList ? _favoriteList->selectedRow() : -1;
  // No selection gives -1 and so null, as does a row index left over after the array shrank.
  if (row < 0 || row >= static_cast<int>(_favoriteItemArray.size())) return nullptr;
  return _favoriteItemArray[static_cast<std::size_t>(row)];
}

bool FavoriteWindowController::_wasImported(const FavoriteItem& item) const {
  // Compared by identity rather than name, so an imported row the user then renamed still counts
  // as imported.
  return std::any_of(_importedItemArray.begin(), _importedItemArray.end(),
                     [&](const auto& imported) { return imported.get() == &item; });
}

std::shared_ptr<platform::ui::Image> FavoriteWindowController::iconForRow(int row) const {
  if (row < 0 || row >= static_cast<int>(_favoriteItemArray.size())) return nullptr;
  const auto path = _favoriteItemArray[static_cast<std::size_t>(row)]->path();
  // Example with home "/Users/a": "/Users/a/Library/x.fav" gets the document icon,
  // "/Library/x.fav" the classic one.
  if (row < kFirstFavoriteRow || !path) return _normalItemIcon;
  const std::string home = normalFolder(platform::StandardFolders::homeFolder());
  return platform::FileServices::isWithinFolder(normalFolder(*path), home) ? _normalItemIcon : _classicIcon;
}

int FavoriteWindowController::numberOfChildrenOfItem(platform::ui::OutlineView&,
                                                     platform::ui::OutlineItem item) {
  // A flat list: the root (null item) holds every row and no row has children.
  return item ? 0 : static_cast<int>(_favoriteItemArray.size());
}

platform::ui::OutlineItem FavoriteWindowController::childOfItem(platform::ui::OutlineView&, int index,
                                                                platform::ui::OutlineItem item) {
  if (item || index < 0 || index >= static_cast<int>(_favoriteItemArray.size())) return nullptr;
  // The item is a raw pointer to a row owned by _favoriteItemArray; it stays valid only while the
  // array holds that row, hence the reloads after rows are removed or cleared.
  return _favoriteItemArray[static_cast<std::size_t>(index)].get();
}

platform::Value FavoriteWindowController::objectValueForItem(platform::ui::OutlineView&,
                                                             platform::ui::OutlineItem item) {
  const auto* row = static_cast<const FavoriteItem*>(item);
  return row ? platform::Value(row->name().value_or("")) : platform::Value();
}

bool FavoriteWindowController::outlineViewShouldSelectItem(platform::ui::OutlineView&,
                                                           platform::ui::OutlineItem) {
  // Programmatic selections skip validation, so deletions and the initial selection never raise a
  // refusal.
  if (_selectingByProgram) return true;
  // A click away from a row keeps what was typed for it, once it is valid.
  if (!_checkValid()) return false;
  // Reloaded so the list shows the name just taken into the row.
  if (_favoriteList) _favoriteList->reloadData();
  return true;
}

void FavoriteWindowController::outlineViewSelectionDidChange(platform::ui::OutlineView&) {
  _selectionDidChange();
}

void FavoriteWindowController::_selectionDidChange() {
  const int row = _favoriteList ? _favoriteList->selectedRow() : -1;
  // Only file rows can be edited; no selection (-1) and the built-in rows disable the fields and
  // the Delete and Export buttons.
  const bool isFile = row >= kFirstFavoriteRow;
  std::vector<std::shared_ptr<platform::ui::View>> controls;
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           _nameLabel, _nameField, _commentLabel, _commentField, _deleteButton, _exportButton})
    if (view) controls.push_back(view);
  setEnabledConrtols(isFile, controls);

  auto item = _selectedItem();
  for (const auto& [field, text] :
       {std::pair{_nameField.get(), item ? item->name().value_or("") : std::string()},
        std::pair{_commentField.get(), item ? item->comment().value_or("") : std::string()}}) {
    if (!field) continue;
    // An edit in progress is abandoned, so the text set next is what the field shows rather than
    // what was being typed for the previous row.
    field->abortEditing();
    field->setStringValue(text);
  }

  auto source = FavoriteSettingsSource::shared();
  // With no selection the tree keeps whatever it showed before.
  if (!source || !item) return;
  platform::Dictionary settings;
  if (row == 0) {
    settings = _currentPrintOption;
  } else if (row == 1) {
    settings = source->defaultSettings();
  } else {
    // A file row shows the defaults overlaid with its own options once converted to PpdKeyword
    // format; a file without options shows the defaults alone.
    settings = source->defaultSettings();
    if (auto path = item->path()) {
      const FavoriteFile file(*path);
      if (file.options())
        settings = overlaid(std::move(settings),
                            PrintOptionConverter::sharedInstance()->toPpdKeywordFormat(file.options()));
    }
  }
  source->showSettings(settings, _profilePath.value_or(""));
}

bool FavoriteWindowController::_checkValid() {
  const int row = _favoriteList ? _favoriteList->selectedRow() : -1;
  auto item = _selectedItem();
  // Built-in rows and an empty selection have nothing to validate.
  if (row < kFirstFavoriteRow || !item) return true;
  // Editing is ended first so that stringValue includes text still in the field editor;
  // endEditingFor forces it when the field will not give up focus.
  if (_window && !_window->makeFirstResponder(nullptr)) _window->endEditingFor(nullptr);
  const std::string name = _nameField ? _nameField->stringValue() : item->name().value_or("");
  if (auto message = FavoriteItem::checkName(name)) {
    _refuse(*message, _nameField.get());
    return false;
  }
  if (_isSameNameExists(name, item->path())) {
    _refuse(platform::format(BSLocalizedStringOrKey("There is same favorite name"), name), _nameField.get());
    return false;
  }
  // The name is stored before the comment is checked, so a refused comment leaves the new name
  // already in the row.
  item->setName(name);
  const std::string comment = _commentField ? _commentField->stringValue() : item->comment().value_or("");
  if (auto message = FavoriteItem::checkComment(comment)) {
    _refuse(*message, _commentField.get());
    return false;
  }
  item->setComment(comment);
  return true;
}

std::optional<std::string> FavoriteWindowController::_committedPath(
    const std::string& name, const std::optional<std::string>& path) const {
  // Built-in rows have no file and so no committed path.
  if (!path) return std::nullopt;
  // A file in a favorites folder is renamed where it is; any other is
  // brought into the favorites folder under its row's name.
  const auto folder =
      isInFavoriteFolder(*path) ? std::optional<std::string>(folderOf(*path)) : favoriteFolder();
  // Example: "/x/Fav/a.fav" renamed to b stays in "/x/Fav", while "/tmp/a.fav" goes into the first
  // favorites folder under b.
  return FavoriteFile::pathWithName(name, folder);
}

bool FavoriteWindowController::_isSameNameExists(const std::string& name,
                                                 const std::optional<std::string>& path) const {
  const auto selected = _selectedItem();
  const auto newPath = _committedPath(name, path);
  // Example of a rename: row A at "/F/a" renamed to b meets row B whose file is "/F/b" on disk,
  // and also row C whose pending rename would place its file at "/F/b".
  for (const auto& item : _favoriteItemArray) {
    // An import meets every row, the selected one too: it would otherwise
    // sit beside it under the same name and never reach the folder.
    if (!path) {
      if (item->name() == name) return true;
      continue;
    }
    if (item == selected) continue;
    const auto itemPath = item->path();
    if (!newPath || !itemPath) continue;
    // The file of another row that is there now...
    if (normalFolder(*itemPath) == normalFolder(*newPath) && platform::FileServices::fileExists(*itemPath))
      return true;
    // ...or will be there once that row's own rename or import is committed.
    const auto itemNewPath = _committedPath(item->name().value_or(""), itemPath);
    if (itemNewPath && normalFolder(*itemNewPath) == normalFolder(*newPath)) return true;
  }
  return false;
}

// A single-button sheet; once it is dismissed the refused field gets focus again so the value can
// be corrected.
void FavoriteWindowController::_refuse(const std::string& message, platform::ui::TextField* field) {
  if (!_window) return;
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText(message);
  alert->addButtonWithTitle(BSLocalizedStringOrKey("OK"));
  alert->beginSheetModalForWindow(*_window, [this, field](long) {
    if (field && _window) _window->makeFirstResponder(field);
  });
}

void FavoriteWindowController::_scheduleMessage(const std::string& message) {
  _cancelScheduledMessage();
  // Run in modal panel mode so it fires inside runModalForWindow after the open panel's sheet has
  // gone; a new message replaces one still pending.
  _scheduledMessage = platform::RunLoop::current().perform(
      [this, message] {
        // The id is cleared first, since a performed request must not later be cancelled again.
        _scheduledMessage.reset();
        if (!_window || !_running) return;
        auto alert = std::make_shared<platform::ui::Alert>();
        alert->setMessageText(message);
        alert->addButtonWithTitle(BSLocalizedStringOrKey("OK"));
        alert->beginSheetModalForWindow(*_window, {});
      },
      {platform::RunLoop::kModalPanelMode});
}

void FavoriteWindowController::_cancelScheduledMessage() {
  if (_scheduledMessage) platform::RunLoop::current().cancelPerform(*_scheduledMessage);
  _scheduledMessage.reset();
}

void FavoriteWindowController::nameEditFieldAction(platform::ui::View*) {
  // Only Return or Enter counts; ending the edit by clicking elsewhere leaves the flag unset.
  if (platform::ui::Application::shared().currentEvent().isReturnOrEnter())
    _isOccurEnterOrReturnKeyEventOnNameEditField = true;
}

void FavoriteWindowController::ok(platform::ui::View*) {
  // Return typed to end the name's editing confirms the name, not the dialog.
  if (platform::ui::Application::shared().currentEvent().isReturnOrEnter() &&
      _isOccurEnterOrReturnKeyEventOnNameEditField) {
    _isOccurEnterOrReturnKeyEventOnNameEditField = false;
    // The flag is used once; the dialog stays open either way.
    if (_checkValid() && _favoriteList) _favoriteList->reloadData();
    return;
  }
  // A refused name or comment keeps the dialog open with the sheet shown.
  if (!_checkValid()) return;
  _endWithCode(kOK);
}

void FavoriteWindowController::cancel(platform::ui::View*) {
  // Edits are ended but not validated, since nothing is committed unless the code is OK.
  if (_window && !_window->makeFirstResponder(nullptr)) _window->endEditingFor(nullptr);
  _endWithCode(kCancel);
}

void FavoriteWindowController::_endWithCode(long code) {
  auto& application = platform::ui::Application::shared();
  // Stops only this dialog's own modal session, so an action arriving after it has ended, or while
  // another window is modal, ends nothing.
  if (_running && _window && application.modalWindow() == _window.get()) application.stopModalWithCode(code);
}

void FavoriteWindowController::deleteFavorite(platform::ui::View*) {
  auto item = _selectedItem();
  // Only file rows can be deleted; the built-in rows have no path.
  if (!_window || !item || !item->path()) return;
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText(
      platform::format(BSLocalizedStringOrKey("fmtConfirmationOfDeleteFavorite"), item->name().value_or("")));
  alert->addButtonWithTitle(BSLocalizedStringOrKey("OK"));
  alert->addButtonWithTitle(BSLocalizedStringOrKey("Cancel"));
  alert->beginSheetModalForWindow(*_window, [this, item](long response) {
    if (response != platform::ui::kAlertFirstButtonReturn) return;
    // The captured row is looked up again because the list may have changed while the sheet was
    // open.
    auto found = std::find(_favoriteItemArray.begin(), _favoriteItemArray.end(), item);
    if (found == _favoriteItemArray.end()) return;
    // The file is only trashed at commit, and only when the row was not imported in this session.
    _removedItemArray.push_back(item);
    _favoriteItemArray.erase(found);
    _sortRows();
    if (_favoriteList) _favoriteList->reloadData();
    // Row 0 is selected by program, so the deletion is not blocked by the deleted row's edits.
    _selectRowByProgram(0);
  });
}

void FavoriteWindowController::importFavorite(platform::ui::View*) {
  if (!_window) return;
  auto panel = std::make_shared<platform::ui::OpenPanel>();
  panel->setCanChooseFiles(true);
  panel->setCanChooseDirectories(false);
  panel->setAllowsMultipleSelection(false);
  if (auto folder = favoriteFolder()) panel->setDirectory(*folder);
  // The panel is captured so its path can still be read when the sheet ends.
  panel->beginSheetModalForWindow(*_window, [this, panel](long code) {
    if (code != platform::ui::kFileHandlingPanelOK) return;
    const std::string path = panel->path();
    if (!path.empty()) _importFile(path);
  });
}

void FavoriteWindowController::_importFile(const std::string& path) {
  FavoriteFile file(path);
  // A file that does not load is refused with a message deferred until the open panel's sheet has
  // gone.
  if (file.version() == kFavoriteFile_UnknownVersion) {
    _scheduleMessage(BSLocalizedStringOrKey("Fail to loading favorite file"));
    return;
  }
  const std::string name = FavoriteFile::nameWithPath(path).value_or("");
  // No path marks an import, so the name is checked against every row, built-in ones included.
  if (_isSameNameExists(name, std::nullopt)) {
    _scheduleMessage(platform::format(BSLocalizedStringOrKey("There is same favorite name"), name));
    return;
  }
  auto item = FavoriteItem::favoriteItemWithName(name);
  item->setPath(path);
  // The row shows the file's own comment, so that a commit without an edit
  // writes it unchanged.
  item->setComment(file.comment());
  // The row keeps its original path and is recorded as imported, so the commit copies the file
  // instead of moving or trashing it.
  _favoriteItemArray.push_back(item);
  _importedItemArray.push_back(item);
  _sortRows();
  if (_favoriteList) _favoriteList->reloadData();
}

void FavoriteWindowController::exportFavorite(platform::ui::View*) {
  auto item = _selectedItem();
  if (!_window || !item || !item->path()) return;
  auto panel = std::make_shared<platform::ui::SavePanel>();
  if (auto folder = favoriteFolder()) panel->setDirectory(*folder);
  // The suggested file name is the row's name with the favorite extension.
  panel->setNameFieldStringValue(FavoriteFile::stringByAppendingExtension(item->name()).value_or(""));
  // What the comment field shows is the row's comment as edited so far.
  const std::string comment = _commentField ? _commentField->stringValue() : item->comment().value_or("");
  // Unlike the other actions this writes at once: the row's file is read again and its contents
  // are written to the chosen target with that comment, while the row and its own file stay
  // unchanged.
  panel->beginSheetModalForWindow(*_window, [panel, item, comment](long code) {
    if (code != platform::ui::kFileHandlingPanelOK) return;
    const std::string target = panel->path();
    if (target.empty()) return;
    FavoriteFile file(*item->path());
    file.setComment(comment);
    file.writeToFile(target);
  });
}

void FavoriteWindowController::_commit() {
  // Removals go first: deleted files are trashed unless they were imported in this session.
  for (const auto& item : _removedItemArray) {
    // A row imported in this dialog stands for somebody else's file.
    if (!item->path() || _wasImported(*item)) continue;
    platform::FileServices::trashItem(*item->path());
  }
  const auto favorites = favoriteFolder();
  // Built-in rows have no file and are skipped by starting at kFirstFavoriteRow.
  for (std::size_t i = kFirstFavoriteRow; i < _favoriteItemArray.size(); ++i) {
    const FavoriteItem& item = *_favoriteItemArray[i];
    const auto path = item.path();
    if (!path) continue;
    FavoriteFile file(*path);
    const std::string name = item.name().value_or("");
    // Renamed when the row's name differs from the name its current path gives.
    const bool renamed = name != FavoriteFile::nameWithPath(path).value_or("");
    // A file that does not read has no settings to write back: it can only be moved or copied.
    const bool readable = file.options().has_value();
    // A comment change counts only for files that read, since only those can be rewritten.
    const bool commentChanged = readable && item.comment().value_or("") != file.comment().value_or("");
    if (isInFavoriteFolder(*path) && !_wasImported(item)) {
      // The comment is written before the move, while the file is still at its old path.
      if (commentChanged) {
        file.setComment(item.comment());
        file.writeToFile(*path);
      }
      if (renamed) {
        const auto newPath = FavoriteFile::pathWithName(name, folderOf(*path));
        // Preset so the log gives a reason when pathWithName answers nothing.
        std::string error = "invalid name";
        if (!newPath || !platform::FileServices::moveItem(*path, *newPath, &error))
          platform::systemLog(platform::format("### ## can't move \"%@\" to \"%@\" %@", *path,
                                               newPath.value_or(name), error));
      }
      continue;
    }
    // Files outside a favorites folder, and every import, end up in the first favorites folder
    // under the row's name.
    const auto newPath = FavoriteFile::pathWithName(name, favorites);
    std::string error = "no favorites folder";
    if (!newPath) {
      platform::systemLog(platform::format("### ## can't copy \"%@\" to \"%@\" %@", *path, name, error));
    } else if ((renamed || commentChanged) && readable) {
      // Never over another file: the import is only ever added.
      if (platform::FileServices::fileExists(*newPath)) {
        platform::systemLog(
            platform::format("### ## can't copy \"%@\" to \"%@\" %@", *path, *newPath, "File exists"));
        continue;
      }
      file.setComment(item.comment());
      file.writeToFile(*newPath);
    } else if (!platform::FileServices::copyItem(*path, *newPath, &error)) {
      platform::systemLog(platform::format("### ## can't copy \"%@\" to \"%@\" %@", *path, *newPath, error));
    }
  }
}

// Abort, cancel and any other code give false.
bool ShowFavoriteModalDialog(const std::optional<std::string>& profilePath,
                             const std::optional<platform::Dictionary>& printOption) {
  return FavoriteWindowController::sharedInstance()->showAsModalDialog(profilePath, printOption) == kOK;
}

}  // namespace ComTavRinKZ2M4_Plugin
