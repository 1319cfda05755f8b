/*
 * Runs a modal window for choosing a paper type, colour, weight and media properties, in an
 * automatic or a bypass form fixed at initialisation, and moves those option values between a
 * dictionary and the pane manager. Once the layout is loaded, awakeFromLayout matches the layout's
 * RVSLUI placeholders to option keys. initCtrl then binds the ones the UI descriptions call for
 * into _rvsluiList, which control(), the text gathering and makeRegistered read. The static
 * members serve the panel: they restore and gather values per key through the manager, pick the
 * window a button opens, and hand the manager's pre/post device list to both windows.
 */
#include "entry/PdeAutomaticPaperTraySelection.h"

#include <array>
#include <utility>
#include <vector>

#include "panes/PanePlugInMgr.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutResources.h"
#include "rvsl/RVSLMgr.h"
#include "util/BundleFunctions.h"
#include "util/ResourceFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

constexpr const char* kLayoutName = "AutomaticPaperTraySelection";
constexpr const char* kPaperTypeTabbed = "PaperType_MediaTypeTabbed";
constexpr const char* kPaperTypeD = "PaperTypeD";
constexpr const char* kPaperTypeCustomName = "PaperTypeCustomName";
constexpr const char* kPaperTypeCustomNumber = "PaperTypeCustomNumber";
constexpr const char* kMediaTypeSequence = "MediaTypeSequence";
constexpr const char* kPaperColor = "PaperColor";
constexpr const char* kPaperColorCustomName = "PaperColorCustomName";
constexpr const char* kMediaTypeWeightValue = "MediaTypeWeightValue";
constexpr const char* kMediaTypeWeight = "MediaTypeWeight";
constexpr const char* kMediaTypeSequenceBypass = "MediaTypeSequenceBypass";
constexpr const char* kPaperColorBypass = "PaperColorBypass";
constexpr const char* kMediaTypeWeightBypass = "MediaTypeWeightBypass";
constexpr const char* kStockCustom = "StockCustom";
constexpr std::array<const char*, 4> kMediaProperties = {"MediaTypeCoatingMaterial", "MediaTypeDrilled",
                                                         "MediaTypeGlossFine", "MediaTypePreprinted"};

// Tests only that the key is present, so a key holding a none value still counts; hasNonEmpty is
// the stricter test.
bool has(const platform::Dictionary& d, std::string_view key) {
  return platform::dictFind(d, key) != nullptr;
}

// An empty text counts as absent. For example, an empty PaperTypeCustomNumber makes the restore
// use PaperTypeCustomName instead.
bool hasNonEmpty(const platform::Dictionary& d, std::string_view key) {
  const platform::Value* value = platform::dictFind(d, key);
  return value && !value->isNone() && !value->toText().empty();
}

// The manager takes the dictionary's value for the key. A missing value
// still goes to the controls, which then show the value they hold.
void restoreKey(PanePlugInMgr& manager, const platform::Dictionary& d, const std::string& key) {
  const platform::Value* value = platform::dictFind(d, key);
  if (value && !value->isNone()) {
    manager.setStringValue(value->toText(), key);
  } else if (RVSLMgr* engine = manager.rvslMgr()) {
    engine->setStringValue(key, std::nullopt);
  }
}

// A key the engine holds no value for is left as the dictionary has it.
void gatherKey(PanePlugInMgr& manager, platform::Dictionary& d, const std::string& key) {
  if (auto value = manager.getStringValueFromKey(key)) d[key] = platform::Value(*value);
}

}  // namespace

// The outlet and action names are the ones the layout connects to. They are registered here,
// before initializePanel loads the layout.
PdeAutomaticPaperTraySelection::PdeAutomaticPaperTraySelection() {
  addOutlet("window", _window);
  addOutlet("_separator", _separator);
  addOutlet("_close", _close);
  addAction("clickButtonClose:", [this](platform::ui::View* sender) { clickButtonClose(sender); });
}

PdeAutomaticPaperTraySelection::~PdeAutomaticPaperTraySelection() = default;

