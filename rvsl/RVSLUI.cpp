/*
 * A view that shows one print option as a single control, built from a description dictionary. The
 * control is a check box, pop-up, radio list, slider, text or number entry, date pickers or a
 * button. The description sets the kind, the main keyword and the choices. `value` holds the
 * option's value as text: getStringValue reads it from whichever part matches the kind, and
 * setStringValue pushes it back into those parts. Each part's action updates `value` and posts a
 * notification named by the main keyword. Enabling is kept through lists of source names. One
 * print-option dictionary is shared by all instances through a class-wide slot.
 */
#include "rvsl/RVSLUI.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/LayoutResources.h"
#include "rvsl/RVSLValuePattern.h"
#include "util/RVSLSecureTextField.h"
#include "util/RVSLTextField.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;
using platform::Value;
using platform::ui::Control;
using platform::ui::TextField;
using platform::ui::View;
using Kind = RVSLControlDescription::Kind;

namespace {

// Runs once during static initialisation, so that a view of the class name "RVSLUI" can be made
// through the shared registry.
[[maybe_unused]] const bool registered = [] {
  platform::ui::ClassRegistry::shared().registerView<RVSLUI>("RVSLUI");
  return true;
}();

// A function-local static, created on first use and shared by every RVSLUI.
// setUpdateWithPrintOption writes it, and updateWithPrintOption and printOptionForUpdate read it.
std::optional<Dictionary>& classPrintOption() {
  static std::optional<Dictionary> printOption;
  return printOption;
}

// Characters from the first "." to the end; none without a ".".
std::optional<std::size_t> fractionLength(const std::string& text) {
  // The count includes the point itself: "12.50" has its point at 2 and size 5, giving 3; "2.0"
  // gives 2; "2" gives none.
  const auto point = text.find('.');
  if (point == std::string::npos) return std::nullopt;
  return text.size() - point;
}

// Both radio layouts are handled the same way wherever a radio list is read or set.
bool isRadioKind(Kind kind) { return kind == Kind::RadioButton || kind == Kind::HRadioButton; }

// Runs f with the entry field as the entry type it is (plain or masked).
template <class F>
void withEntry(TextField* field, F&& f) {
  // A field of neither entry type is left alone and f does not run.
  if (auto* plain = dynamic_cast<RVSLTextField*>(field))
    f(*plain);
  else if (auto* secure = dynamic_cast<RVSLSecureTextField*>(field))
    f(*secure);
}

}  // namespace

// Both constructors bind the action selectors, so a part made later can target this view by
// selector name.
RVSLUI::RVSLUI() { registerActions(); }

RVSLUI::RVSLUI(platform::ui::Rect frame) : View(frame) { registerActions(); }

RVSLUI::~RVSLUI() {
  // Drops a queued reselect of the radio list, so it does not outlive the control.
  if (pendingSelectMatrix) platform::RunLoop::current().cancelPerform(pendingSelectMatrix);
  // Parts held elsewhere must not call back into a control that is gone.
  forgetParts();
}

// The handlers ignore the sender, except datePickerAction, which uses it to find the picker that
// changed.
void RVSLUI::registerActions() {
  addAction("checkboxAction:", [this](View* s) { checkboxAction(s); });
  addAction("popupButtonAction:", [this](View* s) { popupButtonAction(s); });
  addAction("radioButtonAction:", [this](View* s) { radioButtonAction(s); });
  addAction("sliderAction:", [this](View* s) { sliderAction(s); });
  addAction("stepperAction:", [this](View* s) { stepperAction(s); });
  addAction("textAction:", [this](View* s) { textAction(s); });
  addAction("datePickerAction:", [this](View* s) { datePickerAction(s); });
  addAction("buttonAction:", [this](View* s) { buttonAction(s); });
  addAction("disclosureTriangleAction:", [this](View* s) { disclosureTriangleAction(s); });
}

// ---- Description ----

void RVSLUI::setControlDictionary(const std::optional<Dictionary>& description,
                                  std::shared_ptr<platform::Bundle> pluginBundle) {
  // The bundle is kept for localized titles and images. It is stored before the description is
  // read so both are in place for later builds.
  bundle = std::move(pluginBundle);
  setControlDictionary(description);
}

void RVSLUI::setControlDictionary(const std::optional<Dictionary>& description) {
  // A missing description becomes an empty one. The main keyword and choices are copied out:
  // theArray is the index space for choiceValueAt and the check-box and radio rows.
  control_dictionary = RVSLControlDescription(description.value_or(Dictionary{}));
  rvslkeyword = control_dictionary.mainKeyword();
  theArray = control_dictionary.choices();
}

