/*
 * Feeds the favorites dialog's outline view from the panes tree. setOutlineView loads the tree,
 * children() walks nodes as the pane manager resolves them, and row() builds and caches each row's
 * text, icon and gray flag. An outline item is a pointer to a node: top-level items point into
 * _treeDictionary's array, deeper ones into the resolved values in _itemCache. Those pointers are
 * only good until the next refresh, which clears both caches before reloading. refresh collapses
 * the whole tree and then opens only the branches that hold a setting differing from its default.
 */
#include "entry/PrintOptionTreeDataSource.h"

#include "favorites/AppPreference.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "util/BundleFunctions.h"
#include "util/ResourceFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// Null when the node is not a dictionary or has no such key.
const platform::Value* field(const platform::Value& node, const char* key) {
  return node.isDictionary() ? platform::dictFind(node.asDictionary(), key) : nullptr;
}

// Non-string and empty values count as absent, so every caller treats "" like a missing key.
std::optional<std::string> text(const platform::Value& node, const char* key) {
  const platform::Value* value = field(node, key);
  if (!value || !value->isString() || value->asString().empty()) return std::nullopt;
  return value->asString();
}

bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Panes of one colour setting each, listed as settings rather than as groups.
bool isSettingPane(const std::string& bundleName) {
  // Matches suffixes only; for example, any bundle name ending in "ColorDetailsRGB_" is a setting
  // pane.
  for (std::string_view suffix :
       {"ColorDetailsCommon_", "ColorDetailsRGB_", "ColorDetailsSpotColor_", "TwoColorPrintingSimulation_"})
    if (endsWith(bundleName, suffix)) return true;
  return false;
}

// Null when the system has no icon by that name; the resizing is done on a copy.
std::shared_ptr<platform::ui::Image> smallIcon(std::string_view name) {
  auto icon = platform::ui::Image::systemIcon(name);
  if (!icon) return nullptr;
  icon = icon->copy();
  icon->setSize(platform::ui::Size{16, 16});
  return icon;
}

}  // namespace

PrintOptionTreeDataSource::PrintOptionTreeDataSource()
    : _folderIcon(smallIcon("Folder")),
      _normalItemIcon(smallIcon("GenericItem")),
      _differWithDefaultIcon(smallIcon("Note")) {}

// A deferred reload holds a weak copy of _alive, which expires when this member is destroyed. The
// view is detached only where this object is still its data source or delegate, so a newer owner
// stays in place.
PrintOptionTreeDataSource::~PrintOptionTreeDataSource() {
  *_alive = false;
  if (_outlineView && _outlineView->dataSource() == this) _outlineView->setDataSource(nullptr);
  if (_outlineView && _outlineView->delegate() == this) _outlineView->setDelegate(nullptr);
}

void PrintOptionTreeDataSource::setOutlineView(platform::ui::OutlineView* outlineView,
                                               bool expandDependency) {
  // Cached rows and resolved nodes belong to the tree being replaced, so both caches are cleared
  // with it.
  _isExpandDependency = expandDependency;
  _treeDictionary.clear();
  _settingTreeCache.clear();
  _itemCache.clear();
  // With no file name or no loadable file, the tree stays empty and the root has no rows.
  auto name = AppPreference::sharedInstance()->panesTreeFileNameWithAppName(std::nullopt);
  std::optional<platform::Dictionary> panes =
      name ? DictionaryNamed(*name, BSPrincipalBundle()) : std::nullopt;
  if (panes) {
    _treeDictionary = *panes;
    const platform::Value* items = platform::dictFind(*panes, "items");
    if (items && items->isArray() && !items->asArray().empty()) {
      const platform::Array& top = items->asArray();
      // When the first top-level node is the current-setting node, that node becomes the tree and
      // its items become the rows. When it is the last node, it is dropped and the other top-level
      // nodes remain.
      if (text(top.front(), "itemName") == kCurrentSetting && top.front().isDictionary()) {
        _treeDictionary = top.front().asDictionary();
      } else if (text(top.back(), "itemName") == kCurrentSetting) {
        _treeDictionary["items"] = platform::Value(platform::Array(top.begin(), top.end() - 1));
      }
    }
  }
  _outlineView = outlineView;
  // A null view still leaves the tree loaded, but nothing is attached.
  if (!_outlineView) return;
  _outlineView->setDataSource(this);
  _outlineView->setDelegate(this);
}

void PrintOptionTreeDataSource::updatePrintOption(const platform::Value& printOption, bool finish) {
  _currentPrintOption = printOption;
  // With finish false, the value is stored and the view is not reloaded, so several updates can
  // share one later refresh.
  if (finish) refresh();
}

