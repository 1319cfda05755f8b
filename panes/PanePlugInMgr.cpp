/*
 * Manages the principal bundle's pane plug-ins: it reads the panes tree, finds ".bundle" folders
 * under the built-in plug-ins path, loads each once per role named in the tree, and keeps every
 * controller that accepts initializePanel in _plugInTable under "bundle" or "bundle+role". Every
 * panelView call goes through safeInvokePanelViewFor, which logs and swallows exceptions. The
 * manager also registers pane controls with RVSLMgr and posts their keywords, answers PPD lookups
 * from a lazily loaded PpdFileExt, and forwards the server resource-list getters to a reader
 * installed by one owner. The shared instance is held weakly, so it lives only while some caller
 * keeps it.
 */
#include "panes/PanePlugInMgr.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "favorites/AppPreference.h"
#include "options/EncoderLibrary.h"
#include "platform/FileServices.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/TabView.h"
#include "platform/ui/TabViewItem.h"
#include "rvsl/RVSLMgr.h"
#include "rvsl/RVSLUI.h"
#include "util/AlertFunctions.h"
#include "util/BundleFunctions.h"
#include "util/ResourceFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// A weak slot: once the last owner releases the manager it is destroyed, and the next
// sharedInstance call builds a fresh one.
std::weak_ptr<PanePlugInMgr>& sharedSlot() {
  static std::weak_ptr<PanePlugInMgr> slot;
  return slot;
}

// The print server's resource lists, in the order of their getters.
enum ServerList : std::size_t {
  // Each enumerator is the index of its name in kServerListNames, so the two must stay in the same
  // order.
  kStackerInfoList,
  kFeederInfoList,
  kDeviceList,
  kJobFolder,
  kPrePostDevice,
  kNoteFile,
  kCustomNoteFile,
  kPagenationFile,
  kFormFile,
  kWaterMarkFile,
  kTrappingFile,
  kNormalizerFile,
  kImpositionFile,
  kFont,
  kDensityAdjustProfile,
  kUserTrcProfile,
  kDeviceLinkFile,
  kCalibFile,
  kServerListCount
};

// _listNamed passes these exact texts to the installed reader, picked by ServerList index.
constexpr std::array<const char*, kServerListCount> kServerListNames = {"StackerInfoList",
                                                                        "FeederInfoList",
                                                                        "DeviceList",
                                                                        "JobFolder",
                                                                        "PrePostDevice",
                                                                        "JobResource-NOTE",
                                                                        "JobResource-CUSTOM_NOTE",
                                                                        "JobResource-PAGENATION",
                                                                        "JobResource-FORM",
                                                                        "JobResource-WATERMARK",
                                                                        "JobResource-TRAPPING",
                                                                        "JobResource-NORMALIZER",
                                                                        "JobResource-IMPOSITION",
                                                                        "Font",
                                                                        "DensityAdjustProfile",
                                                                        "UserTrcProfile",
                                                                        "DeviceLinkFile",
                                                                        "CalibFile"};

// An absent key counts as false; any present value is read through boolValue.
bool infoFlag(const platform::Bundle& bundle, std::string_view key) {
  const platform::Value* value = bundle.objectForInfoDictionaryKey(key);
  return value && value->boolValue();
}

}  // namespace