const Dictionary* RVSLUI::getConflictDictionary() const { return control_dictionary.getConflictDictionary(); }
const Dictionary* RVSLUI::getUnrestorableConflictDictionary() const {
  return control_dictionary.getUnrestorableConflictDictionary();
}
const Dictionary* RVSLUI::getConditionDictionary() const {
  return control_dictionary.getConditionDictionary();
}
const Dictionary* RVSLUI::getLogicalSumConditionDictionary() const {
  return control_dictionary.getLogicalSumConditionDictionary();
}
const Dictionary* RVSLUI::getCooperationDictionary() const {
  return control_dictionary.getCooperationDictionary();
}
const Dictionary* RVSLUI::getHideDictionary() const { return control_dictionary.getHideDictionary(); }

std::string RVSLUI::localized(std::string_view key) const {
  return RVSLControlDescription::localizedUIString(bundle.get(), key);
}

// Without a plugin bundle there are no images; callers then leave icons unset.
std::shared_ptr<platform::ui::Image> RVSLUI::bundleImage(const std::string& name) const {
  if (!bundle) return nullptr;
  return platform::ui::imageNamed(name, *bundle, "png");
}

// Out-of-range rows give none. A radio list with no selected row (-1) therefore leaves the stored
// value untouched.
std::optional<std::string> RVSLUI::choiceValueAt(int index) const {
  if (index < 0 || index >= static_cast<int>(theArray.size())) return std::nullopt;
  return theArray[static_cast<std::size_t>(index)].choice;
}

// Only a number-kind control with a plain entry field counts; a masked field yields null, so the
// min/max and format logic skip it.
RVSLTextField* RVSLUI::numberField() const {
  if (control_dictionary.kind() != Kind::TextFieldNumber) return nullptr;
  return dynamic_cast<RVSLTextField*>(text.get());
}

// With no number field, numbers are written as whole numbers.
std::string RVSLUI::numberFormat() const {
  if (auto* field = numberField()) return field->unitFormat();
  return "%.0f";
}

// ---- Notifications ----

void RVSLUI::post(std::string name, bool withValue) {
  // A control with no keyword posts nothing. Buttons are the exception, since their name is never
  // empty.
  if (name.empty()) return;
  // An observer may drop the pane that holds this control.
  std::shared_ptr<View> keep;
  // shared_from_this is only called while a shared owner exists, because calling it otherwise
  // throws. The extra reference keeps the view alive until the observers have returned.
  if (!weak_from_this().expired()) keep = shared_from_this();
  auto& center = platform::NotificationCenter::defaultCenter();
  // The value is attached under kParamaterKey only when asked for and a value is stored; otherwise
  // the bare name is posted with no sender.
  if (withValue && value)
    center.post(std::move(name), this, Dictionary{{kParamaterKey, Value(*value)}});
  else
    center.post(std::move(name));
}

// ---- Values ----

std::optional<std::string> RVSLUI::getStringValue() {
  // Refreshes `value` from the part matching the kind, then returns it. A missing part, a mixed
  // check box or an out-of-range index leaves the previous value in place.
  const Kind kind = control_dictionary.kind();
  if (control_dictionary.isTextEntryType()) {
    if (text) value = text->stringValue();
  } else if (kind == Kind::CheckBox) {
    // Only a definite on/off state is read. Choice 0 is the checked value and choice 1 the
    // unchecked one, after any inversion.
    if (checkbox &&
        (checkbox->state() == platform::ui::kOnState || checkbox->state() == platform::ui::kOffState))
      if (auto choice = choiceValueAt(checkBoxState() ? 0 : 1)) value = choice;
  } else if (kind == Kind::PopupButton) {
    if (popupButton) value = popupValueAt(popupButton->indexOfSelectedItem());
  } else if (isRadioKind(kind)) {
    if (radioButtonMatrix) {
      int onRow = -1;
      // If several rows are on, the last one wins.
      for (int row = 0; row < radioButtonMatrix->numberOfRows(); ++row)
        if (auto* cell = radioButtonMatrix->cellAtRow(row, 0);
            cell && cell->state() == platform::ui::kOnState)
          onRow = row;
      if (auto choice = choiceValueAt(onRow)) value = choice;
    }
  } else if (kind == Kind::Slider) {
    if (slider) {
      // A plain slider stores its number as text. With option keys, the position is rounded to a
      // stop index: 1.6 rounds to 2, giving options_key[2], and a stop beyond the keys keeps the
      // old value.
      if (options_key.empty() && options_text.empty()) {
        value = Value(slider->doubleValue()).toText();
      } else {
        const long stop = std::lround(slider->doubleValue());
        if (stop >= 0 && stop < static_cast<long>(options_key.size()))
          value = options_key[static_cast<std::size_t>(stop)];
      }
    }
  } else if (kind == Kind::DatePicker) {
    // All pickers show the same date, so the first one is read.
    if (!datePickers.empty())
      value = RVSLControlDescription::secondsText(datePickers.front()->dateValue().secondsSince1970);
  }
  return value;
}