// Without a bundle no layout is loaded. The result is true in either case.
bool PdeAutomaticPaperTraySelection::initializePanel(std::shared_ptr<platform::Bundle> plugInBundle,
                                                     bool bypassFlag, PanePlugInMgr& manager) {
  _plugInBundle = std::move(plugInBundle);
  // The path and the flag are stored before the layout loads: _descriptions reads the path and
  // initCtrl reads the flag.
  _uiFilePath = manager.getUIFilePath();
  _bypassFlag = bypassFlag;
  if (_plugInBundle) BSLoadLayout(kLayoutName, *this, _plugInBundle.get());
  return true;
}

void PdeAutomaticPaperTraySelection::awakeFromLayout() {
  if (!_window) return;
  // Controls are searched for in the content view.
  _View = _window->contentView();
  // The placeholders name their option keys in their tool tips.
  const std::vector<std::pair<const char*, std::shared_ptr<RVSLUI>*>> slots = {
      {kPaperTypeTabbed, &_rvsl_PaperType_MediaTypeTabbed},
      {kPaperTypeD,
       &_rvsl_PaperType_MediaTypeTabbed_MediaTypeCoatingMaterial_MediaTypePreprinted_MediaTypeDrilled_PaperTypeCustomNumber},
      {kPaperTypeCustomName, &_rvsl_PaperTypeCustomName},
      {kMediaTypeSequence, &_rvsl_MediaTypeSequence},
      {kPaperColor, &_rvsl_PaperColor},
      {kPaperColorCustomName, &_rvsl_PaperColorCustomName},
      {kMediaTypeWeightValue, &_rvsl_MediaTypeWeightValue},
      {kMediaTypeWeight, &_rvsl_MediaTypeWeight},
      {kMediaProperties[0], &_rvsl_MediaTypeCoatingMaterial},
      {kMediaProperties[1], &_rvsl_MediaTypeDrilled},
      {kMediaProperties[2], &_rvsl_MediaTypeGlossFine},
      {kMediaProperties[3], &_rvsl_MediaTypePreprinted},
      {kPaperTypeBypassKey,
       &_rvsl_PaperTypeBypass_MediaTypeTabbedBypass_MediaTypeCoatingMaterialBypass_MediaTypePreprintedBypass_MediaTypeDrilledBypass_PaperTypeCustomNumberBypass},
      {kMediaTypeSequenceBypass, &_rvsl_MediaTypeSequenceBypass},
      {kPaperColorBypass, &_rvsl_PaperColorBypass},
      {kMediaTypeWeightBypass, &_rvsl_MediaTypeWeightBypass},
  };
  std::vector<std::shared_ptr<RVSLUI>> placeholders;
  // Every RVSLUI control becomes a placeholder, whether or not its tool tip names a slot. Views of
  // other types are skipped.
  for (const auto& view : PanePlugInMgr::getRVSLUIControls(*_View)) {
    auto control = std::dynamic_pointer_cast<RVSLUI>(view);
    if (!control) continue;
    // The loop does not stop at a match, so when two controls carry the same tool tip, the later
    // one in the view list takes the slot.
    for (const auto& [key, slot] : slots)
      if (control->toolTip() == key) *slot = control;
    // The tool tip is cleared once it has been matched, so the option key is never shown as hover
    // text.
    control->setToolTip("");
    placeholders.push_back(std::move(control));
  }
  // Binding reads the slots filled above, and the hiding loop below needs _rvsluiList to be
  // complete, so initCtrl must run exactly here.
  initCtrl();
  // Both windows share the layout: what this one does not bind stays out of sight.
  for (const auto& control : placeholders) {
    bool bound = false;
    // A placeholder counts as bound only if it is a value in _rvsluiList. In the bypass window,
    // for example, only the four bypass controls are bound, so every other placeholder is hidden.
    for (const auto& [key, listed] : _rvsluiList) bound = bound || listed == control;
    // The qualified call uses View's own setHidden and skips any override in RVSLUI.
    if (!bound) control->platform::ui::View::setHidden(true);
  }
}