// The RVSLMgr is made first so the setters below can reach it; its check lambda captures this,
// which is safe because the manager owns _rvslMgr. Without a principal bundle the constructor
// stops here, leaving _resourcePath empty and skipping loadEncDec.
PanePlugInMgr::PanePlugInMgr() : _rvslMgr(std::make_unique<RVSLMgr>()) {
  _rvslMgr->setInitializedNetworkDataCheck([this] { return _isInitializedNetworkData; });
  auto bundle = BSPrincipalBundle();
  if (!bundle) return;
  _resourcePath = bundle->resourcePath();
  // _uiPOD is taken whenever the key is a string, but _uiFilePath is set only if
  // "<resourcePath>/<value>.plist" exists.
  if (const platform::Value* pod = bundle->objectForInfoDictionaryKey("TNPOD"); pod && pod->isString()) {
    _uiPOD = pod->asString();
    std::string candidate = _resourcePath + "/" + pod->asString() + ".plist";
    if (platform::FileServices::fileExists(candidate)) _uiFilePath = candidate;
  }
  const platform::Value* tree = bundle->objectForInfoDictionaryKey("TNTabTreeView");
  // Only a real boolean true enables the tree view, unlike the flags below, which go through
  // boolValue.
  _uiTabTreeView = tree && tree->isBool() && tree->asBool();
  _isHiddenNumCopies = infoFlag(*bundle, "isHiddenNumCopies");
  _isHiddenDuplex = infoFlag(*bundle, "isHiddenDuplex");
  _isHiddenCollate = infoFlag(*bundle, "isHiddenCollate");
  _rvslMgr->setPdeResourcePath(_resourcePath);
  loadEncDec(_resourcePath);
}

PanePlugInMgr::~PanePlugInMgr() { unloadEncDec(); }

std::shared_ptr<PanePlugInMgr> PanePlugInMgr::sharedInstance() {
  // Reuses the live manager if any caller still holds one; otherwise makes it and records it in
  // the slot.
  auto manager = sharedSlot().lock();
  if (!manager) {
    manager = std::make_shared<PanePlugInMgr>();
    sharedSlot() = manager;
  }
  return manager;
}

// Unlike sharedInstance this never creates a manager; it answers null when none is alive.
std::shared_ptr<PanePlugInMgr> PanePlugInMgr::existingInstance() { return sharedSlot().lock(); }

// ---------------------------------------------------------------------------
// Pane plug-ins and the panes tree

const platform::Dictionary* PanePlugInMgr::panesTreeDictionary() {
  // The tree is cached after the first successful load; a failed load leaves it empty, so the next
  // call tries again. rebuildPanes resets it.
  if (!_panesTreeDictionary) {
    auto name = AppPreference::sharedInstance()->panesTreeFileNameWithAppName(std::nullopt);
    if (name) _panesTreeDictionary = DictionaryNamed(*name, BSPrincipalBundle());
    if (!_panesTreeDictionary) {
      platform::systemLog("### Error: panesTreeDictionary does not loaded.");
      return nullptr;
    }
  }
  return &*_panesTreeDictionary;
}

// "Pane+Role+More" gives bundle "Pane" and role "Role"; anything after a second '+' is dropped.
// Without a '+' the whole text is the bundle name and the role is reset.
void PanePlugInMgr::_separateBundleName(const std::string& name, std::string* bundleName,
                                        std::optional<std::string>* roleName) {
  const auto plus = name.find('+');
  if (bundleName) *bundleName = name.substr(0, plus);
  if (!roleName) return;
  if (plus == std::string::npos) {
    roleName->reset();
    return;
  }
  const auto second = name.find('+', plus + 1);
  *roleName = name.substr(plus + 1, second == std::string::npos ? std::string::npos : second - plus - 1);
}

// The inverse of _separateBundleName for a single role: ("Pane", "Role") gives "Pane+Role".
std::string PanePlugInMgr::_composeBundleName(const std::string& bundleName,
                                              const std::optional<std::string>& roleName) {
  return roleName ? bundleName + "+" + *roleName : bundleName;
}

