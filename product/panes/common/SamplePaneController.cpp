/*
 * Drives a print-panel pane from the bundle's Info.plist and resources. initializePanel stores the
 * bundle and manager; panelView then builds the pane once: it asks the manager for the role, loads
 * the layout named for it, checks and binds the option controls against the description file, lets
 * a subclass see the layout, fills pop-ups from the manager's resource lists and hands the pane to
 * the manager. paneInfo looks each setting up under the role in TNPaneRoles first, then at the top
 * level. Problems are logged under the table name and leave the pane with whatever could be built.
 */
#include "product/panes/common/SamplePaneController.h"

#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "platform/Exception.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "rvsl/RVSLControlDescription.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

using ListGetter = std::optional<platform::Value> (PanePlugInMgr::*)();

// Maps each list name a TNListPopups setup may use to the manager method serving it; a name not
// here is logged and its pop-up left alone.
constexpr std::array<std::pair<std::string_view, ListGetter>, 18> kListGetters = {{
    {"StackerInfoList", &PanePlugInMgr::getStackerInfoList},
    {"FeederInfoList", &PanePlugInMgr::getFeederInfoList},
    {"DeviceList", &PanePlugInMgr::getDeviceList},
    {"JobFolder", &PanePlugInMgr::getJobFolderList},
    {"PrePostDevice", &PanePlugInMgr::getPrePostDeviceList},
    {"JobResource-NOTE", &PanePlugInMgr::getNoteFileList},
    {"JobResource-CUSTOM_NOTE", &PanePlugInMgr::getCustomNoteFileList},
    {"JobResource-PAGENATION", &PanePlugInMgr::getPagenationFileList},
    {"JobResource-FORM", &PanePlugInMgr::getFormFileList},
    {"JobResource-WATERMARK", &PanePlugInMgr::getWaterMarkFileList},
    {"JobResource-TRAPPING", &PanePlugInMgr::getTrappingFileList},
    {"JobResource-NORMALIZER", &PanePlugInMgr::getNormalizerFileList},
    {"JobResource-IMPOSITION", &PanePlugInMgr::getImpositionFileList},
    {"Font", &PanePlugInMgr::getFontList},
    {"DensityAdjustProfile", &PanePlugInMgr::getDensityAdjustProfileList},
    {"UserTrcProfile", &PanePlugInMgr::getUserTrcProfileList},
    {"DeviceLinkFile", &PanePlugInMgr::getDeviceLinkFileList},
    {"CalibFile", &PanePlugInMgr::getCalibFileList},
}};

// Linear search over the table; the first matching name wins.
std::optional<ListGetter> getterOf(std::string_view listName) {
  for (const auto& [name, getter] : kListGetters)
    if (name == listName) return getter;
  return std::nullopt;
}

std::string stringOr(const platform::Value* value, std::string fallback = {}) {
  const std::string* text = value ? value->stringIf() : nullptr;
  return text ? *text : fallback;
}

// Example: "titleField" 2 gives index 2; a missing, non-number, zero or negative value gives 0.
std::size_t fieldIndex(const platform::Dictionary& setup, std::string_view key) {
  const platform::Value* value = platform::dictFind(setup, key);
  return value && value->isNumber() && value->intValue() > 0 ? static_cast<std::size_t>(value->intValue())
                                                             : 0;
}

// Example: "/a/Foo.bundle/" loses its trailing slash, keeps "Foo.bundle", then "Foo", which
// _composeBundleName combines with the role. A path without '/' is kept whole, since npos + 1
// wraps to 0.
std::string tableNameOf(const platform::Bundle& bundle, const std::optional<std::string>& role) {
  std::string name = bundle.bundlePath();
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  name = name.substr(name.find_last_of('/') + 1);
  if (name.ends_with(".bundle")) name.resize(name.size() - std::string_view(".bundle").size());
  return PanePlugInMgr::_composeBundleName(name, role);
}

}  // namespace

SamplePaneController::SamplePaneController() = default;
SamplePaneController::~SamplePaneController() = default;

bool SamplePaneController::initializePanel(std::shared_ptr<platform::Bundle> bundle,
                                           PanePlugInMgr* callback) {
  // A missing argument fails without changing the controller.
  if (!bundle || !callback) return false;
  _bundle = std::move(bundle);
  _manager = callback;
  // Built without a role; panelView rebuilds it once the role is known.
  _tableName = tableNameOf(*_bundle, std::nullopt);
  return true;
}

bool SamplePaneController::isKnownControlType(const std::string& type) {
  static const std::set<std::string, std::less<>> known = {
      "CheckBox",         "PopupButton",    "RadioButton",          "HRadioButton", "Slider",
      "TextField_number", "TextField_text", "SecureTextField_text", "DatePicker"};
  // Nine type names are accepted; checkDescriptions logs any other.
  return known.count(type) != 0;
}