void PdeAutomaticPaperTraySelection::initCtrl() {
  if (_bypassFlag)
    _initCtrlBypass();
  else
    _initCtrlAutomatic();
}

// A UI file path from the manager takes precedence. An unreadable file, or one whose root is not a
// dictionary, gives none; there is no fallback to the bundle's UI dictionary.
std::optional<platform::Dictionary> PdeAutomaticPaperTraySelection::_descriptions() const {
  if (_uiFilePath) {
    auto value = platform::PropertyList::readFile(*_uiFilePath);
    if (value && value->isDictionary()) return value->asDictionary();
    return std::nullopt;
  }
  return DictionaryNamed("UI", _plugInBundle);
}

void PdeAutomaticPaperTraySelection::_bind(const std::shared_ptr<RVSLUI>& control,
                                           const platform::Dictionary& descriptions, const std::string& key) {
  // An empty slot means the layout had no placeholder for that key. Such a slot never enters
  // _rvsluiList.
  if (!control) return;
  std::optional<platform::Dictionary> description;
  // A missing description, or one that is not a dictionary, still binds the control, with nullopt
  // as its dictionary.
  if (const platform::Value* found = platform::dictFind(descriptions, key); found && found->isDictionary())
    description = found->asDictionary();
  control->setControlDictionary(description, _plugInBundle);
  control->updateControl();
  // Entries are keyed by option key, so binding a key again replaces its control.
  _rvsluiList[key] = control;
}

void PdeAutomaticPaperTraySelection::_initCtrlAutomatic() {
  const platform::Dictionary descriptions = _descriptions().value_or(platform::Dictionary{});
  // Only one paper type control is bound: the tabbed one when the descriptions have its key, and
  // the D one otherwise. The weight below follows the same pattern.
  if (has(descriptions, kPaperTypeTabbed))
    _bind(_rvsl_PaperType_MediaTypeTabbed, descriptions, kPaperTypeTabbed);
  else
    _bind(
        _rvsl_PaperType_MediaTypeTabbed_MediaTypeCoatingMaterial_MediaTypePreprinted_MediaTypeDrilled_PaperTypeCustomNumber,
        descriptions, kPaperTypeD);
  if (has(descriptions, kPaperTypeCustomName))
    _bind(_rvsl_PaperTypeCustomName, descriptions, kPaperTypeCustomName);
  _bind(_rvsl_MediaTypeSequence, descriptions, kMediaTypeSequence);
  _bind(_rvsl_PaperColor, descriptions, kPaperColor);
  if (has(descriptions, kPaperColorCustomName))
    _bind(_rvsl_PaperColorCustomName, descriptions, kPaperColorCustomName);
  if (has(descriptions, kMediaTypeWeightValue))
    _bind(_rvsl_MediaTypeWeightValue, descriptions, kMediaTypeWeightValue);
  else
    _bind(_rvsl_MediaTypeWeight, descriptions, kMediaTypeWeight);
  const std::array<std::shared_ptr<RVSLUI>*, 4> properties = {
      &_rvsl_MediaTypeCoatingMaterial, &_rvsl_MediaTypeDrilled, &_rvsl_MediaTypeGlossFine,
      &_rvsl_MediaTypePreprinted};
  // With no media property described, the right half of the window would be empty, so the window
  // is narrowed.
  bool anyProperty = false;
  for (std::size_t i = 0; i < kMediaProperties.size(); ++i) {
    if (!has(descriptions, kMediaProperties[i])) continue;
    anyProperty = true;
    _bind(*properties[i], descriptions, kMediaProperties[i]);
  }
  if (_window) _window->setTitle(_localized("AutomaticWindowTitle"));
  if (_close) _close->setTitle(_localized("close"));
  if (!anyProperty) _resizeWindow();
}