namespace {

// The "bundleName" of a node and of its dependencies (not "mainKeyword"),
// then the same for every item, depth first.
void forEachBundleName(const platform::Dictionary& node,
                       const std::function<void(const std::string&)>& visit) {
  // A tree of any depth is walked with a stack of pending nodes; a nested
  // node is visited only once its elders and their dependencies have been.
  std::vector<const platform::Dictionary*> pending{&node};
  // Items are pushed in reverse, so popping visits them in array order and the walk is pre-order,
  // depth first.
  while (!pending.empty()) {
    const platform::Dictionary* current = pending.back();
    pending.pop_back();
    if (const platform::Value* name = platform::dictFind(*current, "bundleName"); name && name->isString())
      visit(name->asString());
    if (const platform::Value* dependency = platform::dictFind(*current, "dependency");
        dependency && dependency->isDictionary()) {
      for (const auto& [key, entry] : dependency->asDictionary()) {
        // The "mainKeyword" entry and any entry that is not a dictionary hold no bundle name.
        if (key == "mainKeyword" || !entry.isDictionary()) continue;
        if (const platform::Value* name = platform::dictFind(entry.asDictionary(), "bundleName");
            name && name->isString())
          visit(name->asString());
      }
    }
    if (const platform::Value* items = platform::dictFind(*current, "items"); items && items->isArray()) {
      const platform::Array& array = items->asArray();
      for (auto it = array.rbegin(); it != array.rend(); ++it)
        if (it->isDictionary()) pending.push_back(&it->asDictionary());
    }
  }
}

}  // namespace

// Names without a role are skipped, so roles lists only bundles named with one; each role is kept
// in tree order, duplicates included.
void PanePlugInMgr::_gatherPlugInRoleNames(const platform::Dictionary& node,
                                           std::map<std::string, std::vector<std::string>>& roles) {
  forEachBundleName(node, [&](const std::string& name) {
    std::string bundleName;
    std::optional<std::string> role;
    _separateBundleName(name, &bundleName, &role);
    if (role) roles[bundleName].push_back(*role);
  });
}

// Unlike _gatherPlugInRoleNames, every name is kept as written, role suffix included.
void PanePlugInMgr::_populatePlugInNamesArray(const platform::Dictionary& node,
                                              std::vector<std::string>& names) {
  forEachBundleName(node, [&](const std::string& name) { names.push_back(name); });
}

namespace {

constexpr std::string_view kBundleExtension = ".bundle";
// Deeper than any honest plug-ins folder; a loop of links cannot go on forever.
constexpr int kMaxPlugInFolderDepth = 16;

// Every ".bundle" below the folder, each level sorted by name so that the
// panes load in the same order on every file system. Links to folders are
// not followed.
void collectBundles(const std::string& folder, int depth, std::vector<std::string>& bundles) {
  // The plug-ins folder itself is depth 0, so folders up to 16 levels below it are listed.
  if (depth > kMaxPlugInFolderDepth) return;
  // The kind of each entry comes with the listing; only a file system that
  // does not tell costs a stat.
  std::vector<std::pair<std::string, bool>> entries;  // name, is a folder (not a link)
  platform::FileServices::forEachEntry(folder, [&](int folderFd, const char* name, unsigned char type) {
    bool isFolder = type == DT_DIR;
    // Only when the listing gives no kind is the entry stat'ed, without following links, so a link
    // to a folder never counts as a folder.
    if (type == DT_UNKNOWN) {
      struct stat st {};
      isFolder = ::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    entries.emplace_back(name, isFolder);
  });
  // Sorting the (name, is-folder) pairs orders the entries by name before anything is recorded.
  std::sort(entries.begin(), entries.end());
  for (const auto& [name, isFolder] : entries) {
    const std::string path = folder + "/" + name;
    // A ".bundle" that is a folder is both recorded and descended into, so bundles nested inside
    // it are found as well.
    if (name.size() > kBundleExtension.size() && name.ends_with(kBundleExtension)) bundles.push_back(path);
    if (isFolder) collectBundles(path, depth + 1, bundles);
  }
}

// "/x/Pane.bundle" gives "Pane"; the path must end with ".bundle", as every path collectBundles
// yields does.
std::string bundleNameOfPath(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.size() - kBundleExtension.size());
}

}  // namespace