void RVSLUI::setStringValue(const std::optional<std::string>& newValue) {
  // None keeps the stored value, and the parts are refreshed from it. The child-control rule below
  // only applies to a real new value.
  if (newValue) value = newValue;
  // Child controls are enabled only while the new value equals the description's enabling choice.
  if (auto enableChoice = control_dictionary.otherControlsEnableChoice(); enableChoice && newValue)
    setEnabledChildControl(*newValue == *enableChoice);

  const Kind kind = control_dictionary.kind();
  if (kind == Kind::TextFieldNumber) {
    if (text && value) {
      // The stored text is shown as it is while it has the field's decimals;
      // otherwise it is rewritten with them ("2" in a one-decimal field is 2.0).
      const auto shown = fractionLength(text->stringValue());
      // A shown "1.5" and a stored "2" give 2 and none, so "2" is rewritten with numberFormat, for
      // example "%.1f" giving "2.0". The stepper then takes the number actually shown.
      const auto stored = fractionLength(*value);
      if (shown == stored)
        text->setStringValue(*value);
      else
        text->setStringValue(platform::format(numberFormat(), RVSLValuePattern::numericReading(*value)));
      if (stepper) stepper->setDoubleValue(text->doubleValue());
    }
  } else if (control_dictionary.isTextEntryType()) {
    if (text && value) text->setStringValue(*value);
  } else if (kind == Kind::CheckBox) {
    if (checkbox && newValue) {
      // A value matching neither choice leaves the box as it is.
      if (auto on = choiceValueAt(0); on && *newValue == *on)
        setCheckBoxState(true);
      else if (auto off = choiceValueAt(1); off && *newValue == *off)
        setCheckBoxState(false);
    }
  } else if (kind == Kind::PopupButton) {
    if (popupButton) {
      bool matched = false;
      // Every matching item is selected in turn, so the last match stays selected. A value no item
      // has is kept in unsportValue, and unsportValue is cleared once a match exists.
      for (int i = 0; i < popupButton->numberOfItems(); ++i)
        if (value && popupValueAt(i) == value) {
          popupButton->selectItemAtIndex(i);
          matched = true;
        }
      unsportValue = matched ? std::nullopt : value;
    }
  } else if (isRadioKind(kind)) {
    if (radioButtonMatrix) {
      bool matched = false;
      // Every row is set on or off, so a stale row cannot stay on next to the new one.
      for (int row = 0; row < radioButtonMatrix->numberOfRows(); ++row) {
        const bool on = value && choiceValueAt(row) == value;
        if (auto* cell = radioButtonMatrix->cellAtRow(row, 0))
          cell->setState(on ? platform::ui::kOnState : platform::ui::kOffState);
        matched = matched || on;
      }
      if (matched) {
        // The list is selected now, then again from the run loop after the current event.
        selectMatrix();
        scheduleSelectMatrix();
      } else {
        radioButtonMatrix->deselectAllCells();
      }
      unsportValue = matched ? std::nullopt : value;
    }
  } else if (kind == Kind::Slider) {
    if (slider && newValue) {
      // A slider without option keys takes the value as a number. With keys, only an exact key
      // moves it, to that key's index; any other value leaves it where it was.
      if (options_key.empty()) slider->setDoubleValue(RVSLValuePattern::numericReading(*newValue));
      const auto stop = std::find(options_key.begin(), options_key.end(), *newValue);
      if (stop != options_key.end()) slider->setDoubleValue(static_cast<double>(stop - options_key.begin()));
    }
  } else if (kind == Kind::DatePicker) {
    if (newValue) {
      // The stored value is read as a number, and every picker gets the same date.
      const platform::Date date{RVSLValuePattern::numericReading(*newValue)};
      for (auto& picker : datePickers) picker->setDateValue(date);
    }
  }
}

void RVSLUI::selectMatrix() {
  if (!radioButtonMatrix) return;
  // Works from `value`, not from the cell states: the last matching row is selected, and none
  // matching deselects the whole list.
  int selected = -1;
  for (int row = 0; row < radioButtonMatrix->numberOfRows(); ++row)
    if (value && choiceValueAt(row) == value) selected = row;
  if (selected >= 0)
    radioButtonMatrix->selectCellAtRow(selected, 0);
  else
    radioButtonMatrix->deselectAllCells();
}

