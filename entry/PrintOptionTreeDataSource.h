#pragma once
// The settings tree of the favorites dialog: the panes tree with a row per
// group and per pane, each with an icon, and the groups holding a setting
// that differs from its default opened. Rows are the panes tree's own
// nodes, as the pane manager resolves them.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Value.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/OutlineView.h"

namespace ComTavRinKZ2M4_Plugin {

class PrintOptionTreeDataSource : public platform::ui::OutlineViewDataSource,
                                  public platform::ui::OutlineViewDelegate {
 public:
  // The tree names the panes' settings; this node of the panes tree is the
  // one that lists the current settings instead.
  static constexpr const char* kCurrentSetting = "CurrentSetting";

  PrintOptionTreeDataSource();
  ~PrintOptionTreeDataSource() override;
  PrintOptionTreeDataSource(const PrintOptionTreeDataSource&) = delete;
  PrintOptionTreeDataSource& operator=(const PrintOptionTreeDataSource&) = delete;

  // Loads the panes tree and becomes the view's data source and delegate
  // (the view is not owned and must outlive this or be set again).
  void setOutlineView(platform::ui::OutlineView* outlineView, bool expandDependency);
  void updatePrintOption(const platform::Value& printOption, bool finish);
  // An empty path clears the profile.
  void updateProfilePath(const std::string& path, bool finish);
  void refresh();

  // The tree shown: the root's children are its "items".
  const platform::Dictionary& treeDictionary() const { return _treeDictionary; }
  const platform::Value& currentPrintOption() const { return _currentPrintOption; }
  const std::optional<platform::Dictionary>& profileDictionary() const { return _profileDictionary; }

  // What a row shows beside its text, and whether its text is gray.
  std::shared_ptr<platform::ui::Image> iconForItem(platform::ui::OutlineItem item);
  bool isGrayItem(platform::ui::OutlineItem item);

  int numberOfChildrenOfItem(platform::ui::OutlineView& view, platform::ui::OutlineItem item) override;
  platform::ui::OutlineItem childOfItem(platform::ui::OutlineView& view, int index,
                                        platform::ui::OutlineItem item) override;
  bool isItemExpandable(platform::ui::OutlineView& view, platform::ui::OutlineItem item) override;
  platform::Value objectValueForItem(platform::ui::OutlineView& view,
                                     platform::ui::OutlineItem item) override;
  bool outlineViewShouldSelectItem(platform::ui::OutlineView& view, platform::ui::OutlineItem item) override;
  bool outlineViewShouldEditItem(platform::ui::OutlineView&, platform::ui::OutlineItem) override {
    return false;
  }

 private:
  struct Row {
    std::string text;
    std::shared_ptr<platform::ui::Image> icon;
    bool gray = false;
  };
  const platform::Value& node(platform::ui::OutlineItem item) const;
  // The node as the pane manager resolves it, kept while the tree is shown.
  const platform::Value& resolved(platform::ui::OutlineItem item);
  const platform::Array* children(platform::ui::OutlineItem item);
  const Row& row(platform::ui::OutlineItem item);
  Row makeRow(platform::ui::OutlineItem item);
  void widenColumnFor(platform::ui::OutlineView& view, platform::ui::OutlineItem item,
                      const std::string& text);
  bool hasDifferenceBelow(platform::ui::OutlineItem item);
  void expandDifferences(platform::ui::OutlineItem item);

  platform::ui::OutlineView* _outlineView = nullptr;
  platform::Dictionary _treeDictionary;
  // Row texts and icons, asked once per refresh.
  std::map<platform::ui::OutlineItem, Row> _settingTreeCache;
  std::map<platform::ui::OutlineItem, std::unique_ptr<platform::Value>> _itemCache;
  platform::Value _currentPrintOption;
  std::optional<platform::Dictionary> _profileDictionary;
  bool _isExpandDependency = false;
  std::shared_ptr<platform::ui::Image> _folderIcon;
  std::shared_ptr<platform::ui::Image> _normalItemIcon;
  std::shared_ptr<platform::ui::Image> _differWithDefaultIcon;
  platform::ui::Font _characterAttributes = platform::ui::Font::systemFont();
  // Set while a reload for a widened column waits for the event to end.
  bool _reloadPending = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace ComTavRinKZ2M4_Plugin