// A bundle with no role in the tree loads once under its own name; one named as "Pane+A" and
// "Pane+B" loads twice, as "Pane+A" and "Pane+B".
bool PanePlugInMgr::loadPlugIns() {
  std::map<std::string, std::vector<std::string>> roles;
  if (const platform::Dictionary* tree = panesTreeDictionary()) _gatherPlugInRoleNames(*tree, roles);
  auto plugin = BSPrincipalBundle();
  if (plugin) {
    std::vector<std::string> bundles;
    collectBundles(plugin->builtInPlugInsPath(), 0, bundles);
    for (const std::string& path : bundles) {
      auto found = roles.find(bundleNameOfPath(path));
      if (found == roles.end()) {
        _loadPaneControllerAtPath(path, std::nullopt);
        continue;
      }
      for (const std::string& role : found->second) _loadPaneControllerAtPath(path, role);
    }
  }
  // True when the table holds any controller, including ones kept from an earlier call.
  return !_plugInTable.empty();
}

namespace {

// Why a pane bundle gave no controller; none when it did.
std::optional<std::string> openPane(const std::string& path, std::shared_ptr<platform::Bundle>* bundle,
                                    std::shared_ptr<platform::Object>* object) {
  *bundle = platform::Bundle::bundleWithPath(path);
  // Each failed step returns its reason at once; bundle may already be set when a later step
  // fails.
  if (!*bundle) return "it cannot be opened";
  if (!(*bundle)->load()) return "its module does not load";
  const platform::Value* className = (*bundle)->objectForInfoDictionaryKey("NSPrincipalClass");
  if (!className || !className->isString()) return "its Info.plist names no principal class";
  auto principal = (*bundle)->principalClass();
  if (!principal) return "its principal class " + className->asString() + " is not registered";
  try {
    *object = principal->create();
  } catch (...) {
    return "making its principal class failed: " + platform::describeCurrentException().reason;
  }
  // The object must implement PanePlugInInterface, so registered classes that are not pane
  // controllers are turned away.
  if (!dynamic_cast<PanePlugInInterface*>(object->get()))
    return "its principal class " + className->asString() + " is not a pane controller";
  return std::nullopt;
}

void logPaneNotLoaded(const std::string& path, const std::string& why) {
  platform::systemLog(platform::format("### ## pane bundle %@ not loaded: %@", path, why));
}

}  // namespace

bool PanePlugInMgr::_loadPaneControllerAtPath(const std::string& path,
                                              const std::optional<std::string>& roleName) {
  // A name already in the table returns false without opening the bundle again, so repeated
  // loadPlugIns calls keep the first controller.
  const std::string tableName = _composeBundleName(bundleNameOfPath(path), roleName);
  if (_plugInTable.count(tableName)) return false;
  std::shared_ptr<platform::Bundle> bundle;
  std::shared_ptr<platform::Object> object;
  if (auto why = openPane(path, &bundle, &object)) {
    logPaneNotLoaded(path, *why);
    return false;
  }
  PlugInEntry entry{object, bundle};
  bool usable = false;
  try {
    usable = entry.controller()->initializePanel(bundle, this);
  } catch (...) {
    const platform::CaughtException caught = platform::describeCurrentException();
    logPaneNotLoaded(path, "initializePanel raised " + caught.name + ": " + caught.reason);
    return false;
  }
  // A declined controller is dropped with entry when this returns, so it never reaches the table.
  if (!usable) {
    logPaneNotLoaded(path, "its controller declined to initialize");
    return false;
  }
  _plugInTable.emplace(tableName, std::move(entry));
  return true;
}

// The name serves both as the bundle's file name and as the table key, with no role. A name
// already in the table answers null, not the kept controller.
std::shared_ptr<PanePlugInInterface> PanePlugInMgr::_loadPaneControllerWithName(
    const std::string& bundleName) {
  auto plugin = BSPrincipalBundle();
  if (!plugin || _plugInTable.count(bundleName)) return nullptr;
  const std::string path = plugin->builtInPlugInsPath() + "/" + bundleName + std::string(kBundleExtension);
  std::shared_ptr<platform::Bundle> bundle;
  std::shared_ptr<platform::Object> object;
  if (auto why = openPane(path, &bundle, &object)) {
    logPaneNotLoaded(path, *why);
    return nullptr;
  }
  // The controller is answered even when it declines; only a usable one is kept.
  std::shared_ptr<PanePlugInInterface> controller(object, dynamic_cast<PanePlugInInterface*>(object.get()));
  bool usable = false;
  try {
    usable = controller->initializePanel(bundle, this);
  } catch (...) {
    logPaneNotLoaded(path, "initializePanel raised " + platform::describeCurrentException().reason);
    return nullptr;
  }
  if (usable) _plugInTable.emplace(bundleName, PlugInEntry{object, bundle});
  return controller;
}