void RVSLUI::scheduleSelectMatrix() {
  // The radio list is selected once more after the event that set it, in a
  // modal panel's loop (where the print dialog runs), as a radio list may
  // redraw its old selection while the event is handled.
  if (weak_from_this().expired()) return;
  auto& loop = platform::RunLoop::current();
  // At most one reselect is queued; a newer request replaces the older one.
  if (pendingSelectMatrix) loop.cancelPerform(pendingSelectMatrix);
  std::weak_ptr<View> weak = weak_from_this();
  // The block captures the raw pointer, but uses it only after the weak reference locks. The
  // pending token is cleared before running, so the destructor never cancels a finished perform.
  pendingSelectMatrix = loop.perform(
      [this, weak] {
        auto self = weak.lock();
        if (!self) return;
        pendingSelectMatrix = 0;
        selectMatrix();
      },
      {platform::RunLoop::kModalPanelMode}, 0);
}

// Reads the parts afresh rather than copying `value`.
void RVSLUI::updateOldValue() { old_value = getStringValue(); }

// A first value is adopted without touching the parts, which already show it. Later values are
// pushed only when they differ, which also re-applies the child-control rule.
void RVSLUI::updateValue(const std::string& newValue) {
  if (!value) value = newValue;
  if (*value != newValue) setStringValue(newValue);
}

void RVSLUI::setDefault() {
  // The keyword is posted even when the description has no default.
  if (auto defaultValue = control_dictionary.getDefault()) setStringValue(defaultValue);
  post(rvslkeyword.value_or(""), false);
}

void RVSLUI::setDoubleValue(double number) {
  if (!text) return;
  // The qualified call uses TextField's own setStringValue rather than any override in the entry
  // type. The number is written in the entry's unit format; a field of another type is left
  // unchanged.
  withEntry(text.get(), [&](auto& field) {
    field.TextField::setStringValue(platform::format(field.unitFormat(), number));
  });
}

bool RVSLUI::updateWithPrintOption() {
  const auto& printOption = classPrintOption();
  // Applies only when the shared dictionary is set and this control has a keyword. Only string,
  // number or boolean entries are taken.
  if (!printOption || !rvslkeyword) return false;
  const Value* option = platform::dictFind(*printOption, *rvslkeyword);
  if (!option || !(option->isString() || option->isNumber() || option->isBool())) return false;
  // The option is shown and then recorded as the old value, so it is not seen as a user change.
  // True reports that it was applied.
  setStringValue(option->toText());
  updateOldValue();
  return true;
}

void RVSLUI::setUpdateWithPrintOption(std::optional<Dictionary> printOption) {
  classPrintOption() = std::move(printOption);
}

const std::optional<Dictionary>& RVSLUI::printOptionForUpdate() { return classPrintOption(); }

void RVSLUI::updateMin(double minimum, double maximum) {
  RVSLTextField* field = numberField();
  if (!field) return;
  // Rounded to the entry's decimals, as the field shows them.
  const std::string writtenMin = platform::format(field->unitFormat(), minimum);
  const std::string writtenMax = platform::format(field->unitFormat(), maximum);
  const double min = RVSLValuePattern::numericReading(writtenMin);
  const double max = RVSLValuePattern::numericReading(writtenMax);
  field->setMax(max);
  field->setMin(min);
  if (stepper) {
    stepper->setMinValue(min);
    stepper->setMaxValue(max);
  }
  // A description containing "%@" is filled with the written minimum and then the maximum.
  if (auto desc = control_dictionary.descText(); desc && descText && desc->find("%@") != std::string::npos)
    descText->setStringValue(platform::format(*desc, writtenMin, writtenMax));
}

std::optional<std::string> RVSLUI::getOptionText(std::string_view optionValue) const {
  const Kind kind = control_dictionary.kind();
  if (kind == Kind::CheckBox) {
    // "True" maps to the first choice and any other text to the second, without applying the
    // check-box inversion.
    const std::size_t index = optionValue == "True" ? 0 : 1;
    return index < theArray.size() ? theArray[index].text : std::nullopt;
  }
  if (kind == Kind::PopupButton || isRadioKind(kind))
    for (const RVSLChoice& c : theArray)
      if (c.choice && *c.choice == optionValue) return c.text;
  return std::nullopt;
}