void PdeAutomaticPaperTraySelection::_initCtrlBypass() {
  const platform::Dictionary descriptions = _descriptions().value_or(platform::Dictionary{});
  _bind(
      _rvsl_PaperTypeBypass_MediaTypeTabbedBypass_MediaTypeCoatingMaterialBypass_MediaTypePreprintedBypass_MediaTypeDrilledBypass_PaperTypeCustomNumberBypass,
      descriptions, kPaperTypeBypassKey);
  _bind(_rvsl_MediaTypeSequenceBypass, descriptions, kMediaTypeSequenceBypass);
  _bind(_rvsl_PaperColorBypass, descriptions, kPaperColorBypass);
  _bind(_rvsl_MediaTypeWeightBypass, descriptions, kMediaTypeWeightBypass);
  if (_window) _window->setTitle(_localized("BypassWindowTitle"));
  // The layout's button text is a key of the string table, in this window too.
  if (_close) _close->setTitle(_localized("close"));
  // The bypass window has no media properties, so it is always narrowed.
  _resizeWindow();
}

void PdeAutomaticPaperTraySelection::_resizeWindow() {
  // The basic controls take the left half; the media properties the right.
  if (_separator) {
    platform::ui::Rect frame = _separator->frame();
    // For example, a separator 600 wide becomes 316, and a window 600 wide becomes 332.
    frame.size.width = frame.size.width / 2 + 16;
    _separator->setFrame(frame);
  }
  if (_window) {
    platform::ui::Rect frame = _window->frame();
    frame.size.width = frame.size.width / 2 + 32;
    _window->setFrame(frame, true);
  }
}

std::string PdeAutomaticPaperTraySelection::_localized(std::string_view key) const {
  // Without a bundle, the key itself is used as the text.
  return _plugInBundle ? _plugInBundle->localizedString(key) : std::string(key);
}

std::shared_ptr<RVSLUI> PdeAutomaticPaperTraySelection::control(std::string_view key) const {
  // Returns null for a key that was never bound; every caller checks for that.
  auto it = _rvsluiList.find(std::string(key));
  return it == _rvsluiList.end() ? nullptr : it->second;
}

std::shared_ptr<RVSLUI> PdeAutomaticPaperTraySelection::_paperTypeControl() const {
  // The lookup order matches the binding order of initCtrl: the bypass key in the bypass window,
  // and otherwise the tabbed control before the D one.
  if (_bypassFlag) return control(kPaperTypeBypassKey);
  if (auto tabbed = control(kPaperTypeTabbed)) return tabbed;
  return control(kPaperTypeD);
}

void PdeAutomaticPaperTraySelection::setPaperTypeCustomList(const platform::Value& list) {
  // The automatic window looks only at the D control. When the tabbed one was bound instead, D is
  // absent and the list is ignored.
  auto paperType = _bypassFlag ? control(kPaperTypeBypassKey) : control(kPaperTypeD);
  if (!paperType) return;
  std::vector<RVSLPopupItem> items;
  // Entries that are not arrays of at least two values are dropped. Each remaining entry gives its
  // first two elements as text; for example, ["A", "Plain", x] gives the pair A and Plain.
  if (list.isArray())
    for (const platform::Value& entry : list.asArray())
      if (entry.isArray() && entry.asArray().size() >= 2)
        items.push_back({entry.asArray()[0].toText(), entry.asArray()[1].toText()});
  // The held value may be a custom paper that only the new items carry.
  std::optional<std::string> kept = paperType->getValue();
  // getValue is tried first, and the displayed string is the fallback. If neither yields a value,
  // nullopt is passed on.
  if (!kept) kept = paperType->getStringValue();
  paperType->addPopupButtonArray(items);
  paperType->setStringValue(kept);
}

platform::Dictionary PdeAutomaticPaperTraySelection::getTextFieldStringDictionary() {
  platform::Dictionary texts;
  // With always set, a key is written as an empty string even when no control is bound; otherwise
  // the key is left out. A bound control with no text also gives an empty string.
  auto take = [&](const char* key, bool always) {
    auto listed = control(key);
    if (!listed && !always) return;
    std::optional<std::string> text = listed ? listed->getStringValue() : std::nullopt;
    texts[key] = platform::Value(text.value_or(""));
  };
  if (_bypassFlag) {
    // The sequence key is always present in the result, so both gather methods always overwrite
    // the sequence.
    take(kMediaTypeSequenceBypass, true);
  } else {
    take(kPaperTypeCustomName, false);
    take(kMediaTypeSequence, true);
    take(kPaperColorCustomName, false);
    take(kMediaTypeWeightValue, false);
  }
  return texts;
}