std::vector<std::string> PanePlugInMgr::tableNames() const {
  std::vector<std::string> names;
  names.reserve(_plugInTable.size());
  for (const auto& entry : _plugInTable) names.push_back(entry.first);
  return names;
}

// The second argument is not used. The PPD is reloaded only if one was loaded before; otherwise
// loaded stays true and ppdInformation loads it on demand. Each kept controller then has its
// panelView called, so its controls are built again.
bool PanePlugInMgr::rebuildPanes(const std::string& ppdFileName, const std::string&) {
  _panesTreeDictionary.reset();
  loadPlugIns();
  bool loaded = true;
  if (_ppdFile) {
    _ppdFile.reset();
    _ppdFile = _ppdFileWithName(ppdFileName);
    loaded = _ppdFile != nullptr;
  }
  _defaultDictionary.reset();
  for (const auto& entry : _plugInTable) safeInvokePanelViewFor(entry.second.controller());
  return loaded;
}

// panelView is called before the controller is returned so its controls exist; an exception there
// is logged, and the controller is still returned.
PanePlugInInterface* PanePlugInMgr::paneControllerOfBundleName(const std::string& tableName) {
  auto found = _plugInTable.find(tableName);
  if (found == _plugInTable.end()) return nullptr;
  PanePlugInInterface* controller = found->second.controller();
  safeInvokePanelViewFor(controller);
  return controller;
}

std::optional<std::string> PanePlugInMgr::panelNameOfBundleName(const std::string& tableName) {
  auto found = _plugInTable.find(tableName);
  if (found == _plugInTable.end() || !found->second.controller()) return std::nullopt;
  return found->second.controller()->panelName();
}

std::shared_ptr<platform::ui::View> PanePlugInMgr::panelViewOfBundleName(const std::string& tableName) {
  auto found = _plugInTable.find(tableName);
  if (found == _plugInTable.end()) return nullptr;
  return safeInvokePanelViewFor(found->second.controller());
}

// A role is answered only when exactly one table entry holds the controller; a controller not in
// the table, held under two names, or kept without a role gives none.
std::optional<std::string> PanePlugInMgr::roleName(const PanePlugInInterface* controller) const {
  std::optional<std::string> table;
  int holders = 0;
  for (const auto& [name, entry] : _plugInTable)
    if (entry.controller() == controller) {
      table = name;
      ++holders;
    }
  if (holders != 1) return std::nullopt;
  std::optional<std::string> role;
  _separateBundleName(*table, nullptr, &role);
  return role;
}

bool PanePlugInMgr::loadPanelView() {
  // One pane per call, for the life of the process: the caller spreads the
  // loading over several passes of the event loop.
  static std::size_t next = 0;
  // Returns false once the counter reaches the table's size. The pane is picked by position in the
  // table's order, so entries added later shift which pane a position names.
  if (_plugInTable.empty() || next >= _plugInTable.size()) return false;
  auto it = std::next(_plugInTable.begin(), static_cast<std::ptrdiff_t>(next++));
  safeInvokePanelViewFor(it->second.controller());
  return true;
}