std::optional<std::string> RVSLUI::getSelectedOptionText() const {
  const std::string type = control_dictionary.controlType();
  const Kind kind = control_dictionary.kind();
  // Decided by the control-type name rather than the kind, so any type whose name starts with
  // "TextField" returns the field's text.
  if (type.starts_with("TextField")) return text ? std::optional(text->stringValue()) : std::nullopt;
  if (kind == Kind::CheckBox) {
    if (!checkbox) return std::nullopt;
    const int state = checkbox->state();
    if (state != platform::ui::kOnState && state != platform::ui::kOffState) return std::nullopt;
    const std::size_t index = checkBoxState() ? 0 : 1;
    return index < theArray.size() ? theArray[index].text : std::nullopt;
  }
  if (kind == Kind::PopupButton) {
    if (!popupButton || !popupButton->selectedItem()) return std::nullopt;
    // Returns the menu item's shown title, which may be localized, not the choice text.
    return popupButton->titleOfSelectedItem();
  }
  if (isRadioKind(kind) && radioButtonMatrix) {
    std::optional<std::string> selected;
    for (int row = 0; row < radioButtonMatrix->numberOfRows(); ++row)
      if (auto* cell = radioButtonMatrix->cellAtRow(row, 0);
          cell && cell->state() == platform::ui::kOnState && row < static_cast<int>(theArray.size()))
        selected = theArray[static_cast<std::size_t>(row)].text;
    return selected;
  }
  return std::nullopt;
}

bool RVSLUI::checkBoxState() const {
  // Without a description or a check box, this logs and reports checked.
  if (control_dictionary.isEmpty() || !checkbox) {
    platform::systemLog("### checkbox object is invalid");
    return true;
  }
  const bool checked = checkbox->state() == platform::ui::kOnState;
  // An inverted box means "on" when it is unticked.
  return control_dictionary.isInvert() ? !checked : checked;
}

void RVSLUI::setCheckBoxState(bool state) {
  if (control_dictionary.isEmpty() || !checkbox) {
    platform::systemLog("### checkbox object is invalid");
    return;
  }
  // The inversion is applied on the way in, so setCheckBoxState(checkBoxState()) leaves the box
  // unchanged.
  const bool checked = control_dictionary.isInvert() ? !state : state;
  checkbox->setState(checked ? platform::ui::kOnState : platform::ui::kOffState);
}

double RVSLUI::datePickerDictionaryValueToDate(std::string_view text) {
  return RVSLControlDescription::dateFromText(text);
}

std::string RVSLUI::datePickerDictionaryValueToStringValue(std::string_view text) {
  return RVSLControlDescription::dateTextToSecondsText(text);
}

bool RVSLUI::isEmptycheck() const {
  // Returns true when there is nothing to check (no field, or a disabled one). Otherwise it
  // returns true only when the field holds some text.
  if (!text || !text->isEnabled()) return true;
  return !text->stringValue().empty();
}

// ---- Enabling and hiding ----

std::vector<Control*> RVSLUI::inputParts() const {
  // The order matters: isEnabled and isHidden read only the first part, which is the check box,
  // pop-up, radio list or entry field before the stepper, slider, button and pickers. With no
  // parts, both report true.
  std::vector<Control*> parts;
  for (Control* c :
       std::initializer_list<Control*>{checkbox.get(), popupButton.get(), radioButtonMatrix.get(), text.get(),
                                       stepper.get(), slider.get(), button.get()})
    if (c) parts.push_back(c);
  for (const auto& picker : datePickers) parts.push_back(picker.get());
  return parts;
}

std::vector<TextField*> RVSLUI::labels() const {
  std::vector<TextField*> result;
  for (TextField* t : {groupTitleText.get(), descText.get(), headText.get(), headTitleText.get(),
                       titleText.get(), sliderStartLavelText.get(), sliderEndLavelText.get()})
    if (t) result.push_back(t);
  for (const auto& t : sliderLavelTextArray) result.push_back(t.get());
  return result;
}

// Icons, inputs and labels; the disclosure triangle is not included, so it stays visible when the
// control is hidden.
std::vector<View*> RVSLUI::allParts() const {
  std::vector<View*> parts;
  for (View* v : std::initializer_list<View*>{
           icon_imageview_group.get(), icon_imageview_true.get(), icon_imageview_false.get(),
           icon_imageview_slider.get(), icon_imageview_slider_min.get(), icon_imageview_slider_max.get()})
    if (v) parts.push_back(v);
  for (Control* c : inputParts()) parts.push_back(c);
  for (TextField* t : labels()) parts.push_back(t);
  return parts;
}

void RVSLUI::setEnabled(bool enabled) {
  for (Control* c : inputParts()) c->setEnabled(enabled);
  const auto color =
      enabled ? platform::ui::Color::selectedControlText() : platform::ui::Color::disabledControlText();
  // Labels are recoloured rather than disabled.
  for (TextField* t : labels()) t->setTextColor(color);
}