void PrintOptionTreeDataSource::updateProfilePath(const std::string& path, bool finish) {
  if (path.empty()) {
    _profileDictionary.reset();
  } else {
    // A profile that cannot be read is logged and leaves no profile, rather than letting the
    // exception escape.
    try {
      _profileDictionary = AppPreference::sharedInstance()->profileDictionaryWithContentsOfFile(path);
    } catch (...) {
      auto caught = platform::describeCurrentException();
      platform::systemLog(platform::format("### profile %@: %@", path, caught.reason));
      _profileDictionary.reset();
    }
  }
  if (finish) refresh();
}

const platform::Value& PrintOptionTreeDataSource::node(platform::ui::OutlineItem item) const {
  // Items are addresses of Values inside the tree's arrays; a null item must not reach here.
  return *static_cast<const platform::Value*>(item);
}

const platform::Value& PrintOptionTreeDataSource::resolved(platform::ui::OutlineItem item) {
  // Rows point into the resolved nodes, so they are kept until the next
  // refresh whether or not dependencies are expanded.
  auto found = _itemCache.find(item);
  if (found != _itemCache.end()) return *found->second;
  auto manager = PanePlugInMgr::sharedInstance();
  // Each item is resolved once per refresh. The cache is keyed by the item's pointer, so it
  // depends on the arrays not moving.
  auto value = std::make_unique<platform::Value>(_isExpandDependency ? manager->resolveItem(node(item), true)
                                                                     : manager->resolveItem(node(item)));
  return *_itemCache.emplace(item, std::move(value)).first->second;
}

const platform::Array* PrintOptionTreeDataSource::children(platform::ui::OutlineItem item) {
  const platform::Value* items = nullptr;
  // A null item is the root, whose children are the tree's own "items".
  if (!item) {
    items = platform::dictFind(_treeDictionary, "items");
  } else {
    const platform::Value& node = resolved(item);
    // A pane is a setting of its own: its options are not rows.
    if (text(node, "bundleName")) return nullptr;
    items = field(node, "items");
  }
  return items && items->isArray() ? &items->asArray() : nullptr;
}

int PrintOptionTreeDataSource::numberOfChildrenOfItem(platform::ui::OutlineView&,
                                                      platform::ui::OutlineItem item) {
  const platform::Array* items = children(item);
  return items ? static_cast<int>(items->size()) : 0;
}

platform::ui::OutlineItem PrintOptionTreeDataSource::childOfItem(platform::ui::OutlineView&, int index,
                                                                 platform::ui::OutlineItem item) {
  const platform::Array* items = children(item);
  // A missing list or an index out of range gives a null item rather than failing.
  if (!items || index < 0 || index >= static_cast<int>(items->size())) return nullptr;
  return &(*items)[static_cast<std::size_t>(index)];
}

bool PrintOptionTreeDataSource::isItemExpandable(platform::ui::OutlineView&, platform::ui::OutlineItem item) {
  const platform::Array* items = children(item);
  return items && !items->empty();
}

PrintOptionTreeDataSource::Row PrintOptionTreeDataSource::makeRow(platform::ui::OutlineItem item) {
  const platform::Value& node = resolved(item);
  Row row;
  // Text comes from the first key present: mainAlias, then the localized itemName, then the pane's
  // panel name. A bundle with no panel name shows its localized bundle name in gray.
  if (auto alias = text(node, "mainAlias")) {
    row.text = *alias;
    row.icon = _normalItemIcon;
  } else if (auto name = text(node, "itemName")) {
    row.text = BSLocalizedStringOrKey(*name);
    row.icon = _folderIcon;
  } else if (auto bundleName = text(node, "bundleName")) {
    auto panelName = PanePlugInMgr::sharedInstance()->panelNameOfBundleName(*bundleName);
    if (panelName && !panelName->empty()) {
      row.text = *panelName;
    } else {
      row.text = BSLocalizedStringOrKey(*bundleName);
      row.gray = true;
    }
    row.icon = isSettingPane(*bundleName) ? _normalItemIcon : _folderIcon;
  }
  // A differing setting replaces whichever icon was chosen above.
  if (const platform::Value* differed = field(node, "differedWithDefault");
      differed && differed->isBool() && differed->asBool())
    row.icon = _differWithDefaultIcon;
  // For example, a first setting with plugInName "Abc_Def" gives the text "  " followed by the
  // localized "Abc". Without an underscore, the text stays empty.
  if (row.text.empty()) {
    // A group without a name of its own takes the first part of its first
    // setting's plug-in name.
    const platform::Value* items = field(node, "items");
    if (items && items->isArray() && !items->asArray().empty())
      if (auto plugInName = text(items->asArray().front(), "plugInName")) {
        const auto underscore = plugInName->find('_');
        if (underscore != std::string::npos)
          row.text = platform::format("  %@", BSLocalizedStringOrKey(plugInName->substr(0, underscore)));
      }
  }
  return row;
}