std::optional<platform::Value> SamplePaneController::listNamed(PanePlugInMgr& manager,
                                                               const std::string& listName) {
  auto getter = getterOf(listName);
  // An unknown name returns none without calling the manager.
  if (!getter) return std::nullopt;
  return (manager.**getter)();
}

const platform::Value* SamplePaneController::paneInfo(std::string_view key) const {
  if (!_bundle) return nullptr;
  // A role's own dictionary wins for any key it holds; any missing or non-dictionary step falls
  // back to the top-level Info.plist entry.
  if (_role) {
    if (const platform::Value* roles = _bundle->objectForInfoDictionaryKey("TNPaneRoles")) {
      if (const platform::Dictionary* all = roles->dictionaryIf()) {
        if (const platform::Value* own = platform::dictFind(*all, *_role))
          if (const platform::Dictionary* info = own->dictionaryIf())
            if (const platform::Value* value = platform::dictFind(*info, key)) return value;
      }
    }
  }
  return _bundle->objectForInfoDictionaryKey(key);
}

void SamplePaneController::logProblem(const std::string& reason) const {
  platform::systemLog("### ## pane " + _tableName + ": " + reason);
}

std::string SamplePaneController::panelName() {
  // The role is refreshed on each call, which also changes what paneInfo reads.
  if (_manager) _role = _manager->roleName(this);
  // Without TNPaneName the table name is the key looked up in the "UI" table; without a bundle the
  // key is returned as it is.
  const std::string key = stringOr(paneInfo("TNPaneName"), _tableName);
  return _bundle ? _bundle->localizedString(key, "", "UI") : key;
}

std::shared_ptr<platform::ui::View> SamplePaneController::panelView() {
  // Built once: later calls return the cached view, and without a bundle or manager the view stays
  // null.
  if (_view || !_bundle || !_manager) return _view;
  // The role decides the layout, so it is asked only now: while the manager
  // initializes the controller it does not keep it under a table name yet.
  _role = _manager->roleName(this);
  _tableName = tableNameOf(*_bundle, _role);
  // On failure loadView returns an empty view, which is cached, so a failed layout is not retried.
  _view = loadView();
  // Without a layout there are no controls to bind, so the empty view is returned.
  if (!_layout) return _view;

  const std::vector<std::shared_ptr<platform::ui::View>> placeholders =
      PanePlugInMgr::getRVSLUIControls(*_view);
  std::shared_ptr<const platform::Dictionary> descriptions = loadDescriptions();
  if (descriptions) {
    checkDescriptions(placeholders, *descriptions);
    // Binding happens only with a readable description file; otherwise the placeholders stay as
    // the layout made them.
    _manager->setupRVSLUIControls(&placeholders, descriptions.get(), &_controls, _bundle);
  }
  // Only controls with a main keyword are kept, in getRVSLUIControls' order; getListRVSLUI hands
  // out this list.
  for (const auto& placeholder : placeholders)
    if (auto control = std::dynamic_pointer_cast<RVSLUI>(placeholder); control && control->mainKeyword())
      _ordered.push_back(control);
  // Runs after binding, so a subclass sees the bound controls, and before the pop-ups are filled.
  layoutDidLoad(*_layout);
  fillListPopups();
  // Last, once the controls hold their final lists.
  _manager->buildPaneUi(*this, _bundle);
  return _view;
}

std::vector<std::shared_ptr<RVSLUI>> SamplePaneController::getListRVSLUI() { return _ordered; }

// Most panes keep nothing of their layout but its option controls, which
// are bound already: nothing to do unless a pane overrides it.
void SamplePaneController::layoutDidLoad(const platform::ui::Layout&) {}

std::shared_ptr<platform::ui::View> SamplePaneController::loadView() {
  const std::string name = stringOr(paneInfo("TNPaneLayout"));
  auto empty = std::make_shared<platform::ui::View>();
  if (name.empty()) {
    logProblem("its Info.plist names no layout");
    return empty;
  }
  auto path = _bundle->pathForResource(name, "layout");
  if (!path) {
    logProblem("layout " + name + " is missing");
    return empty;
  }
  try {
    _layout = platform::ui::loadLayout(*path, nullptr);
  } catch (...) {
    logProblem("layout " + name + " does not load: " + platform::describeCurrentException().reason);
    return empty;
  }
  auto view = _layout->object<platform::ui::View>("paneView");
  if (!view) {
    logProblem("layout " + name + " has no view with the id paneView");
    // Dropping the layout makes panelView stop before binding controls for this empty view.
    _layout.reset();
    return empty;
  }
  return view;
}

