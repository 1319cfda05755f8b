#pragma once
// One option control of a pane: a view built from a control description
// (RVSLControlDescription) that edits the value of one main keyword. It holds
// that value as text, the value it had after the last accepted change (old
// value) and a value that none of its choices matches (unsupported value).
// User actions end in a notification named after the main keyword, which the
// constraint engine and the panel act on; the engine and the panel read, set,
// enable, hide and re-populate the control through the operations below.
//
// The view's parts (check box, pop-up, radio list, entry field, stepper,
// slider, date pickers, push button, labels and icons) exist only for the
// kinds that need them; they are public so that the panel and pane plug-ins
// can reach what was built, and are replaced whenever the control is rebuilt.
//
// Pane layouts name this class "RVSLUI"; the pane manager finds controls by
// that class name, binds each to its description by the placeholder's tool
// tip and builds it with updateControl().

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bundle.h"
#include "platform/RunLoop.h"
#include "platform/Value.h"
#include "platform/ui/ActionTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "rvsl/RVSLControlDescription.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSLTextField;

// The user-information key of a control's change notification that carries
// the new value (spelled as the observers expect it).
inline constexpr const char* kParamaterKey = "Paramater";
// The source under which logical-sum enabling counts as one disabling source.
inline constexpr const char* kLogicalSumConditionSource = "logical_sum_condition";

// One item of a pop-up's replacement list: the title shown (a key of table
// "UI") and the value the item stands for.
struct RVSLPopupItem {
  std::string title;
  std::string value;
  bool operator==(const RVSLPopupItem&) const = default;
};