// A null controller gives null. On an exception the pane's table name is found by scanning the
// table for the controller, and the log shows it with the exception's name and reason.
std::shared_ptr<platform::ui::View> PanePlugInMgr::safeInvokePanelViewFor(PanePlugInInterface* controller) {
  if (!controller) return nullptr;
  // Loading a layout here calls no handler of the host application, so
  // there is nothing to switch off around it.
  try {
    return controller->panelView();
  } catch (...) {
    const platform::CaughtException caught = platform::describeCurrentException();
    std::string name;
    for (const auto& [table, entry] : _plugInTable)
      if (entry.controller() == controller) name = table;
    platform::systemLog(platform::format("### ## exception caught in panelView of %@ %@: %@", name,
                                         caught.name, caught.reason));
    return nullptr;
  }
}

void PanePlugInMgr::willShowAllBundle() {
  for (const auto& entry : _plugInTable)
    if (PanePlugInInterface* controller = entry.second.controller();
        controller && controller->respondsToWillShow())
      controller->willShow();
  // Set after every controller's willShow, so the RVSLMgr check installed in the constructor
  // reports true only from then on.
  _isInitializedNetworkData = true;
}

// ---------------------------------------------------------------------------
// Registering and binding a pane's controls

void PanePlugInMgr::buildPaneUi(PanePlugInInterface& controller,
                                const std::shared_ptr<platform::Bundle>& bundle) {
  // A pane that fails here keeps whatever it registered; the panel goes on.
  try {
    if (auto profiles = controller.profileUiInformations()) {
      for (const auto& [key, info] : *profiles) {
        const platform::Value& number = info.profileNo_Max;
        // A numeric text goes through atoi ("12" gives 12), a number is truncated (12.9 gives 12),
        // and any other kind gives 0.
        const int lastNo = number.isString() ? std::atoi(number.asString().c_str())
                                             : static_cast<int>(number.isNumber() ? number.doubleValue() : 0);
        _addProfileItem(key, info.profileUiControl.get(), lastNo, info.fmtOptionKeywod, bundle.get());
      }
    }
    // All controls are added to RVSLMgr before any notification is posted, so observers of the
    // first keyword can already reach every control.
    const std::vector<std::shared_ptr<RVSLUI>> controls = controller.getListRVSLUI();
    if (_rvslMgr)
      for (const auto& control : controls)
        if (control) _rvslMgr->addControl(control);
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const auto& control : controls) {
      if (!control) continue;
      // A notification is posted under each control's main keyword and each child's; controls
      // without one post nothing.
      if (const auto& keyword = control->mainKeyword()) center.post(*keyword);
      for (const auto& child : control->childControls())
        if (const auto& keyword = child->mainKeyword()) center.post(*keyword);
    }
  } catch (...) {
  }
}

// False only for a null argument; otherwise true, even when no control was bound.
bool PanePlugInMgr::setupRVSLUIControls(const std::vector<std::shared_ptr<platform::ui::View>>* controls,
                                        const platform::Dictionary* controlDictionary,
                                        RVSLUIDictionary* outputDictionary,
                                        const std::shared_ptr<platform::Bundle>& bundle) {
  if (!controls || !controlDictionary || !outputDictionary) return false;
  for (const auto& view : *controls) {
    auto control = std::dynamic_pointer_cast<RVSLUI>(view);
    if (!control) continue;
    // Binding clears the tool tip, so an empty one marks a control bound
    // before: binding it again would take its description away.
    const std::string key = control->hasToolTip() ? control->toolTip() : "(null)";
    if (key == "(null)" || key.empty()) continue;
    const platform::Value* description = platform::dictFind(*controlDictionary, key);
    // A key that is missing or not a dictionary still binds, with no description.
    control->setControlDictionary(description && description->isDictionary()
                                      ? std::optional(description->asDictionary())
                                      : std::nullopt,
                                  bundle);
    control->updateControl();
    // The output is keyed by tool tip, so a later control with the same key replaces the earlier
    // one.
    control->setToolTip("");
    (*outputDictionary)[key] = control;
  }
  return true;
}

