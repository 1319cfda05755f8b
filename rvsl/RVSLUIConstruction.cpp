// Building an option control from its description: the parts of its kind,
// their geometry on a grid of 24-point rows laid from the top down, and the
// child controls stacked below it.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Format.h"
#include "platform/ui/Font.h"
#include "rvsl/RVSLUI.h"
#include "rvsl/RVSLValuePattern.h"
#include "util/RVSLSecureTextField.h"
#include "util/RVSLTextField.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;
using platform::ui::Rect;
using Kind = RVSLControlDescription::Kind;

namespace {

// Coordinates grow upward: every step places its rows by subtracting from the running top, which
// starts at the frame height. Each child begins with a frame 72 points high, less its paragraph
// indent.
constexpr double kRow = 24;          // a row of the grid; also the height of inputs
constexpr double kLabelHeight = 20;  // label fields
constexpr double kIconColumn = 24;   // the left margin where icons sit
constexpr double kChildRow = 72;     // the frame height a child starts with

// A limit that is absent and a limit that is an empty string are treated the same: that side
// counts as unset.
bool isNonEmpty(const std::optional<std::string>& s) { return s && !s->empty(); }

// Digits after the "." of a limit; a limit without one counts as more than two.
int decimalsOf(const std::optional<std::string>& limit) {
  // Example: "0.25" has its point at index 1 and size 4, so it has 4 - 1 - 1 = 2 decimals. A limit
  // without a point answers 3, so min "0.5" with max "10" takes the three-decimal step.
  if (!limit) return 3;
  const auto point = limit->find('.');
  return point == std::string::npos ? 3 : static_cast<int>(limit->size() - point - 1);
}

// Bytes of the form 10xxxxxx continue a UTF-8 sequence and are skipped, so the count is in code
// points rather than bytes. Both "100" and a single two-byte letter count as the expected 3 and 1.
std::size_t characterCount(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Only carriage returns split lines, so "A\rB" gives 2 and "A\nB" gives 1. The result sizes the
// check box and places its icons.
int RVSLUI::getLineCount(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\r'));
}

// Labels are disabled so they take no input. They are added as subviews here, and the caller keeps
// the returned pointer in the matching part field.
std::shared_ptr<platform::ui::TextField> RVSLUI::makeLabel(const std::string& string, Rect frame) {
  auto label = platform::ui::TextField::label(string, frame);
  label->setEnabled(false);
  addSubview(label);
  return label;
}

// What the steps of a build share: the texts of the labels, the widths of
// the indent and the head column, and the running top.
struct RVSLUI::Geometry {
  std::string paneName;
  std::string label;  // the localized label
  std::string head;   // the localized head text
  std::optional<std::string> initial;
  double width = 0, height = 0;
  double p = 0;   // paragraph indent
  double hw = 0;  // head column width
  // The running top. The group title lowers it by one row, and rowY measures input rows from it.
  double top = 0;
  bool hasTitle = false;
  // The row of an input element: below the title label when there is one.
  double rowY() const { return top - (hasTitle ? 2 * kRow : kRow); }
};

// The description is copied out first because createControls replaces control_dictionary while it
// builds.
void RVSLUI::updateControl(std::string_view paneName) {
  const Dictionary description = control_dictionary.dictionary();
  createControls(description, paneName);
}

void RVSLUI::createControls(const Dictionary& description, std::string_view paneName) {
  // The description may be this control's own: copy it before clearing.
  const RVSLControlDescription d(description);
  // A strong reference is taken only when a shared_ptr already owns this view, because
  // shared_from_this on an unowned object fails; it keeps the view alive while controlRemoveAll
  // detaches and drops its parts.
  std::shared_ptr<View> keep;
  if (!weak_from_this().expired()) keep = shared_from_this();

  // A rebuild starts afresh but keeps the values and a pop-up's item list.
  auto items = std::move(popupButtonArray);
  // controlRemoveAll forgets the pop-up's item list along with the parts, so the list is moved
  // aside and restored. A re-populated pop-up therefore survives a rebuild.
  controlRemoveAll();
  popupButtonArray = std::move(items);

  // 1. The description's keys.
  isEnableIcon = isEnableSpread = false;
  // The build steps read control_dictionary rather than d, so the stored description has to be
  // replaced before any of them runs.
  control_dictionary = d;
  theArray = d.choices();
  Geometry g;
  g.paneName = std::string(paneName);
  g.label = d.localizedLabel(bundle.get(), g.paneName);
  g.head = d.headText() ? localized(*d.headText()) : std::string();
  g.initial = d.initialValue();
  rvslkeyword = d.mainKeyword();
  keyword_text = d.mainKeywordText(bundle.get(), g.paneName);
  // buildGroupIcon and buildCheckBox place their icons from line_count, so it must be set before
  // they run.
  line_count = getLineCount(g.label);
  isEnableIcon = d.isEnabledIcon();
  isEnableSpread = d.getSpreadValue();
  isEnableButton = d.isEnabledButton();
  // The layout fits the current frame, so the frame has to be sized before the build; a zero
  // height puts every row below the origin.
  g.width = frame().size.width;
  g.height = frame().size.height;
  g.p = d.isParagraph() ? 18 : 0;
  g.hw = d.headColumnWidth(g.head);
  g.top = g.height;

  // 2, 3. Group icon and group title.
  buildGroupIcon(g);
  // The group icon is placed from g.height, so it must run before the group title lowers g.top.
  buildGroupTitle(g);

  // 4, 5. Labels and the input element.
  switch (d.kind()) {
    // A check box uses the label as its own title, and a number entry lays out its labels after
    // making room for its icon. Every other kind gets its labels here first.
    case Kind::CheckBox:
      buildCheckBox(g);
      break;
    case Kind::TextFieldNumber:
      buildNumberEntry(g);
      break;
    default:
      buildLabels(g, 0);
      switch (d.kind()) {
        case Kind::TextFieldText:
        case Kind::SecureTextFieldText:
          buildTextEntry(g);
          break;
        case Kind::RadioButton:
        case Kind::HRadioButton:
          buildRadioList(g);
          break;
        case Kind::PopupButton:
          buildPopup(g);
          break;
        case Kind::Slider:
          buildSlider(g);
          break;
        case Kind::DatePicker:
          buildDatePickers(g);
          break;
        default:
          break;
      }
  }

  // 6. Built hidden.
  if (d.isHidden()) setHidden(true);

  // 7. Children, then 8. the default, announced.
  buildChildren(g);
  // This runs after the children exist, so the default and its notification come last, once the
  // whole control is built.
  setDefault();
}

void RVSLUI::buildGroupIcon(const Geometry& g) {
  if (!control_dictionary.showsGroupIcon()) return;
  // For a check box the icon is centred on its lines. One line gives height - 24; two lines give
  // height - 36, against a 48-point box whose middle is also at height - 24 - 24/2·… that is,
  // height - 24.
  const double y =
      control_dictionary.kind() == Kind::CheckBox ? g.height - 12 * (line_count + 1) : g.height - kRow;
  icon_imageview_group = std::make_shared<platform::ui::ImageView>(Rect(0, y, kIconColumn, kIconColumn));
  icon_imageview_group->setImage(bundleImage(control_dictionary.groupIcon()));
  addSubview(icon_imageview_group);
}

void RVSLUI::buildGroupTitle(Geometry& g) {
  auto title = control_dictionary.groupTitle();
  if (!title) return;
  groupTitleText =
      makeLabel(localized(*title), Rect(kIconColumn, g.height - kRow, g.width - kIconColumn, kLabelHeight));
  g.top = g.height - kRow;
}

// ic is the extra offset taken by a number entry's icon (0 or 48). hasTitle is set only for a
// non-empty label, and that flag pushes every later input row down one row.
void RVSLUI::buildLabels(Geometry& g, double ic) {
  const double column = g.p + kIconColumn + ic;
  if (!g.label.empty()) {
    const std::string headTitle = localized(control_dictionary.headTitleText().value_or(""));
    if (!headTitle.empty() && g.hw != 0)
      headTitleText = makeLabel(headTitle, Rect(column, g.top - kRow, g.hw, kLabelHeight));
    const double x = g.hw + column;
    titleText = makeLabel(g.label, Rect(x, g.top - kRow, g.width - x, kLabelHeight));
    g.hasTitle = true;
  }
  // The head text sits on the input row, in the head column to the left of the input.
  if (g.hw != 0) headText = makeLabel(g.head, Rect(column, g.rowY(), g.hw, kLabelHeight));
}

void RVSLUI::buildTextEntry(const Geometry& g) {
  const RVSLControlDescription& d = control_dictionary;
  const double x = g.hw + kIconColumn + g.p;
  // The entry keeps a 15-point right margin, plus 104 points when there is a button. The 100-point
  // button at width - 115 then starts 4 points after the entry's end at width - 119.
  const Rect frame(x, g.rowY(), g.width - x - 15 - (isEnableButton ? 104 : 0), kRow);
  // A generic lambda lets one body configure both field types. setNum(false) marks the field as
  // free text.
  auto configure = [&](auto& field) {
    field.setKeyword(rvslkeyword.value_or(""));
    field.setStringValue(g.initial.value_or(""));
    field.setDigit(d.maxDigit());
    field.setUnit(d.textUnit());
    field.setNum(false);
  };
  if (d.kind() == Kind::SecureTextFieldText) {
    auto field = std::make_shared<RVSLSecureTextField>(frame);
    configure(*field);
    text = field;
  } else {
    auto field = std::make_shared<RVSLTextField>(frame);
    configure(*field);
    text = field;
  }
  text->setTarget(this);
  text->setAction("textAction:");
  // Only the entry is hidden here; its labels stay visible.
  if (d.isTargetOnlyHidden()) text->setHidden(true);
  addSubview(text);

  if (isEnableButton) {
    button = platform::ui::Button::pushButton(localized(d.buttonText().value_or("")),
                                              Rect(g.width - 115, g.rowY(), 100, kRow));
    button->setTarget(this);
    button->setAction("buttonAction:");
    addSubview(button);
  }
}

void RVSLUI::buildNumberEntry(Geometry& g) {
  const RVSLControlDescription& d = control_dictionary;
  double ic = 0;
  // The icon image is looked up under the main keyword's name.
  if (isEnableIcon) {
    // The icon takes its column even when the image is missing.
    ic = 48;
    icon_imageview_group = std::make_shared<platform::ui::ImageView>(Rect(kIconColumn, g.top - 48, 48, 48));
    icon_imageview_group->setImage(bundleImage(rvslkeyword.value_or("")));
    addSubview(icon_imageview_group);
  }
  buildLabels(g, ic);

  const auto min = d.minValue();
  const auto max = d.maxValue();
  // The entry is 7 points per character of the longer limit plus 14. With min "0" and max "1000"
  // that is 4 · 7 + 14 = 42. It is 100 unless both limits are non-empty.
  const double nw = isNonEmpty(min) && isNonEmpty(max)
                        ? 7.0 * static_cast<double>(std::max(characterCount(*min), characterCount(*max))) + 14
                        : 100;
  const double x1 = g.hw + g.p + ic + kIconColumn;
  const double y = g.rowY();

  // The limits' decimals fix the entry's precision and the stepper's step.
  std::int32_t unit = 0;
  double step = 1;
  const bool hasPoint =
      (min && min->find('.') != std::string::npos) || (max && max->find('.') != std::string::npos);
  // Example: min "0.5" and max "2.25" have 1 and 2 decimals. The maximum, 2, selects step 0.01.
  // When no limit has a point, unit stays 0 and is not applied, and the step stays 1.
  if (hasPoint) {
    const int decimals = std::max(decimalsOf(min), decimalsOf(max));
    if (decimals <= 1) {
      unit = 3;
      step = 0.1;
    } else if (decimals <= 2) {
      unit = 4;
      step = 0.01;
    } else {
      unit = 5;
      step = 0.001;
    }
  }
  // A missing limit leaves that side open rather than closing the range at 0.
  const double maxNumber =
      isNonEmpty(max) ? RVSLValuePattern::numericReading(*max) : std::numeric_limits<double>::max();
  const double minNumber =
      isNonEmpty(min) ? RVSLValuePattern::numericReading(*min) : -std::numeric_limits<double>::max();

  auto field = std::make_shared<RVSLTextField>(Rect(x1, y, nw, kRow));
  if (unit != 0) field->setUnit(unit);
  field->setMax(maxNumber);
  field->setMin(minNumber);
  // Without an initial value the entry starts at "1".
  field->setStringValue(g.initial.value_or("1"));
  field->setNum(true);
  field->setKeyword(rvslkeyword.value_or(""));
  // As delegate, this control receives controlTextDidChange, which keeps the stepper following
  // what is typed.
  field->setDelegate(this);
  field->setTarget(this);
  field->setAction("textAction:");
  text = field;
  addSubview(text);

  stepper = std::make_shared<platform::ui::Stepper>(Rect(x1 + nw, y, kRow, kRow));
  stepper->setMinValue(minNumber);
  stepper->setMaxValue(maxNumber);
  stepper->setIncrement(step);
  stepper->setAutorepeat(true);
  stepper->setValueWraps(false);
  // The stepper reads the field's number, so this must come after the field's value and limits are
  // set.
  stepper->setDoubleValue(field->doubleValue());
  stepper->setTarget(this);
  stepper->setAction("stepperAction:");
  addSubview(stepper);

  if (auto line = d.descriptionLine()) {
    const double x = x1 + nw + kRow;
    descText = makeLabel(*line, Rect(x, y, g.width - x, kLabelHeight));
  }
}

void RVSLUI::buildCheckBox(const Geometry& g) {
  const double lines = line_count;
  // Only the exact text "True" checks the box; "true" or "1" leave it unchecked.
  const bool checked = g.initial && *g.initial == "True";
  checkbox = platform::ui::Button::checkBox(
      g.label, Rect(g.p + kIconColumn, g.top - kRow * lines, g.width - kIconColumn - g.p, kRow * lines));
  checkbox->setState(checked ? platform::ui::kOnState : platform::ui::kOffState);
  checkbox->setTarget(this);
  checkbox->setAction("checkboxAction:");
  addSubview(checkbox);
  if (!isEnableIcon) return;
  const std::string keyword = rvslkeyword.value_or("");
  // Both icons share one frame, and setIconImage decides which one is seen for the initial state.
  const double y = g.top - 12 * (lines + 1);
  icon_imageview_true = std::make_shared<platform::ui::ImageView>(Rect(0, y, kIconColumn, kIconColumn));
  icon_imageview_true->setImage(bundleImage(platform::format("%@_True", keyword)));
  icon_imageview_false = std::make_shared<platform::ui::ImageView>(Rect(0, y, kIconColumn, kIconColumn));
  icon_imageview_false->setImage(bundleImage(platform::format("%@_False", keyword)));
  addSubview(icon_imageview_true);
  addSubview(icon_imageview_false);
  setIconImage(checked);
}

void RVSLUI::buildRadioList(const Geometry& g) {
  if (isEnableIcon) {
    icon_imageview_group =
        std::make_shared<platform::ui::ImageView>(Rect(0, g.top - kRow, kIconColumn, kIconColumn));
    // The icon is named after the keyword and the default text joined by "_".
    icon_imageview_group->setImage(bundleImage(
        platform::format("%@_%@", rvslkeyword.value_or(""), control_dictionary.defaultText().value_or(""))));
    addSubview(icon_imageview_group);
  }
  const int n = static_cast<int>(theArray.size());
  // The list takes one row per choice below the top, one more row down under a title. Three
  // choices with a title give top - 96.
  const double y = g.hasTitle ? g.top - kRow - kRow * n : g.top - kRow * n;
  radioButton = std::make_shared<platform::ui::Cell>();
  radioButton->setButtonType(platform::ui::ButtonType::Radio);
  radioButtonMatrix =
      std::make_shared<platform::ui::Matrix>(Rect(kIconColumn, y, g.width - kIconColumn, kRow * n),
                                             platform::ui::Matrix::Mode::Radio, 0, 0, radioButton);
  // A value that no button has switches every button off.
  radioButtonMatrix->setAllowsEmptySelection(true);
  radioButtonMatrix->renewRows(n, 1);
  // Each cell spans the full width beyond the icon column and keeps the matrix's own cell height.
  radioButtonMatrix->setCellSize({g.width - kIconColumn, radioButtonMatrix->cellSize().height});
  for (int row = 0; row < n; ++row)
    radioButtonMatrix->cellAtRow(row, 0)->setTitle(
        localized(theArray[static_cast<std::size_t>(row)].text.value_or("")));
  radioButtonMatrix->setTarget(this);
  radioButtonMatrix->setAction("radioButtonAction:");
  addSubview(radioButtonMatrix);
}

void RVSLUI::buildPopup(const Geometry& g) {
  const double x = g.hw + kIconColumn + g.p;
  popupButton = std::make_shared<platform::ui::PopUpButton>(Rect(x, g.rowY(), g.width - x, kRow));
  // rebuildPopupMenu prefers the item list preserved across the rebuild, else it uses the choices.
  rebuildPopupMenu(isEnableIcon);
  popupButton->setTarget(this);
  popupButton->setAction("popupButtonAction:");
  addSubview(popupButton);
}

void RVSLUI::buildSlider(const Geometry& g) {
  const RVSLControlDescription& d = control_dictionary;
  // The slider runs from x 48 to width - 44, which is exactly where the max icon is placed.
  const double sliderWidth = g.width - 92;
  if (isEnableIcon) {
    auto makeIcon = [&](const std::string& name, double x) {
      auto view = std::make_shared<platform::ui::ImageView>(Rect(x, g.top - 42, kIconColumn, kIconColumn));
      view->setImage(bundleImage(name));
      addSubview(view);
      return view;
    };
    // The single icon is used only if its image loads from the bundle; otherwise the min and max
    // icons are each placed when named.
    if (d.icon() && bundleImage(*d.icon())) {
      icon_imageview_slider = makeIcon(*d.icon(), kIconColumn);
    } else {
      if (auto name = d.minIcon()) icon_imageview_slider_min = makeIcon(*name, kIconColumn);
      if (auto name = d.maxIcon()) icon_imageview_slider_max = makeIcon(*name, g.width - 44);
    }
  }

  slider = std::make_shared<platform::ui::Slider>(Rect(48, g.top - 50, sliderWidth, 30));
  slider->setTickMarkPosition(platform::ui::Slider::TickMarkPosition::Below);
  const int n = static_cast<int>(theArray.size());
  // With no choices, the slider is continuous. Limits are truncated toward zero ("2.7" gives 2)
  // and default to 0..100. The initial value is not truncated, and the value is 50 when none is
  // given.
  if (d.getChoicesCount() <= 0) {
    auto limit = [](const std::optional<std::string>& text, double otherwise) {
      return isNonEmpty(text) ? std::trunc(RVSLValuePattern::numericReading(*text)) : otherwise;
    };
    slider->setMinValue(limit(d.minValue(), 0));
    slider->setMaxValue(limit(d.maxValue(), 100));
    slider->setNumberOfTickMarks(10);
    slider->setDoubleValue(g.initial ? RVSLValuePattern::numericReading(*g.initial) : 50);
  } else {
    // With choices, the slider's value is an index into options_key, restricted to the tick marks.
    slider->setMinValue(0);
    slider->setMaxValue(n - 1);
    slider->setAltIncrementValue(1);
    slider->setNumberOfTickMarks(n);
    slider->setAllowsTickMarkValuesOnly(true);
    // Example: width 400 gives a 308-point slider. Five stops give trunc(295 / 4) = 73, so the
    // labels sit at x 48, 121, 194, 267 and 340.
    const double spacing = n > 1 ? std::trunc((sliderWidth - 13) / (n - 1)) : 0;
    for (int i = 0; i < n; ++i) {
      const RVSLChoice& choice = theArray[static_cast<std::size_t>(i)];
      options_key.push_back(choice.choice.value_or(""));
      options_text.push_back(localized(choice.text.value_or("")));
      const std::string& shown = options_text.back();
      // A one-character text is centred under its stop by a leading space.
      sliderLavelTextArray.push_back(makeLabel(characterCount(shown) == 1 ? " " + shown : shown,
                                               Rect(48 + spacing * i, g.top - 67.2, 40, kLabelHeight)));
    }
    // An initial value that matches no stop leaves the slider where it was.
    if (g.initial) {
      const auto stop = std::find(options_key.begin(), options_key.end(), *g.initial);
      if (stop != options_key.end()) slider->setDoubleValue(static_cast<double>(stop - options_key.begin()));
    }
  }
  slider->setTarget(this);
  slider->setAction("sliderAction:");
  addSubview(slider);

  const platform::ui::Font font{"Helvetica Neue Bold", 15};
  auto endLabel = [&](const std::string& key, bool atStart) {
    const std::string shown = localized(key);
    // Each label is as wide as its text in this font, so the right-hand label ends flush with the
    // right edge.
    const double width = font.widthOfString(shown);
    auto label =
        makeLabel(shown, Rect(atStart ? g.p + 12 : g.width - width, g.top - 57.6, width, kLabelHeight));
    label->setFont(font);
    label->setAlignment(atStart ? platform::ui::TextAlignment::Left : platform::ui::TextAlignment::Right);
    return label;
  };
  if (auto key = d.minIconText()) sliderStartLavelText = endLabel(*key, true);
  if (auto key = d.maxIconText()) sliderEndLavelText = endLabel(*key, false);
}

void RVSLUI::buildDatePickers(const Geometry& g) {
  using platform::ui::DatePicker;
  const RVSLControlDescription& d = control_dictionary;
  // t moves all four pickers down one row when there is a title.
  const double t = g.hasTitle ? kRow : 0;
  const double x0 = g.hw + g.p;
  // The time is read once, so relative texts such as "now<seconds>" in the initial value and
  // limits all refer to the same moment.
  const double now = RVSLControlDescription::currentTime();
  const auto min = d.minValue();
  const auto max = d.maxValue();
  const platform::Date initial{g.initial ? RVSLControlDescription::dateFromText(*g.initial, now) : now};
  struct PickerLayout {
    Rect frame;
    DatePicker::Style style;
    unsigned elements;
  };
  // There are four pickers (date text, time text, calendar, clock), and each shows the same
  // initial date under the same limits.
  const PickerLayout layouts[] = {
      {Rect(x0 + 46, g.top - kRow - t, 110, kRow), DatePicker::Style::TextFieldAndStepper,
       DatePicker::kYearMonthDay},
      {Rect(x0 + 196, g.top - kRow - t, 95, kRow), DatePicker::Style::TextFieldAndStepper,
       DatePicker::kHourMinuteSecond},
      {Rect(x0 + kIconColumn, g.top - kRow - 155 - t, 155, 155), DatePicker::Style::ClockAndCalendar,
       DatePicker::kYearMonthDay},
      {Rect(x0 + 179, g.top - kRow - 130 - t, 130, 130), DatePicker::Style::ClockAndCalendar,
       DatePicker::kHourMinuteSecond},
  };
  for (const PickerLayout& layout : layouts) {
    auto picker = std::make_shared<DatePicker>(layout.frame);
    picker->setDatePickerStyle(layout.style);
    picker->setDatePickerElements(layout.elements);
    picker->setEnabled(true);
    if (isNonEmpty(min)) picker->setMinDate(platform::Date{RVSLControlDescription::dateFromText(*min, now)});
    if (isNonEmpty(max)) picker->setMaxDate(platform::Date{RVSLControlDescription::dateFromText(*max, now)});
    picker->setDateValue(initial);
    picker->setTarget(this);
    picker->setAction("datePickerAction:");
    if (d.isTargetOnlyHidden()) picker->setHidden(true);
    addSubview(picker);
    datePickers.push_back(picker);
  }
}

void RVSLUI::buildChildren(const Geometry& g) {
  const std::vector<std::string> keywords = control_dictionary.otherControls();
  if (keywords.empty()) return;
  // Without a shared description file, each child is looked up in an empty dictionary.
  const auto file = RVSLControlDescription::sharedDescriptionFile(bundle.get());
  static const Dictionary kNone;
  const Dictionary& descriptions = file ? *file : kNone;
  std::vector<RVSLControlDescription> children;
  for (const std::string& keyword : keywords)
    children.push_back(RVSLControlDescription::descriptionFor(descriptions, keyword));

  const std::size_t m = children.size();
  // acc is the distance from the parent's top down to the current child's frame bottom, offset
  // upward by the indent.
  double acc = kChildRow;
  double indent = 0;
  int n = 1;  // columns of the open row (1: no row open)
  int column = 0;
  for (std::size_t i = 0; i < m; ++i) {
    // Once a child is a paragraph, it and every later child are indented.
    if (children[i].isParagraph()) indent = 18;
    if (n == 1) {
      // A row holds this child and the joined children that follow it.
      for (std::size_t j = i; j < m && children[j].holizontally(); ++j) ++n;
      column = 0;
    }
    if (n > 1) ++column;
    // A first child that opens no row starts below the parent's own rows.
    if (i == 0 && n == 1) acc += getControlHeight();

    auto child = std::make_shared<RVSLUI>(
        Rect(column * g.width / n, g.top - acc + indent, g.width, kChildRow - indent));
    child->setControlDictionary(children[i].dictionary(), bundle);
    child->updateControl(g.paneName);
    // acc grows only when the next child is not joined, so the members of a row share one y. A
    // slider adds an extra row for its stop labels.
    if (i + 1 < m && !children[i + 1].holizontally())
      acc += child->getControlHeight() + (children[i].kind() == Kind::Slider ? kRow : 0);
    addSubview(child);
    child_controls.push_back(child);
    // The row closes after its last column, so the next child may open a new one.
    if (n > 1 && column >= n - 1) {
      n = 1;
      column = 0;
    }
  }
}

// The height is derived from the description and line_count alone, not from the frame or the built
// parts.
double RVSLUI::getControlHeight() const {
  const RVSLControlDescription& d = control_dictionary;
  const std::string type = d.controlType();
  // A group member that is not the main control, when there is a group title, reserves an extra
  // row for that title.
  const bool grouped = d.hasGroupMain() && !d.isGroupMain() && d.groupTitle();
  const bool hasText = !d.text().empty();
  double height = 0;
  if (type == "CheckBox") {
    height = kRow * (grouped ? line_count + 1 : line_count);
  } else if (d.isTextEntryType()) {
    height = (grouped ? 2 * kRow : kRow) + (hasText ? kRow : 0);
  } else if (type == "PopupButton" || type == "Slider") {
    height = hasText ? 2 * kRow : kRow;
  } else if (type == "RadioButton" || type == "HRadioButton") {
    // Radio lists count 20 points per choice, not a full row; a negative choice count counts as
    // zero.
    height = 20.0 * std::max(0, d.getChoicesCount()) + (hasText ? kRow : 0);
  } else if (type == "DatePicker") {
    const auto label = d.textOf("text");
    // A "text" key present but empty saves the 24-point title row: 179 instead of 203.
    height = label && label->empty() ? 179 : 203;
  }
  // Each blank line the description asks for adds one row, but only to kinds that have a height at
  // all.
  if (height != 0) height += kRow * static_cast<double>(d.blankLineCount());
  return height;
}

}  // namespace ComTavRinKZ2M4_Plugin