const PrintOptionTreeDataSource::Row& PrintOptionTreeDataSource::row(platform::ui::OutlineItem item) {
  auto found = _settingTreeCache.find(item);
  // Rows are built once per item until refresh clears the cache.
  if (found == _settingTreeCache.end()) found = _settingTreeCache.emplace(item, makeRow(item)).first;
  return found->second;
}

platform::Value PrintOptionTreeDataSource::objectValueForItem(platform::ui::OutlineView& view,
                                                              platform::ui::OutlineItem item) {
  // The root row has no text.
  if (!item) return platform::Value();
  const std::string shown = row(item).text;
  widenColumnFor(view, item, shown);
  return platform::Value(shown);
}

void PrintOptionTreeDataSource::widenColumnFor(platform::ui::OutlineView& view,
                                               platform::ui::OutlineItem item, const std::string& shown) {
  const int level = std::max(0, view.levelForItem(item));
  // For example, an indentation of 16 at level 2 with text 100 wide needs 16*2+100+20 = 152.
  // Against a 150-wide column, the width becomes 192, leaving 40 to spare.
  const double width = view.indentationPerLevel() * level + _characterAttributes.widthOfString(shown) + 20;
  if (width <= view.columnWidth()) return;
  view.setColumnWidth(width + 40);
  // However many rows widen the column in one pass, only one reload is queued.
  if (_reloadPending) return;
  // Reloading while the view asks for its rows would pull them from under it.
  _reloadPending = true;
  std::weak_ptr<bool> alive = _alive;
  // The view is captured by reference. It is reloaded only while it is still this source's view
  // and this object still exists.
  platform::RunLoop::current().perform([this, alive, &view] {
    if (alive.expired()) return;
    _reloadPending = false;
    if (_outlineView == &view) view.reloadData();
  });
}

std::shared_ptr<platform::ui::Image> PrintOptionTreeDataSource::iconForItem(platform::ui::OutlineItem item) {
  return item ? row(item).icon : nullptr;
}

bool PrintOptionTreeDataSource::isGrayItem(platform::ui::OutlineItem item) { return item && row(item).gray; }

bool PrintOptionTreeDataSource::outlineViewShouldSelectItem(platform::ui::OutlineView&,
                                                            platform::ui::OutlineItem item) {
  // Groups and options can always be selected. A pane can be selected only when it has a non-empty
  // panel name, which matches the rows shown gray.
  if (!item) return false;
  auto bundleName = text(resolved(item), "bundleName");
  if (!bundleName) return true;
  auto panelName = PanePlugInMgr::sharedInstance()->panelNameOfBundleName(*bundleName);
  return panelName && !panelName->empty();
}

void PrintOptionTreeDataSource::refresh() {
  if (!_outlineView) return;
  // The caches must be emptied before reloadData, because the old items point into resolved values
  // that are about to be rebuilt.
  _outlineView->deselectAll();
  _settingTreeCache.clear();
  _itemCache.clear();
  _outlineView->reloadData();
  platform::ui::OutlineView& view = *_outlineView;
  // Collapsing every top-level item with its children first means only the branches that
  // expandDifferences opens are shown open.
  for (int i = 0, count = numberOfChildrenOfItem(view, nullptr); i < count; ++i)
    view.collapseItem(childOfItem(view, i, nullptr), true);
  for (int i = 0, count = numberOfChildrenOfItem(view, nullptr); i < count; ++i)
    expandDifferences(childOfItem(view, i, nullptr));
}

bool PrintOptionTreeDataSource::hasDifferenceBelow(platform::ui::OutlineItem item) {
  platform::ui::OutlineView& view = *_outlineView;
  // Searches depth-first and resolves every child it visits, which fills _itemCache as it goes.
  for (int i = 0, count = numberOfChildrenOfItem(view, item); i < count; ++i) {
    platform::ui::OutlineItem child = childOfItem(view, i, item);
    if (!child) continue;
    const platform::Value* differed = field(resolved(child), "differedWithDefault");
    if ((differed && differed->isBool() && differed->asBool()) || hasDifferenceBelow(child)) return true;
  }
  return false;
}

void PrintOptionTreeDataSource::expandDifferences(platform::ui::OutlineItem item) {
  // From the top down: an item opens only once its parent shows it.
  if (!item || !hasDifferenceBelow(item)) return;
  _outlineView->expandItem(item);
  for (int i = 0, count = numberOfChildrenOfItem(*_outlineView, item); i < count; ++i)
    expandDifferences(childOfItem(*_outlineView, i, item));
}

}  // namespace ComTavRinKZ2M4_Plugin