std::vector<std::shared_ptr<platform::ui::View>> PanePlugInMgr::getRVSLUIControls(
    const platform::ui::View& view) {
  // Only tab views are searched inside; a subview counts as a control when its class name contains
  // "RVSLUI", and other containers are not descended into.
  std::vector<std::shared_ptr<platform::ui::View>> found;
  for (const auto& subview : view.subviews()) {
    if (!subview) continue;
    if (auto* tabs = dynamic_cast<const platform::ui::TabView*>(subview.get())) {
      for (const auto& item : tabs->tabViewItems()) {
        if (!item || !item->view()) continue;
        auto inner = getRVSLUIControls(*item->view());
        found.insert(found.end(), inner.begin(), inner.end());
      }
    } else if (subview->className().find("RVSLUI") != std::string::npos) {
      found.push_back(subview);
    }
  }
  return found;
}

std::shared_ptr<RVSLUI> PanePlugInMgr::getRVSLUIOneControl(
    const std::vector<std::shared_ptr<RVSLUI>>& controls, std::string_view key) {
  // The first control whose main keyword equals key wins; a control without a main keyword never
  // matches.
  for (const auto& control : controls)
    if (control && control->mainKeyword() == key) return control;
  return nullptr;
}

// Looks for "<name>.ppd" first, then for the name with no extension.
std::unique_ptr<PpdFileExt> PanePlugInMgr::_ppdFileWithName(const std::string& name) const {
  auto bundle = BSPrincipalBundle();
  if (!bundle || name.empty()) return nullptr;
  auto path = bundle->pathForResource(name, "ppd");
  if (!path) path = bundle->pathForResource(name, "");
  if (!path) return nullptr;
  return PpdFileExt::initWithContentsOfFile(*path);
}

PpdFileExt* PanePlugInMgr::ppdInformation() {
  // Loaded on first use; a failed load stays empty and is tried again on the next call.
  if (!_ppdFile) {
    auto name = AppPreference::sharedInstance()->ppdFileNameWithAppName(std::nullopt);
    if (name) _ppdFile = _ppdFileWithName(*name);
  }
  return _ppdFile.get();
}

bool PanePlugInMgr::isExistsInPpd(std::string_view mainKeyword,
                                  std::optional<std::string_view> optionKeyword) {
  if (mainKeyword.empty()) return false;
  PpdFileExt* ppd = ppdInformation();
  if (!ppd) return false;
  // With an option keyword the pair must exist; without one the main keyword alone is checked.
  return optionKeyword ? ppd->isExists(mainKeyword, *optionKeyword) : ppd->isExists(mainKeyword);
}

// Registers one control and posts its keywords the same way buildPaneUi does for a whole pane.
void PanePlugInMgr::setRvslUiToRvslMgr(const std::shared_ptr<RVSLUI>& control) {
  if (!_rvslMgr || !control) return;
  _rvslMgr->addControl(control);
  auto& center = platform::NotificationCenter::defaultCenter();
  if (const auto& keyword = control->mainKeyword()) center.post(*keyword);
  for (const auto& child : control->childControls())
    if (const auto& keyword = child->mainKeyword()) center.post(*keyword);
}

bool PanePlugInMgr::validateBeforeChange(const std::string& key, const std::string& valueIf,
                                         const std::optional<std::string>& name) {
  // Without an RVSLMgr every change is allowed.
  return _rvslMgr ? _rvslMgr->validateBeforeChange(key, valueIf, name) : true;
}

void PanePlugInMgr::setStringValue(const std::string& value, const std::string& key) {
  // The arguments are passed on as (key, value), the reverse of this method's order.
  if (_rvslMgr) _rvslMgr->setStringValue(key, value);
}

std::optional<std::vector<std::string>> PanePlugInMgr::setStringValueWithRestoreConfliction(
    const std::string& value, const std::string& key) {
  if (!_rvslMgr) return std::nullopt;
  return _rvslMgr->setStringValueWithRestoreConfliction(key, value);
}

void PanePlugInMgr::updateOldValue(const std::string& key) {
  if (_rvslMgr) _rvslMgr->updateOldValue(key);
}