std::shared_ptr<const platform::Dictionary> SamplePaneController::loadDescriptions() {
  const std::string name = stringOr(paneInfo("TNPaneDescriptions"));
  // No name and no file end in the same log line, with "(none)" for a missing name.
  auto path = name.empty() ? std::nullopt : _bundle->pathForResource(name, "plist");
  if (!path) {
    logProblem("description file " + (name.empty() ? std::string("(none)") : name) + " is missing");
    return nullptr;
  }
  auto contents = platform::PropertyList::readFileShared(*path);
  if (!contents || !contents->isDictionary()) {
    logProblem("description file " + name + " is not a dictionary");
    return nullptr;
  }
  // Aliasing constructor: the pointer addresses the dictionary inside the property list while
  // sharing ownership of the whole list, which lives as long as the result.
  return std::shared_ptr<const platform::Dictionary>(contents, &contents->asDictionary());
}

void SamplePaneController::checkDescriptions(
    const std::vector<std::shared_ptr<platform::ui::View>>& placeholders,
    const platform::Dictionary& descriptions) {
  // Children come from the plug-in's main description file, not the pane's.
  const std::shared_ptr<const platform::Dictionary> children =
      RVSLControlDescription::sharedDescriptionFile(_bundle.get());
  // An unknown or missing control_type is only logged; the controls are bound all the same.
  auto checkType = [&](const std::string& key, const platform::Dictionary& description) {
    const std::string type = stringOr(platform::dictFind(description, "control_type"));
    if (!isKnownControlType(type)) logProblem(key + " names an unknown control type \"" + type + "\"");
  };
  for (const auto& placeholder : placeholders) {
    auto control = std::dynamic_pointer_cast<RVSLUI>(placeholder);
    // Only controls with a non-empty tool tip are checked; the tool tip names the control's entry
    // in the description file.
    if (!control || !control->hasToolTip() || control->toolTip().empty()) continue;
    const std::string key = control->toolTip();
    const platform::Value* entry = platform::dictFind(descriptions, key);
    const platform::Dictionary* description = entry ? entry->dictionaryIf() : nullptr;
    if (!description) {
      logProblem("the description file has no control " + key);
      continue;
    }
    checkType(key, *description);
    const platform::Value* others = platform::dictFind(*description, "other_controls");
    const platform::Array* childKeys = others ? others->arrayIf() : nullptr;
    if (!childKeys) continue;
    for (const platform::Value& child : *childKeys) {
      const std::string childKey = stringOr(&child);
      // Child keys are looked up in the plug-in's shared description file, not in the pane's.
      const platform::Value* childEntry = children ? platform::dictFind(*children, childKey) : nullptr;
      if (!childEntry || !childEntry->isDictionary())
        logProblem("the plug-in's description file has no child control " + childKey + " of " + key);
      else
        checkType(childKey, childEntry->asDictionary());
    }
  }
}

void SamplePaneController::fillListPopups() {
  const platform::Value* popups = paneInfo("TNListPopups");
  const platform::Dictionary* setups = popups ? popups->dictionaryIf() : nullptr;
  if (!setups) return;
  // Each TNListPopups key names an option control bound in panelView; its setup names the list,
  // the field indexes and keepChoices.
  for (const auto& [key, setupValue] : *setups) {
    const platform::Dictionary* setup = setupValue.dictionaryIf();
    const std::string listName = setup ? stringOr(platform::dictFind(*setup, "list")) : std::string();
    if (!getterOf(listName)) {
      logProblem("pop-up " + key + " names no resource list the manager serves (\"" + listName + "\")");
      continue;
    }
    // Keys are matched against _controls as setupRVSLUIControls filled it.
    auto found = _controls.find(key);
    if (found == _controls.end()) {
      logProblem("pop-up " + key + " of list " + listName + " is not in the layout");
      continue;
    }
    // A printer without the list keeps the pop-up as its description made it.
    auto list = listNamed(*_manager, listName);
    const platform::Array* entries = list ? list->arrayIf() : nullptr;
    // A list that is missing or not an array leaves the pop-up as its description made it.
    if (!entries) continue;
    const std::size_t titleField = fieldIndex(*setup, "titleField");
    const std::size_t valueField = fieldIndex(*setup, "valueField");
    std::vector<RVSLPopupItem> items;
    for (const platform::Value& entry : *entries) {
      const platform::Array* fields = entry.arrayIf();
      // Example: titleField 1 and valueField 0 need at least two fields per entry; shorter or
      // non-array entries are skipped, and with neither index set both read field 0.
      if (!fields || fields->size() <= std::max(titleField, valueField)) continue;
      items.push_back({stringOr(&(*fields)[titleField]), stringOr(&(*fields)[valueField])});
    }
    // No usable entry leaves the pop-up unchanged rather than emptied.
    if (items.empty()) continue;
    // keepChoices true appends the list's items behind the description's choices; otherwise the
    // items replace them.
    const platform::Value* keep = platform::dictFind(*setup, "keepChoices");
    if (keep && keep->boolValue())
      found->second->addPopupButtonArray(items);
    else
      found->second->setPopupButtonArray(items);
  }
}

}  // namespace ComTavRinKZ2M4_Plugin