long PdeAutomaticPaperTraySelection::modalWindow(platform::ui::ActionTarget* parent, std::string selector) {
  // These are kept for clickButtonClose, which calls the selector on the parent when the window
  // closes.
  _parentPnaeController = parent;
  _parentDidEndSelector = std::move(selector);
  if (!_window) return platform::ui::kModalResponseAbort;
  // Controls that depend on the paper type follow its current value.
  if (auto paperType = _paperTypeControl()) paperType->popupButtonAction(paperType->popupButton.get());
  if (auto customColor = control(kPaperColorCustomName)) {
    auto color = control(kPaperColor);
    std::optional<std::string> value = color ? color->getStringValue() : std::nullopt;
    // The custom colour field is editable only while the colour control holds StockCustom. A
    // missing colour control or value disables the field.
    customColor->setEnabled(value && *value == kStockCustom);
  }
  // _running lets clickButtonClose stop the modal session only while this call is inside it.
  _running = true;
  long code = platform::ui::Application::shared().runModalForWindow(*_window);
  _running = false;
  return code;
}

void PdeAutomaticPaperTraySelection::clickButtonClose(platform::ui::View* sender) {
  if (!_window) return;
  // Giving up the focus commits the field being edited.
  if (!_window->makeFirstResponder(nullptr)) _window->endEditingFor(nullptr);
  _window->orderOut();
  // The order is: hide the window, notify the parent, close the window, then stop the modal loop.
  if (_parentPnaeController && !_parentDidEndSelector.empty())
    if (auto didEnd = _parentPnaeController->actionForSelector(_parentDidEndSelector)) didEnd(sender);
  _window->close();
  auto& application = platform::ui::Application::shared();
  // The modal loop is stopped only when this window is the one running modally, so any other
  // session is left alone.
  if (_running && application.modalWindow() == _window.get()) application.stopModal();
}

// ---------------------------------------------------------------------------
// The panel's side

bool PdeAutomaticPaperTraySelection::_autoTraySettingToBypassExist(const platform::Dictionary& dictionary) {
  // The value is never inspected; the key's presence is enough.
  return has(dictionary, "AutoTraySettingToBypass");
}

void PdeAutomaticPaperTraySelection::_restoreValuesToAutomaticPane(PanePlugInMgr& manager,
                                                                   const platform::Dictionary& d) {
  // The tabbed key wins whenever it is present, even with a none value. The custom number wins
  // over the name only when it has text.
  restoreKey(manager, d, has(d, kPaperTypeTabbed) ? kPaperTypeTabbed : kPaperTypeD);
  restoreKey(manager, d,
             hasNonEmpty(d, kPaperTypeCustomNumber) ? kPaperTypeCustomNumber : kPaperTypeCustomName);
  restoreKey(manager, d, kMediaTypeSequence);
  restoreKey(manager, d, kPaperColor);
  // The custom colour name is restored only when present, and the media properties only when
  // non-empty. Keys that are absent therefore leave their controls as they are.
  if (has(d, kPaperColorCustomName)) restoreKey(manager, d, kPaperColorCustomName);
  restoreKey(manager, d, hasNonEmpty(d, kMediaTypeWeightValue) ? kMediaTypeWeightValue : kMediaTypeWeight);
  for (const char* key : kMediaProperties)
    if (hasNonEmpty(d, key)) restoreKey(manager, d, key);
}