std::optional<std::string> PanePlugInMgr::getStringValueFromKey(std::string_view key) const {
  return _rvslMgr ? _rvslMgr->getStringValue(key) : std::nullopt;
}

platform::Dictionary PanePlugInMgr::resloveConflictAlertDuplex(const std::optional<std::string>&,
                                                               const platform::Value&, int) {
  // Ignores its arguments and always answers an empty dictionary.
  return {};
}

void PanePlugInMgr::setListReader(const void* owner, ListReader reader) {
  _listReader = std::move(reader);
  // The owner is recorded only with a non-empty reader, so installing an empty reader also clears
  // the owner.
  _listReaderOwner = _listReader ? owner : nullptr;
}

void PanePlugInMgr::clearListReader(const void* owner) {
  // Only the owner that installed the reader can clear it, so a stale owner cannot remove a newer
  // owner's reader.
  if (owner != _listReaderOwner) return;
  _listReader = nullptr;
  _listReaderOwner = nullptr;
}

std::optional<platform::Value> PanePlugInMgr::_listNamed(std::size_t list) {
  // Without a reader every list is unknown; list must be a ServerList index below
  // kServerListCount.
  if (!_listReader) return std::nullopt;
  return _listReader(kServerListNames[list]);
}

// Each getter passes its own ServerList index, whose name comes from kServerListNames.
std::optional<platform::Value> PanePlugInMgr::getStackerInfoList() { return _listNamed(kStackerInfoList); }
std::optional<platform::Value> PanePlugInMgr::getFeederInfoList() { return _listNamed(kFeederInfoList); }
std::optional<platform::Value> PanePlugInMgr::getDeviceList() { return _listNamed(kDeviceList); }
std::optional<platform::Value> PanePlugInMgr::getJobFolderList() { return _listNamed(kJobFolder); }
std::optional<platform::Value> PanePlugInMgr::getPrePostDeviceList() { return _listNamed(kPrePostDevice); }
std::optional<platform::Value> PanePlugInMgr::getNoteFileList() { return _listNamed(kNoteFile); }
std::optional<platform::Value> PanePlugInMgr::getCustomNoteFileList() { return _listNamed(kCustomNoteFile); }
std::optional<platform::Value> PanePlugInMgr::getPagenationFileList() { return _listNamed(kPagenationFile); }
std::optional<platform::Value> PanePlugInMgr::getFormFileList() { return _listNamed(kFormFile); }
std::optional<platform::Value> PanePlugInMgr::getWaterMarkFileList() { return _listNamed(kWaterMarkFile); }
std::optional<platform::Value> PanePlugInMgr::getTrappingFileList() { return _listNamed(kTrappingFile); }
std::optional<platform::Value> PanePlugInMgr::getNormalizerFileList() { return _listNamed(kNormalizerFile); }
std::optional<platform::Value> PanePlugInMgr::getImpositionFileList() { return _listNamed(kImpositionFile); }
std::optional<platform::Value> PanePlugInMgr::getFontList() { return _listNamed(kFont); }
std::optional<platform::Value> PanePlugInMgr::getDensityAdjustProfileList() {
  return _listNamed(kDensityAdjustProfile);
}
std::optional<platform::Value> PanePlugInMgr::getUserTrcProfileList() { return _listNamed(kUserTrcProfile); }
std::optional<platform::Value> PanePlugInMgr::getDeviceLinkFileList() { return _listNamed(kDeviceLinkFile); }
std::optional<platform::Value> PanePlugInMgr::getCalibFileList() { return _listNamed(kCalibFile); }

// Asks the reader for every list and discards the answers. With 18 lists the loop starts at 18 and
// its first pass uses 17, kCalibFile; the test before the decrement stops after 0 without wrapping
// the unsigned index.
void PanePlugInMgr::getAllList() {
  // The getters' order backwards, from the calibration files to the stackers.
  for (std::size_t list = kServerListCount; list-- > 0;) _listNamed(list);
}

}  // namespace ComTavRinKZ2M4_Plugin
