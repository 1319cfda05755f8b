/*
 * Binds toolkit controls to PPD keywords and moves option keywords in and out of them.
 * _buildControl fills a pop-up, slider, button, text field or matrix from the PPD's keyword and
 * alias lists and stores what each choice stands for in represented objects. _getValueFromControl
 * and _setValueToControl read those represented objects back, so a control only carries keywords
 * after it has been built. The remaining helpers make menu items, look up aliases, localized
 * strings and images, show, hide or enable groups of controls, and defer a control's action to a
 * later pass of the run loop.
 */
#include <string>

#include "options/PasswordScrambler.h"
#include "panes/PanePlugInMgr.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/LayoutResources.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SecureTextField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "util/BundleFunctions.h"
#include "util/ControlFunctions.h"
#include "util/MaxBytesFormatterWithEscape.h"
#include "util/MaxLengthFormatterWithEscape.h"

// The pane manager's services on toolkit controls: binding them to PPD
// keywords, reading and writing their values, menu items, aliases, images
// and deferred actions.
namespace ComTavRinKZ2M4_Plugin {

namespace {

using platform::Dictionary;
using platform::Value;

// Copies the strings into one array value, in order; _buildControl stores such arrays as the
// "optionKeywords" and "optionAliases" of slider and check-box dictionaries.
Value stringArray(const std::vector<std::string>& strings) {
  platform::Array array;
  array.reserve(strings.size());
  for (const auto& s : strings) array.emplace_back(s);
  return Value(std::move(array));
}

// The "optionKeywords" array of a represented object (a control hands out a
// copy: keep it while the array is used); none when the object is no
// dictionary or holds no such array.
const platform::Array* optionKeywordsOf(const Value& representedObject) {
  const Value* keywords = representedObject.find("optionKeywords");
  return keywords ? keywords->arrayIf() : nullptr;
}

// Index of the first entry equal to the value; -1 when there is none.
int indexOf(const platform::Array& array, const Value& value) {
  for (std::size_t i = 0; i < array.size(); ++i)
    if (array[i] == value) return static_cast<int>(i);
  return -1;
}

// True when the field's formatter is either escaping formatter kind; _setValueToControl then hands
// the string over as the object value rather than as the shown text.
bool hasEscapingFormatter(const platform::ui::TextField& field) {
  const auto& formatter = field.formatter();
  return dynamic_cast<const MaxBytesFormatterWithEscape*>(formatter.get()) ||
         dynamic_cast<const MaxLengthFormatterWithEscape*>(formatter.get());
}

// Pop-up items carry {"optionKeyword", "mainKeyword"}; the check box and
// slider dictionaries add the whole choice list.
Value menuItemObject(const std::string& mainKeyword, const std::string& optionKeyword) {
  // _setValueToControl selects a pop-up item by matching this "optionKeyword" entry, and
  // _getValueFromControl returns it for the selected item.
  return Value(Dictionary{{"optionKeyword", Value(optionKeyword)}, {"mainKeyword", Value(mainKeyword)}});
}

}  // namespace

// Tries the control kinds in this order: pop-up, slider, button, text field, matrix. A control
// that is of several kinds takes the first matching branch. A null control or an empty key does
// nothing, and any exception is logged rather than passed on.
void PanePlugInMgr::_buildControl(platform::ui::View* control, const std::string& key,
                                  const std::optional<std::string>& title) {
  if (!control || key.empty()) return;
  try {
    PpdFileExt* ppd = ppdInformation();
    // Both lists are none when there is no PPD; every branch except the button needs both lists,
    // and walks them in step only as far as the shorter one.
    const auto keywords = ppd ? ppd->optionKeywords(key) : std::nullopt;
    const auto aliases = ppd ? ppd->optionAliases(key) : std::nullopt;
    const bool bothLists = keywords && aliases;

    if (auto* popUp = dynamic_cast<platform::ui::PopUpButton*>(control)) {
      // The panes enable and disable the choices themselves.
      popUp->setAutoenablesItems(false);
      // The pop-up is emptied before the lists are checked, so a keyword that has no lists leaves
      // it with no items.
      popUp->removeAllItems();
      if (!bothLists) return;
      // With 3 keywords and 2 aliases, only 2 items are made.
      for (std::size_t i = 0; i < keywords->size() && i < aliases->size(); ++i) {
        auto item = std::make_shared<platform::ui::MenuItem>();
        setMenuItem(item.get(), key, (*aliases)[i], (*keywords)[i]);
        popUp->addItem(std::move(item));
      }
    } else if (auto* slider = dynamic_cast<platform::ui::Slider*>(control)) {
      if (!bothLists) return;
      // Without a title the slider keeps whatever represented object it already had, while the
      // range below is still set from the keyword count.
      if (title)
        slider->setRepresentedObject(Value(Dictionary{{"title", Value(*title)},
                                                      {"mainKeyword", Value(key)},
                                                      {"optionKeywords", stringArray(*keywords)},
                                                      {"optionAliases", stringArray(*aliases)}}));
      // With 4 choices the slider runs 0..3 with 4 tick marks and stops only on them;
      // _getValueFromControl turns a position into a keyword index.
      const int count = static_cast<int>(keywords->size());
      slider->setMinValue(0);
      slider->setMaxValue(count - 1);
      slider->setAltIncrementValue(1);
      slider->setNumberOfTickMarks(count);
      slider->setAllowsTickMarkValuesOnly(true);
    } else if (auto* button = dynamic_cast<platform::ui::Button*>(control)) {
      // Every button that is not a pop-up binds as a check box.
      if (ppd && ppd->uiType(key) == 1) {
        if (keywords)
          button->setRepresentedObject(
              Value(Dictionary{{"mainKeyword", Value(key)}, {"optionKeywords", stringArray(*keywords)}}));
      } else {
        button->setRepresentedObject(Value(Dictionary{{"mainKeyword", Value(key)}}));
      }
    } else if (auto* field = dynamic_cast<platform::ui::TextField*>(control)) {
      // A text field is bound only when a title is given; otherwise it is left as it is.
      if (title)
        field->setRepresentedObject(Value(Dictionary{{"title", Value(*title)}, {"mainKeyword", Value(key)}}));
    } else if (auto* matrix = dynamic_cast<platform::ui::Matrix*>(control)) {
      if (!bothLists) return;
      const auto& cells = matrix->cells();
      // Each cell takes an alias as its title and the matching keyword as its represented object;
      // cells beyond the shorter list are left untouched.
      for (std::size_t i = 0; i < cells.size() && i < keywords->size() && i < aliases->size(); ++i) {
        cells[i]->setTitle((*aliases)[i]);
        cells[i]->setRepresentedObject(Value((*keywords)[i]));
      }
    }
  } catch (...) {
    platform::systemLog(
        platform::format("### ## exception caught in [_buildControl: %@ forKey: %@: title:%@]",
                         control->className(), key, title ? Value(*title) : Value()));
  }
}

// The item is added to the menu even when setMenuItem leaves it as it is because an argument is
// missing.
void PanePlugInMgr::addMenuItem(platform::ui::Menu* menu, const std::optional<std::string>& mainKeyword,
                                const std::optional<std::string>& optionAlias,
                                const std::optional<std::string>& optionKeyword) {
  if (!menu) return;
  auto item = std::make_shared<platform::ui::MenuItem>();
  setMenuItem(item.get(), mainKeyword, optionAlias, optionKeyword);
  menu->addItem(std::move(item));
}

void PanePlugInMgr::setMenuItem(platform::ui::MenuItem* item, const std::optional<std::string>& mainKeyword,
                                const std::optional<std::string>& optionAlias,
                                const std::optional<std::string>& optionKeyword) {
  // All three strings are needed; if any is missing the item keeps its title and represented
  // object.
  if (!item || !mainKeyword || !optionAlias || !optionKeyword) return;
  item->setTitle(*optionAlias);
  item->setRepresentedObject(menuItemObject(*mainKeyword, *optionKeyword));
}

platform::Value PanePlugInMgr::representedObjectOfMenuItem(const platform::ui::MenuItem* item,
                                                           std::string_view key) {
  // A null item, or a represented object that is no dictionary, gives none.
  if (!item || !item->representedObject().isDictionary()) return {};
  const Value* value = item->representedObject().find(key);
  return value ? *value : Value();
}

platform::Value PanePlugInMgr::representedObject(const platform::ui::View* control, std::string_view key) {
  return representedObjectForKey(dynamic_cast<const platform::ui::Control*>(control), key);
}

platform::Value PanePlugInMgr::_getValueFromControl(platform::ui::View* control) {
  // Returns the option keyword a control currently stands for, or a bool or text for unbound
  // buttons and fields. The kinds are tried in order, and the secure field comes before the plain
  // text field.
  if (auto* popUp = dynamic_cast<platform::ui::PopUpButton*>(control)) {
    const platform::ui::MenuItem* item = popUp->selectedItem();
    return item ? representedObjectOfMenuItem(item, "optionKeyword") : Value();
  }
  if (auto* slider = dynamic_cast<platform::ui::Slider*>(control)) {
    const Value object = slider->representedObject();
    const platform::Array* keywords = optionKeywordsOf(object);
    if (!keywords) return {};
    // The slider runs from the last choice at its left to the first at its right.
    const long index = static_cast<long>(keywords->size()) - slider->intValue() - 1;
    if (index < 0 || index >= static_cast<long>(keywords->size())) return {};
    return (*keywords)[static_cast<std::size_t>(index)];
  }
  if (auto* button = dynamic_cast<platform::ui::Button*>(control)) {
    const bool on = button->state() == platform::ui::kOnState;
    const Value object = button->representedObject();
    if (const platform::Array* keywords = optionKeywordsOf(object)) {
      // The off state maps to the first choice and the on state to the second; a list with fewer
      // than two entries gives none.
      if (keywords->size() < 2) return {};
      return (*keywords)[on ? 1 : 0];
    }
    // A button built without a choice list reports its state as a bool.
    return Value(on);
  }
  if (auto* secure = dynamic_cast<platform::ui::SecureTextField*>(control)) {
    // Passwords never leave the field in clear text.
    auto scrambled = encryptString(kPasswordScrambleKey, secure->stringValue());
    return scrambled ? Value(*scrambled) : Value();
  }
  if (auto* field = dynamic_cast<platform::ui::TextField*>(control)) {
    // A string object value is preferred; otherwise the shown text is returned.
    Value object = field->objectValue();
    if (object.isString()) return object;
    return Value(field->stringValue());
  }
  if (auto* matrix = dynamic_cast<platform::ui::Matrix*>(control)) {
    const platform::ui::Cell* cell = matrix->selectedCell();
    return cell ? cell->representedObject() : Value();
  }
  return {};
}

void PanePlugInMgr::_setValueToControl(platform::ui::View* control, const platform::Value& value) {
  // A none value leaves the control unchanged.
  if (!control || value.isNone()) return;
  if (auto* popUp = dynamic_cast<platform::ui::PopUpButton*>(control)) {
    // A non-string value is matched by its bool text, so a bool can select a pop-up item whose
    // keyword is that text.
    const Value wanted = value.isString() ? value : Value(platform::boolText(value.boolValue()));
    // When no item's keyword matches, the current selection stays as it is.
    for (int i = 0; i < popUp->numberOfItems(); ++i) {
      const Value* keyword = popUp->itemAtIndex(i)->representedObject().find("optionKeyword");
      if (keyword && *keyword == wanted) {
        popUp->selectItemAtIndex(i);
        return;
      }
    }
    return;
  }
  if (auto* slider = dynamic_cast<platform::ui::Slider*>(control)) {
    const Value object = slider->representedObject();
    const platform::Array* keywords = optionKeywordsOf(object);
    if (!keywords) return;
    const int index = indexOf(*keywords, value);
    // The inverse of the read: with 4 keywords, a value at index 1 puts the slider at 2. A value
    // not in the list leaves the slider where it is.
    if (index >= 0) slider->setIntValue(static_cast<long>(keywords->size()) - index - 1);
    return;
  }
  if (auto* button = dynamic_cast<platform::ui::Button*>(control)) {
    bool on = false;
    const Value object = button->representedObject();
    if (const platform::Array* keywords = optionKeywordsOf(object)) {
      // The first choice is the off one; a value the list lacks turns it off.
      on = keywords->size() > 1 && indexOf(*keywords, value) > 0;
    } else if (const std::string* text = value.stringIf()) {
      // Only the exact text "True" turns the button on; any other string turns it off.
      on = *text == "True";
    } else {
      on = value.boolValue();
    }
    button->setState(on ? platform::ui::kOnState : platform::ui::kOffState);
    return;
  }
  if (auto* secure = dynamic_cast<platform::ui::SecureTextField*>(control)) {
    // If the value cannot be unscrambled, the field is emptied.
    auto clear = decryptString(kPasswordScrambleKey, value.toText());
    secure->setStringValue(clear.value_or(std::string()));
    return;
  }
  if (auto* field = dynamic_cast<platform::ui::TextField*>(control)) {
    if (value.isString()) {
      // An escaping formatter takes the escaped form and shows it unescaped.
      if (hasEscapingFormatter(*field))
        field->setObjectValue(value);
      else
        field->setStringValue(value.asString());
    } else if (value.isNumber()) {
      // Numbers are shown as text; values of other kinds leave the field unchanged.
      field->setStringValue(value.toText());
    }
    return;
  }
  if (auto* matrix = dynamic_cast<platform::ui::Matrix*>(control)) {
    for (const auto& cell : matrix->cells())
      if (cell->representedObject() == value) {
        matrix->selectCell(cell.get());
        return;
      }
  }
}

void PanePlugInMgr::delayedAction(platform::ui::Control* control) {
  // Does nothing without both a target and an action name.
  if (!control || !control->target() || control->action().empty()) return;
  platform::ui::ActionTarget* target = control->target();
  const std::string selector = control->action();
  // A control that is owned elsewhere may be gone by the time the loop
  // turns; one that is not shared-owned has to outlive the pass itself.
  std::weak_ptr<platform::ui::View> weak = control->weak_from_this();
  // True only when some shared pointer owns the control at the moment of the call.
  const bool shared = !weak.expired();
  // The modal-panel mode: the action waits until a sheet or modal panel has
  // taken over, instead of running inside the event that asked for it.
  platform::RunLoop::current().perform(
      [target, selector, weak, shared, control] {
        std::shared_ptr<platform::ui::View> keep = weak.lock();
        // Skips the action when the control was shared-owned and has since been released.
        if (shared && !keep) return;
        // The handler is looked up when the loop runs; if the target has none for the selector,
        // nothing happens.
        if (auto handler = target->actionForSelector(selector)) handler(control);
      },
      {platform::RunLoop::kModalPanelMode});
}

// Gives the default keyword from _defaultOptionKeyword; the sender plays no part in the result.
platform::Value PanePlugInMgr::selectedOptionKeyword(const std::string& key) {
  return _selectedOptionKeyword(key, nullptr);
}
platform::Value PanePlugInMgr::_selectedOptionKeyword(const std::string& key, const void*) {
  return _defaultOptionKeyword(key);
}
std::optional<std::string> PanePlugInMgr::_selectedOptionAliaskeyword(const std::string& key,
                                                                      const void* sender) {
  return _stringFromObject(_selectedOptionKeyword(key, sender));
}
std::optional<std::string> PanePlugInMgr::_stringFromObject(const platform::Value& value) {
  // None stays none, a string is returned as is, and any other value becomes its bool text.
  if (value.isNone()) return std::nullopt;
  if (const std::string* s = value.stringIf()) return *s;
  return std::string(platform::boolText(value.boolValue()));
}

void PanePlugInMgr::getAlias(std::optional<std::string>* mainAlias, std::optional<std::string>* optionAlias,
                             const std::optional<std::string>& mainKeyword,
                             const std::optional<std::string>& optionKeyword) {
  // Both outputs are reset first, so a missing main keyword leaves them none.
  if (mainAlias) mainAlias->reset();
  if (optionAlias) optionAlias->reset();
  if (!mainKeyword) return;
  PpdFileExt* ppd = ppdInformation();
  // The main alias comes only from the PPD here; _mainAlias adds a fallback.
  if (mainAlias && ppd) *mainAlias = ppd->mainAlias(*mainKeyword);
  if (optionAlias && optionKeyword) *optionAlias = _optionAlias(*mainKeyword, *optionKeyword);
}

std::optional<std::string> PanePlugInMgr::_mainAlias(const std::string& mainKeyword) {
  PpdFileExt* ppd = ppdInformation();
  // When there is no PPD alias, the result of BSLocalizedString for the keyword is used.
  if (auto alias = ppd ? ppd->mainAlias(mainKeyword) : std::nullopt) return alias;
  return BSLocalizedString(mainKeyword);
}

std::optional<std::string> PanePlugInMgr::_localizedStringInPlugin(const std::string& key,
                                                                   const platform::Bundle* bundle) {
  if (!bundle) return std::nullopt;
  // Looks the key up with an empty default value and an empty table name.
  return bundle->localizedString(key, "", "");
}

std::shared_ptr<platform::ui::Image> PanePlugInMgr::imageWithName(const std::string& name,
                                                                  const platform::Bundle* bundle) {
  if (!bundle || name.empty()) return nullptr;
  // A name with its extension is taken as it is; a bare one may be any of
  // the kinds of image the toolkit reads.
  if (auto image = platform::ui::imageNamed(name, *bundle, "")) return image;
  for (const char* type : {"png", "tiff", "tif", "jpg", "gif", "icns"})
    if (auto image = platform::ui::imageNamed(name, *bundle, type)) return image;
  return nullptr;
}

void PanePlugInMgr::setHidden(bool hidden, const std::vector<std::shared_ptr<platform::ui::View>>& conrtols) {
  // Null entries in the list are skipped.
  for (const auto& control : conrtols)
    if (control) control->setHidden(hidden);
}

void PanePlugInMgr::setEnabled(bool enabled,
                               const std::vector<std::shared_ptr<platform::ui::View>>& dependentConrtols) {
  setEnabledConrtols(enabled, dependentConrtols);
}

}  // namespace ComTavRinKZ2M4_Plugin