// theNameOfDisabledKey lists the sources holding the control disabled, each once. If A and B
// disable it, the list is [A, B]; enabling from A leaves [B] and the control stays off; enabling
// from B empties the list and turns it on. Enabling from an unlisted source while the list is
// non-empty changes nothing.
void RVSLUI::setEnabled(bool enabled, const std::string& from) {
  auto& sources = theNameOfDisabledKey;
  if (!enabled) {
    if (std::find(sources.begin(), sources.end(), from) == sources.end()) sources.push_back(from);
    setEnabled(false);
    return;
  }
  if (sources.empty()) {
    setEnabled(true);
    return;
  }
  if (auto it = std::find(sources.begin(), sources.end(), from); it != sources.end()) sources.erase(it);
  if (sources.empty()) setEnabled(true);
}

// A logical OR over theNameOfEnabledKey. Any listed source keeps the control on by lifting the
// kLogicalSumConditionSource hold. With [X, Y], turning X off leaves [Y] and the control on;
// turning Y off empties the list and disables it under that source. An unlisted source turning off
// is ignored while others are listed.
void RVSLUI::setEnabledPositively(bool enabled, const std::string& from) {
  auto& sources = theNameOfEnabledKey;
  if (enabled) {
    if (std::find(sources.begin(), sources.end(), from) == sources.end()) sources.push_back(from);
    setEnabled(true, kLogicalSumConditionSource);
    return;
  }
  if (!sources.empty()) {
    auto it = std::find(sources.begin(), sources.end(), from);
    if (it == sources.end()) return;
    sources.erase(it);
    if (!sources.empty()) return;
  }
  setEnabled(false, kLogicalSumConditionSource);
}

void RVSLUI::setEnabledByDictionary(const Dictionary& enabledByValue) {
  if (control_dictionary.kind() != Kind::PopupButton || !popupButton) return;
  // Automatic enabling is turned off so the per-item flags set here stick.
  popupButton->setAutoenablesItems(false);
  for (int i = 0; i < popupButton->numberOfItems(); ++i) {
    const auto itemValue = popupValueAt(i);
    const Value* flag = itemValue ? platform::dictFind(enabledByValue, *itemValue) : nullptr;
    // An item is enabled only when its value maps to true. Separators, items without a value and
    // values missing from the dictionary are disabled.
    popupButton->itemAtIndex(i)->setEnabled(flag && flag->boolValue());
  }
  const int selected = popupButton->indexOfSelectedItem();
  // If the selection became disabled, the first enabled item is selected and handled as a user
  // choice, which updates `value` and posts. If no item is enabled, the selection stays.
  if (selected < 0 || popupButton->isItemEnabledAtIndex(selected)) return;
  for (int i = 0; i < popupButton->numberOfItems(); ++i)
    if (popupButton->isItemEnabledAtIndex(i)) {
      popupButton->selectItemAtIndex(i);
      popupButtonAction(popupButton.get());
      return;
    }
}

void RVSLUI::setEnabledChildControl(bool enabled) {
  for (const auto& child : child_controls) child->setEnabled(enabled);
}

void RVSLUI::disableForPDE() {
  if (!radioButtonMatrix) return;
  const auto values = control_dictionary.disableForPDE();
  // Relies on radio rows being in theArray order: row i is choice i.
  for (std::size_t i = 0; i < theArray.size(); ++i)
    if (theArray[i].choice && std::find(values.begin(), values.end(), *theArray[i].choice) != values.end())
      if (auto* cell = radioButtonMatrix->cellAtRow(static_cast<int>(i), 0)) cell->setEnabled(false);
}

bool RVSLUI::isEnabled() const {
  const auto parts = inputParts();
  return parts.empty() || parts.front()->isEnabled();
}

bool RVSLUI::isHidden() const {
  const auto parts = inputParts();
  return parts.empty() || parts.front()->isHidden();
}

void RVSLUI::setHidden(bool hidden) {
  for (View* part : allParts()) part->setHidden(hidden);
  // Only one of the two check-box icons is ever shown.
  if (!hidden && checkbox && (icon_imageview_true || icon_imageview_false)) setIconImage(checkBoxState());
}

void RVSLUI::setIconImage(bool checked) {
  if (icon_imageview_true) icon_imageview_true->setHidden(!checked);
  if (icon_imageview_false) icon_imageview_false->setHidden(checked);
}

std::shared_ptr<RVSLUI> RVSLUI::getChildRVSLUI(std::string_view keyword) const {
  // The first child with the keyword wins.
  for (const auto& child : child_controls)
    if (child->mainKeyword() && *child->mainKeyword() == keyword) return child;
  return nullptr;
}