void PdeAutomaticPaperTraySelection::_gatherValuesFromAutomaticPane(PanePlugInMgr& manager,
                                                                    PdeAutomaticPaperTraySelection& window,
                                                                    platform::Dictionary& d) {
  // The tabbed value is taken from the engine, not from the dictionary; when the engine has none,
  // D is gathered.
  if (auto tabbed = manager.getStringValueFromKey(kPaperTypeTabbed))
    d[kPaperTypeTabbed] = platform::Value(*tabbed);
  else
    gatherKey(manager, d, kPaperTypeD);
  // Text values come from the window's own controls. A key that the texts leave out keeps its
  // value in the dictionary.
  const platform::Dictionary texts = window.getTextFieldStringDictionary();
  if (const std::string* name = platform::dictString(texts, kPaperTypeCustomName)) {
    // A name the user cleared must not come back from the dictionary.
    if (name->empty())
      d.erase(kPaperTypeCustomName);
    else
      d[kPaperTypeCustomName] = platform::Value(*name);
  }
  if (const platform::Value* sequence = platform::dictFind(texts, kMediaTypeSequence))
    d[kMediaTypeSequence] = *sequence;
  gatherKey(manager, d, kPaperColor);
  if (const platform::Value* colorName = platform::dictFind(texts, kPaperColorCustomName))
    d[kPaperColorCustomName] = *colorName;
}

void PdeAutomaticPaperTraySelection::_restoreValuesToBypassPane(PanePlugInMgr& manager,
                                                                const platform::Dictionary& d) {
  // All four bypass keys go through restoreKey, whether or not the dictionary has them.
  for (const char* key :
       {kPaperTypeBypassKey, kMediaTypeSequenceBypass, kPaperColorBypass, kMediaTypeWeightBypass})
    restoreKey(manager, d, key);
}

void PdeAutomaticPaperTraySelection::_gatherValuesFromBypassPane(PanePlugInMgr& manager,
                                                                 PdeAutomaticPaperTraySelection& window,
                                                                 platform::Dictionary& d) {
  // The sequence is taken from the texts below, which always contain it.
  for (const char* key : {kPaperTypeBypassKey, kPaperColorBypass, kMediaTypeWeightBypass})
    gatherKey(manager, d, key);
  const platform::Dictionary texts = window.getTextFieldStringDictionary();
  if (const platform::Value* sequence = platform::dictFind(texts, kMediaTypeSequenceBypass))
    d[kMediaTypeSequenceBypass] = *sequence;
}

std::shared_ptr<PdeAutomaticPaperTraySelection> PdeAutomaticPaperTraySelection::makeRegistered(
    std::shared_ptr<platform::Bundle> plugInBundle, bool bypassFlag, PanePlugInMgr& manager) {
  // Controls are registered after initialisation, so only those in the window's list at that point
  // reach the manager.
  auto window = std::make_shared<PdeAutomaticPaperTraySelection>();
  window->initializePanel(std::move(plugInBundle), bypassFlag, manager);
  for (const auto& [key, control] : window->getListRVSLUI()) manager.setRvslUiToRvslMgr(control);
  return window;
}

void PdeAutomaticPaperTraySelection::clickedSelectPaperTraySelectionButton(
    platform::ui::View* sender, PdeAutomaticPaperTraySelection* automatic,
    PdeAutomaticPaperTraySelection* bypass, platform::ui::ActionTarget* panel) {
  // A sender with a non-zero tag opens the bypass window. A null sender or a tag of 0 opens the
  // automatic window, and a null window is ignored.
  PdeAutomaticPaperTraySelection* window = sender && sender->tag() != 0 ? bypass : automatic;
  // The modal result is discarded. The panel learns of the close through
  // kTrayWindowDidEndSelector.
  if (window) window->modalWindow(panel, kTrayWindowDidEndSelector);
}

void PdeAutomaticPaperTraySelection::setPrePostDeviceList(PanePlugInMgr& manager,
                                                          PdeAutomaticPaperTraySelection* automatic,
                                                          PdeAutomaticPaperTraySelection* bypass) {
  auto list = manager.getPrePostDeviceList();
  // A missing, non-array or empty list changes neither window, so both keep their current custom
  // items.
  if (!list || !list->isArray() || list->asArray().empty()) return;
  if (automatic) automatic->setPaperTypeCustomList(*list);
  if (bypass) bypass->setPaperTypeCustomList(*list);
}

}  // namespace ComTavRinKZ2M4_Plugin