class RVSLUI : public platform::ui::View,
               public platform::ui::ActionTarget,
               public platform::ui::TextFieldDelegate {
 public:
  RVSLUI();
  explicit RVSLUI(platform::ui::Rect frame);
  ~RVSLUI() override;

  std::string className() const override { return "RVSLUI"; }

  // ---- Description ----

  // A copy of the description (none: the empty one) and the pane bundle
  // (icons, table "UI", the description file of the children).
  void setControlDictionary(const std::optional<platform::Dictionary>& description,
                            std::shared_ptr<platform::Bundle> pluginBundle);
  void setControlDictionary(const std::optional<platform::Dictionary>& description);
  const RVSLControlDescription& controlDescription() const { return control_dictionary; }
  const platform::Dictionary& controlDictionary() const { return control_dictionary.dictionary(); }
  const std::shared_ptr<platform::Bundle>& pluginBundle() const { return bundle; }
  void setBundle(std::shared_ptr<platform::Bundle> pluginBundle) { bundle = std::move(pluginBundle); }

  const std::optional<std::string>& mainKeyword() const { return rvslkeyword; }
  // The control's name in constraint messages (set when it is built).
  const std::string& mainKeywordText() const { return keyword_text; }
  std::optional<std::string> minValue() const { return control_dictionary.minValue(); }
  std::optional<std::string> maxValue() const { return control_dictionary.maxValue(); }
  int getChoicesCount() const { return control_dictionary.getChoicesCount(); }
  std::optional<std::string> getDefault() const { return control_dictionary.getDefault(); }
  bool getSpreadValue() const { return isEnableSpread; }
  const platform::Dictionary* getConflictDictionary() const;
  const platform::Dictionary* getUnrestorableConflictDictionary() const;
  const platform::Dictionary* getConditionDictionary() const;
  const platform::Dictionary* getLogicalSumConditionDictionary() const;
  const platform::Dictionary* getCooperationDictionary() const;
  const platform::Dictionary* getHideDictionary() const;
  static std::string getMainKeywordType(const platform::Dictionary& descriptions, std::string_view keyword) {
    return RVSLControlDescription::getMainKeywordType(descriptions, keyword);
  }
  std::optional<std::string> getUIFilePath() const {
    return RVSLControlDescription::getUIFilePath(bundle.get());
  }
  std::string controlClass() const { return "controlClass"; }

  // ---- Values ----

  // Reads the value from the view into the stored value and answers it.
  std::optional<std::string> getStringValue();
  // Stores a given value and shows the stored value in the view.
  void setStringValue(const std::optional<std::string>& value);
  // The stored value, without touching the view.
  const std::optional<std::string>& getValue() const { return value; }
  void setValue(std::optional<std::string> newValue) { value = std::move(newValue); }
  const std::optional<std::string>& getOldValue() const { return old_value; }
  // Records the value as getStringValue reads it now.
  void updateOldValue();
  // Stores the value when none is stored, then shows it when it differs.
  void updateValue(const std::string& newValue);
  const std::optional<std::string>& getUnsportValue() const { return unsportValue; }
  void setUnsportValue(std::optional<std::string> unsupported) { unsportValue = std::move(unsupported); }
  // Shows the default (if any) and posts the keyword (no object).
  void setDefault();
  // A numeric entry shows the number in its unit format; nothing without one.
  void setDoubleValue(double number);
  // Takes the keyword's value from the class-wide PrintOption, if it has one,
  // and records it as the old value; answers whether it had one.
  bool updateWithPrintOption();
  // The class-wide PrintOption (none clears it).
  static void setUpdateWithPrintOption(std::optional<platform::Dictionary> printOption);
  static const std::optional<platform::Dictionary>& printOptionForUpdate();
  // A new range for a "TextField_number", rounded to the entry's decimals.
  void updateMin(double minimum, double maximum);
  // The label key of the choice with the value (check box: "True" or not).
  std::optional<std::string> getOptionText(std::string_view optionValue) const;
  // The label of the current selection (a masked entry answers none).
  std::optional<std::string> getSelectedOptionText() const;
  // The logical state of a check box ("isInvert" shows the opposite mark).
  // Without a check box: a log line, and true.
  bool checkBoxState() const;
  void setCheckBoxState(bool state);
  // Dates of descriptions ("now", "now<seconds>", seconds since 1970).
  static double datePickerDictionaryValueToDate(std::string_view text);
  static std::string datePickerDictionaryValueToStringValue(std::string_view text);
  // False only for an enabled entry field with an empty text.
  bool isEmptycheck() const;

  // ---- Enabling, hiding, structure ----

  void setEnabled(bool enabled);
  // Enabling counted per source: disabled while any source disables it.
  void setEnabled(bool enabled, const std::string& from);
  // Logical-sum enabling: enabled while any source enables it.
  void setEnabledPositively(bool enabled, const std::string& from);
  // A pop-up's items enabled one by one by their values (missing: disabled).
  // A selection that becomes disabled moves to the first enabled item, and
  // the change is announced as a user's choice would be.
  void setEnabledByDictionary(const platform::Dictionary& enabledByValue);
  void setEnabledChildControl(bool enabled);
  // Disables the radio buttons of the description's "disableForPDE" choices.
  void disableForPDE();
  // The state of the first input part there is; true without any.
  bool isEnabled() const;
  bool isHidden() const override;
  // Hides or shows every part, label and icon (not the view itself).
  void setHidden(bool hidden) override;
  // Check-box icons: the one for the checked state when true, else the other.
  void setIconImage(bool checked);
  const std::vector<std::shared_ptr<RVSLUI>>& childControls() const { return child_controls; }
  std::shared_ptr<RVSLUI> getChildRVSLUI(std::string_view keyword) const;
  // Removes every subview and forgets the parts, lists and dictionaries.
  void controlRemoveAll();

  // ---- Pop-up re-population ----

  // The items become the list (titles localized); only for a non-empty list
  // on a "PopupButton".
  void setPopupButtonArray(const std::vector<RVSLPopupItem>& items);
  // The items become the description's choices without these values.
  void removePopupButtonArray(const std::vector<std::string>& values);
  // The items become the description's choices followed by these.
  void addPopupButtonArray(const std::vector<RVSLPopupItem>& items);
  const std::optional<std::vector<RVSLPopupItem>>& getPopupButtonArray() const { return popupButtonArray; }

  // ---- Actions (targets of the parts) ----

  void checkboxAction(platform::ui::View* sender);
  void popupButtonAction(platform::ui::View* sender);
  void radioButtonAction(platform::ui::View* sender);
  void sliderAction(platform::ui::View* sender);
  void stepperAction(platform::ui::View* sender);
  void textAction(platform::ui::View* sender);
  void datePickerAction(platform::ui::View* sender);
  void buttonAction(platform::ui::View* sender);
  void disclosureTriangleAction(platform::ui::View* sender);
  // Switches on the radio button of the stored value, every other off.
  void selectMatrix();
  // The entry field while typing: the stepper follows its number.
  void controlTextDidChange(platform::ui::TextField& field) override;

  // ---- Construction ----

  // Builds the view from the description (which becomes the stored one),
  // for a pane ("" for none), replacing whatever was built before; ends by
  // applying the default.
  void createControls(const platform::Dictionary& description, std::string_view paneName = {});
  void updateControl(std::string_view paneName = {});
  // The height the control's own rows take (children not counted).
  double getControlHeight() const;
  // 1 plus the number of carriage returns.
  static int getLineCount(std::string_view text);
  int lineCount() const { return line_count; }

  // ---- Parts (present only for the kinds that need them) ----

  std::shared_ptr<platform::ui::Button> checkbox;
  std::shared_ptr<platform::ui::PopUpButton> popupButton;
  std::shared_ptr<platform::ui::Cell> radioButton;  // the radio list's prototype cell
  std::shared_ptr<platform::ui::Matrix> radioButtonMatrix;
  // An RVSLTextField, or an RVSLSecureTextField for the masked kind.
  std::shared_ptr<platform::ui::TextField> text;
  std::shared_ptr<platform::ui::Stepper> stepper;
  std::shared_ptr<platform::ui::Slider> slider;
  // Date text, time text, calendar, clock.
  std::vector<std::shared_ptr<platform::ui::DatePicker>> datePickers;
  std::shared_ptr<platform::ui::Button> button;
  std::shared_ptr<platform::ui::TextField> titleText, descText, headText, headTitleText, groupTitleText;
  std::shared_ptr<platform::ui::TextField> sliderStartLavelText, sliderEndLavelText;
  std::vector<std::shared_ptr<platform::ui::TextField>> sliderLavelTextArray;
  std::shared_ptr<platform::ui::ImageView> icon_imageview_group, icon_imageview_true, icon_imageview_false;
  std::shared_ptr<platform::ui::ImageView> icon_imageview_slider, icon_imageview_slider_min,
      icon_imageview_slider_max;
  // A collapse control and the expanded height, supplied by a pane plug-in
  // (the triangle's action is disclosureTriangleAction).
  std::shared_ptr<platform::ui::Button> disclosureTriangle;
  double maxHeight = 0;

  // A slider's stops: their values and shown texts.
  const std::vector<std::string>& optionsKey() const { return options_key; }
  const std::vector<std::string>& optionsText() const { return options_text; }
  // The sources that disable the control, and those that enable it through a
  // logical sum.
  const std::vector<std::string>& disabledBy() const { return theNameOfDisabledKey; }
  const std::vector<std::string>& enabledBy() const { return theNameOfEnabledKey; }

 private:
  void registerActions();
  void forgetParts();
  void post(std::string name, bool withValue);
  std::string localized(std::string_view key) const;
  std::shared_ptr<platform::ui::Image> bundleImage(const std::string& name) const;

  // The pop-up's items from the item list, else from the choices.
  void rebuildPopupMenu(bool withIcons);
  std::optional<std::string> popupValueAt(int index) const;
  void reselectStoredPopupValue();
  // The entry of a "TextField_number" (none otherwise).
  RVSLTextField* numberField() const;
  std::string numberFormat() const;
  std::optional<std::string> choiceValueAt(int index) const;
  void scheduleSelectMatrix();

  // Construction steps; each lays its parts out from the running top.
  struct Geometry;
  void buildGroupIcon(const Geometry& g);
  void buildGroupTitle(Geometry& g);
  void buildLabels(Geometry& g, double ic);
  void buildTextEntry(const Geometry& g);
  void buildNumberEntry(Geometry& g);
  void buildCheckBox(const Geometry& g);
  void buildRadioList(const Geometry& g);
  void buildPopup(const Geometry& g);
  void buildSlider(const Geometry& g);
  void buildDatePickers(const Geometry& g);
  void buildChildren(const Geometry& g);
  std::shared_ptr<platform::ui::TextField> makeLabel(const std::string& string, platform::ui::Rect frame);
  std::vector<platform::ui::View*> allParts() const;
  std::vector<platform::ui::Control*> inputParts() const;
  std::vector<platform::ui::TextField*> labels() const;

  RVSLControlDescription control_dictionary;
  std::shared_ptr<platform::Bundle> bundle;
  std::optional<std::string> rvslkeyword;
  std::string keyword_text;
  std::optional<std::string> value;
  std::optional<std::string> old_value;
  std::optional<std::string> unsportValue;
  std::vector<RVSLChoice> theArray;
  std::vector<std::string> options_key, options_text;
  std::optional<std::vector<RVSLPopupItem>> popupButtonArray;
  // The value of each pop-up item in menu order (none for a separator).
  std::vector<std::optional<std::string>> popupItemValues;
  std::vector<std::string> theNameOfDisabledKey;
  std::vector<std::string> theNameOfEnabledKey;
  bool isEnableIcon = false, isEnableSpread = false, isEnableButton = false;
  int line_count = 1;
  std::vector<std::shared_ptr<RVSLUI>> child_controls;
  platform::RunLoop::Id pendingSelectMatrix = 0;
};

}  // namespace ComTavRinKZ2M4_Plugin