void RVSLUI::forgetParts() {
  // Targets and the text delegate are cut before the references drop, so no part can call back
  // into this view. Subviews stay in place; controlRemoveAll also removes them.
  for (Control* c : inputParts()) c->setTarget(nullptr);
  if (auto* field = text.get(); field && field->delegate() == this) field->setDelegate(nullptr);
  checkbox.reset();
  popupButton.reset();
  radioButton.reset();
  radioButtonMatrix.reset();
  text.reset();
  stepper.reset();
  slider.reset();
  datePickers.clear();
  button.reset();
  titleText.reset();
  descText.reset();
  headText.reset();
  headTitleText.reset();
  groupTitleText.reset();
  sliderStartLavelText.reset();
  sliderEndLavelText.reset();
  sliderLavelTextArray.clear();
  icon_imageview_group.reset();
  icon_imageview_true.reset();
  icon_imageview_false.reset();
  icon_imageview_slider.reset();
  icon_imageview_slider_min.reset();
  icon_imageview_slider_max.reset();
}

void RVSLUI::controlRemoveAll() {
  // Clears everything built from the description, including the enable and disable source lists,
  // so a rebuilt control starts fully enabled. The description and `value` are kept.
  removeAllSubviews();
  forgetParts();
  theArray.clear();
  options_key.clear();
  options_text.clear();
  popupButtonArray.reset();
  popupItemValues.clear();
  theNameOfDisabledKey.clear();
  theNameOfEnabledKey.clear();
  child_controls.clear();
}

// ---- Pop-up items ----

std::optional<std::string> RVSLUI::popupValueAt(int index) const {
  // popupItemValues runs index for index with the menu, including separators as none. A bad or -1
  // index gives none.
  if (index < 0 || index >= static_cast<int>(popupItemValues.size())) return std::nullopt;
  return popupItemValues[static_cast<std::size_t>(index)];
}

// Rebuilds the items and their values together. An explicit popupButtonArray replaces the
// description's choices.
void RVSLUI::rebuildPopupMenu(bool withIcons) {
  if (!popupButton) return;
  popupButton->removeAllItems();
  popupItemValues.clear();
  const std::string keyword = rvslkeyword.value_or("");
  auto addItem = [&](const std::string& title, const std::optional<std::string>& itemValue) {
    auto item = std::make_shared<platform::ui::MenuItem>(title);
    if (itemValue) item->setRepresentedObject(Value(*itemValue));
    // The icon is "<keyword>_<value>.png" from the bundle; keyword K and value V give K_V. A
    // wrongly sized image is copied before resizing, so the bundle's image itself is left
    // unchanged.
    if (withIcons && itemValue)
      if (auto image = bundleImage(platform::format("%@_%@", keyword, *itemValue))) {
        // Drawn once at menu size.
        if (image->size() != platform::ui::Size{16, 16}) {
          image = image->copy();
          image->setSize({16, 16});
        }
        item->setImage(image);
      }
    popupButton->addItem(item);
    popupItemValues.push_back(itemValue);
  };
  if (popupButtonArray) {
    for (const RVSLPopupItem& pair : *popupButtonArray) addItem(localized(pair.title), pair.value);
    return;
  }
  // Items keep their own choice's value, so a choice that makes no item
  // does not shift the values of the items after it.
  for (const RVSLChoice& choice : theArray) switch (choice.menuRole(bundle.get())) {
      case RVSLChoice::MenuRole::Item:
        addItem(localized(*choice.text), choice.choice);
        break;
      case RVSLChoice::MenuRole::Separator:
        popupButton->addSeparator();
        // The separator takes a value slot so later indexes stay aligned with popupItemValues.
        popupItemValues.push_back(std::nullopt);
        break;
      case RVSLChoice::MenuRole::None:
        break;
    }
}

void RVSLUI::reselectStoredPopupValue() {
  if (!popupButton || !value) return;
  // Searching from the end makes the last matching item win, as in setStringValue. With no match,
  // the rebuilt menu's own selection is left.
  for (int i = popupButton->numberOfItems() - 1; i >= 0; --i)
    if (popupValueAt(i) == value) {
      popupButton->selectItemAtIndex(i);
      return;
    }
}

void RVSLUI::setPopupButtonArray(const std::vector<RVSLPopupItem>& items) {
  // An empty list is ignored, and so is a control that is not a pop-up.
  if (items.empty() || control_dictionary.kind() != Kind::PopupButton) return;
  popupButtonArray = items;
  rebuildPopupMenu(false);
  reselectStoredPopupValue();
}

void RVSLUI::removePopupButtonArray(const std::vector<std::string>& values) {
  if (values.empty()) {
    platform::systemLog("### ## Invalid list!");
    return;
  }
  if (control_dictionary.kind() != Kind::PopupButton) return;
  std::vector<RVSLPopupItem> items;
  // Built from the full choice list each time, so removals do not accumulate across calls. Choices
  // without a value, such as separators, are dropped.
  for (const RVSLChoice& choice : theArray)
    if (choice.choice && std::find(values.begin(), values.end(), *choice.choice) == values.end())
      items.push_back({localized(choice.text.value_or("")), *choice.choice});
  popupButtonArray = std::move(items);
  // Unlike the other rebuilds, this one keeps icons when icons are enabled.
  rebuildPopupMenu(isEnableIcon);
  reselectStoredPopupValue();
}

