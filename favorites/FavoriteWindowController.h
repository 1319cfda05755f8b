#pragma once
// The favorites manager: the current settings, the default favorite and every
// favorite file as rows, the settings of the selected row as a tree, and the
// renaming, commenting, deleting, importing and exporting of favorites.
// Nothing reaches the disk before the dialog is closed with OK; the commit
// then never loses a favorite: a file is changed only by a write or a move
// that leaves it as it was when it fails, nothing is moved onto another file,
// and files that were imported stay where they are.
//
// The settings themselves (driver defaults, the panes' current values, the
// tree) come from the registered FavoriteSettingsSource.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "favorites/FavoriteItem.h"
#include "platform/RunLoop.h"
#include "platform/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutOwner.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ComTavRinKZ2M4_Plugin {

class FavoriteSettingsSource;

class FavoriteWindowController : public platform::ui::LayoutOwner,
                                 public platform::ui::OutlineViewDataSource,
                                 public platform::ui::OutlineViewDelegate {
 public:
  // Rows 0 and 1 are the current setting and the default favorite.
  static constexpr int kFirstFavoriteRow = 2;

  // The one controller, made on first use and kept for the process.
  static std::shared_ptr<FavoriteWindowController> sharedInstance();

  FavoriteWindowController();
  ~FavoriteWindowController() override;
  FavoriteWindowController(const FavoriteWindowController&) = delete;
  FavoriteWindowController& operator=(const FavoriteWindowController&) = delete;

  // 1 when closed with OK (changes committed), 0 otherwise. Without settings
  // the current-setting row shows the panes' current values; with them, the
  // driver's defaults overlaid with them.
  long showAsModalDialog(const std::optional<std::string>& profilePath,
                         const std::optional<platform::Dictionary>& printOption);

  // The actions of the layout.
  void deleteFavorite(platform::ui::View* sender);
  void importFavorite(platform::ui::View* sender);
  void exportFavorite(platform::ui::View* sender);
  void ok(platform::ui::View* sender);
  void cancel(platform::ui::View* sender);
  void nameEditFieldAction(platform::ui::View* sender);

  // The rows while the dialog is open, in the order shown.
  const std::vector<std::shared_ptr<FavoriteItem>>& favoriteItemArray() const { return _favoriteItemArray; }
  const std::vector<std::shared_ptr<FavoriteItem>>& removedItemArray() const { return _removedItemArray; }
  const platform::Dictionary& currentPrintOption() const { return _currentPrintOption; }
  // The row's icon: the document icon for the built-in rows and for files in
  // the user's home folder, the classic icon for other files.
  std::shared_ptr<platform::ui::Image> iconForRow(int row) const;

  const std::shared_ptr<platform::ui::Window>& window() const { return _window; }
  const std::shared_ptr<platform::ui::OutlineView>& favoriteList() const { return _favoriteList; }
  const std::shared_ptr<platform::ui::OutlineView>& settingTree() const { return _settingTree; }
  const std::shared_ptr<platform::ui::TextField>& nameField() const { return _nameField; }
  const std::shared_ptr<platform::ui::TextField>& commentField() const { return _commentField; }
  const std::shared_ptr<platform::ui::TextField>& nameLabel() const { return _nameLabel; }
  const std::shared_ptr<platform::ui::TextField>& commentLabel() const { return _commentLabel; }
  const std::shared_ptr<platform::ui::Button>& deleteButton() const { return _deleteButton; }
  const std::shared_ptr<platform::ui::Button>& importButton() const { return _importButton; }
  const std::shared_ptr<platform::ui::Button>& exportButton() const { return _exportButton; }
  const std::shared_ptr<platform::ui::Button>& okButton() const { return _okButton; }
  const std::shared_ptr<platform::ui::Button>& cancelButton() const { return _cancelButton; }

  // The favorites list.
  int numberOfChildrenOfItem(platform::ui::OutlineView& view, platform::ui::OutlineItem item) override;
  platform::ui::OutlineItem childOfItem(platform::ui::OutlineView& view, int index,
                                        platform::ui::OutlineItem item) override;
  bool isItemExpandable(platform::ui::OutlineView&, platform::ui::OutlineItem) override { return false; }
  platform::Value objectValueForItem(platform::ui::OutlineView& view,
                                     platform::ui::OutlineItem item) override;
  bool outlineViewShouldSelectItem(platform::ui::OutlineView& view, platform::ui::OutlineItem item) override;
  void outlineViewSelectionDidChange(platform::ui::OutlineView& view) override;

 private:
  bool _loadWindow();
  void awakeFromLayout() override;
  void _attachSettingsTree();
  void _buildRows();
  void _sortRows();
  // Selects a row without asking for the edited row to be valid.
  void _selectRowByProgram(int row);
  void _selectionDidChange();
  std::shared_ptr<FavoriteItem> _selectedItem() const;
  bool _wasImported(const FavoriteItem& item) const;

  // Takes the name and comment fields into the selected row; false, with the
  // message shown, when either is refused.
  bool _checkValid();
  // Whether another row has the name (no path: an import) or, for a rename of
  // the file at path, whether the file would meet another row's file.
  bool _isSameNameExists(const std::string& name, const std::optional<std::string>& path) const;
  // Where the row's file will be once the dialog is committed.
  std::optional<std::string> _committedPath(const std::string& name,
                                            const std::optional<std::string>& path) const;
  void _refuse(const std::string& message, platform::ui::TextField* field);
  // A message as a sheet once the panel that led to it has gone.
  void _scheduleMessage(const std::string& message);
  void _cancelScheduledMessage();
  void _importFile(const std::string& path);
  void _endWithCode(long code);
  void _commit();

  std::shared_ptr<platform::ui::Window> _window;
  std::shared_ptr<platform::ui::TextField> _favoriteListLabel;
  std::shared_ptr<platform::ui::OutlineView> _favoriteList;
  std::shared_ptr<platform::ui::TextField> _settingListLabel;
  std::shared_ptr<platform::ui::OutlineView> _settingTree;
  std::shared_ptr<platform::ui::TextField> _nameLabel;
  std::shared_ptr<platform::ui::TextField> _nameField;
  std::shared_ptr<platform::ui::TextField> _commentLabel;
  std::shared_ptr<platform::ui::TextField> _commentField;
  std::shared_ptr<platform::ui::Button> _deleteButton;
  std::shared_ptr<platform::ui::Button> _importButton;
  std::shared_ptr<platform::ui::Button> _exportButton;
  std::shared_ptr<platform::ui::Button> _cancelButton;
  std::shared_ptr<platform::ui::Button> _okButton;

  std::vector<std::shared_ptr<FavoriteItem>> _favoriteItemArray;
  std::vector<std::shared_ptr<FavoriteItem>> _removedItemArray;
  // Rows added by Import while the dialog is open: their files belong to
  // whoever put them there and are never changed or trashed.
  std::vector<std::shared_ptr<FavoriteItem>> _importedItemArray;
  std::optional<std::string> _profilePath;
  platform::Dictionary _currentPrintOption;
  bool _isOccurEnterOrReturnKeyEventOnNameEditField = false;
  std::shared_ptr<platform::ui::Image> _normalItemIcon;
  std::shared_ptr<platform::ui::Image> _classicIcon;
  std::weak_ptr<FavoriteSettingsSource> _dataSource;
  bool _selectingByProgram = false;
  bool _running = false;
  std::optional<platform::RunLoop::Id> _scheduledMessage;
};

// For pane plug-ins and host applications: true when the manager ended with OK.
bool ShowFavoriteModalDialog(const std::optional<std::string>& profilePath,
                             const std::optional<platform::Dictionary>& printOption);

}  // namespace ComTavRinKZ2M4_Plugin