void RVSLUI::addPopupButtonArray(const std::vector<RVSLPopupItem>& items) {
  if (items.empty()) {
    platform::systemLog("### ## Invalid list!");
    return;
  }
  if (control_dictionary.kind() != Kind::PopupButton) return;
  std::vector<RVSLPopupItem> all;
  // Also starts from the full choice list, so items added by an earlier call are not kept.
  for (const RVSLChoice& choice : theArray)
    if (choice.choice) all.push_back({localized(choice.text.value_or("")), *choice.choice});
  all.insert(all.end(), items.begin(), items.end());
  popupButtonArray = std::move(all);
  rebuildPopupMenu(false);
  reselectStoredPopupValue();
}

// ---- Actions ----

void RVSLUI::checkboxAction(View*) {
  if (!checkbox) return;
  const bool checked = checkBoxState();
  // The box's state after inversion picks choice 0 or 1. With icons enabled, the shown icon and
  // the child controls follow the box.
  if (auto choice = choiceValueAt(checked ? 0 : 1)) updateValue(*choice);
  if (isEnableIcon) {
    setIconImage(checked);
    setEnabledChildControl(checked);
  }
  post(rvslkeyword.value_or(""), true);
}

void RVSLUI::popupButtonAction(View*) {
  if (!popupButton) return;
  // Choosing a separator or an item without a value leaves `value` unchanged. The notification is
  // still posted, with whatever value is stored.
  if (auto selected = popupValueAt(popupButton->indexOfSelectedItem())) updateValue(*selected);
  post(rvslkeyword.value_or(""), true);
}

void RVSLUI::radioButtonAction(View*) {
  if (!radioButtonMatrix) return;
  // With no row selected, -1 gives no choice, so neither the value nor the group icon changes.
  if (auto choice = choiceValueAt(radioButtonMatrix->selectedRow())) {
    updateValue(*choice);
    if (isEnableIcon && icon_imageview_group)
      icon_imageview_group->setImage(
          bundleImage(platform::format("%@_%@", rvslkeyword.value_or(""), *choice)));
  }
  post(rvslkeyword.value_or(""), false);
}

// The slider's value is not stored here; getStringValue reads it when asked.
void RVSLUI::sliderAction(View*) { post(rvslkeyword.value_or(""), false); }

void RVSLUI::stepperAction(View*) {
  if (text && stepper) {
    const double number = stepper->doubleValue();
    // The entry type's own setDoubleValue is used, not this view's.
    withEntry(text.get(), [&](auto& field) { field.setDoubleValue(number); });
  }
  post(rvslkeyword.value_or(""), false);
}

void RVSLUI::textAction(View*) {
  if (text && stepper) stepper->setDoubleValue(text->doubleValue());
  post(rvslkeyword.value_or(""), false);
}

void RVSLUI::datePickerAction(View* sender) {
  auto* changed = dynamic_cast<platform::ui::DatePicker*>(sender);
  // Keeps every picker on the date just chosen. A sender that is not a date picker syncs nothing.
  if (changed)
    for (auto& picker : datePickers)
      if (picker.get() != changed) picker->setDateValue(changed->dateValue());
  post(rvslkeyword.value_or(""), false);
}

void RVSLUI::buttonAction(View*) {
  if (!button) return;
  // Posts "<keyword>_Button"; with no keyword the name is "_Button", which is still posted.
  post(platform::format("%@_Button", rvslkeyword.value_or("")), false);
}

void RVSLUI::disclosureTriangleAction(View*) {
  if (!disclosureTriangle) return;
  const bool open = disclosureTriangle->state() == platform::ui::kOnState;
  // Collapsed is 24 high and open is maxHeight. With a frame at y 100 and height 24 (top 124),
  // opening to 200 gives y -76, and the top stays at 124.
  const double height = open ? maxHeight : 24;
  const platform::ui::Rect f = frame();
  // The top edge stays where it is.
  setFrame(platform::ui::Rect(f.minX(), f.maxY() - height, f.size.width, height));
}

void RVSLUI::controlTextDidChange(TextField& field) {
  // Keeps the stepper in step while the user types. Text changes in any other field are ignored.
  if (stepper && &field == text.get()) stepper->setDoubleValue(field.doubleValue());
}

}  // namespace ComTavRinKZ2M4_Plugin
