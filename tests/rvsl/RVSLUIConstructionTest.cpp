// Building option controls: the parts of each kind and their geometry in
// points (origin at the lower left of the control), children, heights.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/ClassRegistry.h"
#include "rvsl/RVSLUIFixture.h"
#include "util/RVSLSecureTextField.h"
#include "util/RVSLTextField.h"

using namespace rvsltest;
using ComTavRinKZ2M4_Plugin::RVSLSecureTextField;
using ComTavRinKZ2M4_Plugin::RVSLTextField;
using ::testing::ElementsAre;

namespace {

using Construction = RVSLUITest;

// Returns null when the text part is absent or is not an RVSLTextField, for example a secure
// field, because dynamic_cast on a null or mismatched pointer yields null.
RVSLTextField* numberFieldOf(const RVSLUI& control) {
  return dynamic_cast<RVSLTextField*>(control.text.get());
}

// With limits "0.5" and "99.25" the field gets unit 4 and a step of 0.01. The parts sit side by
// side from x 24: field 49 wide, stepper at 24 + 49 = 73, and description at 73 + 24 = 97, which
// leaves 300 - 97 = 203. The two "%@" in desc_text are filled with the minimum and then the
// maximum.
TEST_F(Construction, NumberFieldTakesItsPrecisionAndWidthFromTheLimits) {
  Dictionary description = numberDescription("0.5", "99.25");
  description["desc_text"] = Value("%@ - %@");
  auto control = build(description);
  RVSLTextField* field = numberFieldOf(*control);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->unit(), 4);
  EXPECT_DOUBLE_EQ(control->stepper->increment(), 0.01);
  EXPECT_EQ(control->titleText->frame(), Rect(24, 48, 276, 20));
  EXPECT_EQ(field->frame(), Rect(24, 24, 49, 24));
  EXPECT_EQ(control->stepper->frame(), Rect(73, 24, 24, 24));
  EXPECT_EQ(control->descText->frame(), Rect(97, 24, 203, 20));
  EXPECT_EQ(control->descText->stringValue(), "0.5 - 99.25");
  EXPECT_EQ(field->minValue(), 0.5);
  EXPECT_EQ(field->maxValue(), 99.25);
  EXPECT_EQ(control->stepper->minValue(), 0.5);
  EXPECT_EQ(control->stepper->maxValue(), 99.25);
  EXPECT_FALSE(control->stepper->valueWraps());
  EXPECT_TRUE(control->stepper->autorepeat());
  EXPECT_TRUE(field->isNumeric());
  EXPECT_EQ(field->keyword(), "Copies");
  // With no value given, both the field and the stepper start at 1.
  EXPECT_EQ(field->stringValue(), "1");  // no initial value
  EXPECT_EQ(control->stepper->doubleValue(), 1);

  // In these rows the step is 1 for unit 0, and 0.1, 0.01 and 0.001 for units 3, 4 and 5. The
  // width does not follow from the unit alone: unit 5 gives 49 for "0.125"/"1.5" but 42 for
  // "0"/"99.9". Any missing limit gives width 100.
  struct Case {
    const char* min;
    const char* max;
    int unit;
    double step;
    double width;
  } cases[] = {
      {"1", "10", 0, 1, 28},           {"0.5", "9.5", 3, 0.1, 35},    {"0.125", "1.5", 5, 0.001, 49},
      {"0", "99.9", 5, 0.001, 42},  // a limit without "." counts as more than two decimals
      {"0.5", nullptr, 5, 0.001, 100}, {nullptr, nullptr, 0, 1, 100},
  };
  for (const Case& c : cases) {
    auto built = build(numberDescription(c.min, c.max));
    // Labels each failure with its limits, using "-" for a missing one.
    SCOPED_TRACE(std::string(c.min ? c.min : "-") + " " + (c.max ? c.max : "-"));
    EXPECT_EQ(numberFieldOf(*built)->unit(), c.unit);
    EXPECT_DOUBLE_EQ(built->stepper->increment(), c.step);
    EXPECT_EQ(built->text->frame().size.width, c.width);
  }
  // A missing limit leaves that side open.
  auto open = build(numberDescription(nullptr, nullptr));
  // With neither limit set, validation has nothing to clamp against, so -5000 survives both the
  // set and validateTextField.
  open->setStringValue("-5000");
  EXPECT_EQ(open->text->stringValue(), "-5000");
  numberFieldOf(*open)->validateTextField();
  EXPECT_EQ(open->text->stringValue(), "-5000");
}

// The icon takes 48 points from x 24. The paragraph indent adds 18, so the head column starts at
// 24 + 48 + 18 = 90 and is 36 wide. The title and field start after it at 126, and the title runs
// to 300 (174 wide).
TEST_F(Construction, NumberFieldWithIconHeadAndIndent) {
  Dictionary description = numberDescription("1", "10");
  description["isEnabledIcon"] = Value(true);
  description["head_text"] = Value("Short");
  description["isParagraph"] = Value(true);
  auto control = build(description);
  ASSERT_TRUE(control->icon_imageview_group);
  EXPECT_EQ(control->icon_imageview_group->frame(), Rect(24, 24, 48, 48));
  EXPECT_TRUE(control->icon_imageview_group->image());  // "Copies.png"
  EXPECT_EQ(control->titleText->frame(), Rect(126, 48, 174, 20));
  EXPECT_EQ(control->headText->frame(), Rect(90, 24, 36, 20));
  EXPECT_EQ(control->text->frame(), Rect(126, 24, 28, 24));
}

// Children of a parent pop-up (48 points high) in a 300 x 200 control; every
// child is a one-line check box (24 points high) unless said otherwise.
struct ChildCase {
  const char* name;
  std::vector<Dictionary> extras;  // added to each child's description
  std::vector<Rect> frames;
};

// Combines the fixture with gtest's value parameterization so each ChildCase runs as its own test.
class ChildRows : public RVSLUITest, public ::testing::WithParamInterface<ChildCase> {};

// Creates children C1, C2, … as check boxes in the pane's description file. The parent pop-up
// lists them under other_controls, and each built child must be a direct subview of the parent.
TEST_P(ChildRows, ChildrenStackBelowTheParentAndJoinRows) {
  Dictionary descriptions;
  Array keywords;
  for (std::size_t i = 0; i < GetParam().extras.size(); ++i) {
    const std::string keyword = "C" + std::to_string(i + 1);
    Dictionary child{{"mainKeyword", Value(keyword)},
                     {"control_type", Value("CheckBox")},
                     {"text", Value("Staple")},
                     {"choices", choices({{"On", "On"}, {"Off", "Off"}})}};
    // Extras overwrite the defaults, so kSlider replaces both control_type and text.
    for (const auto& [key, value] : GetParam().extras[i]) child[key] = value;
    descriptions[keyword] = Value(child);
    keywords.push_back(Value(keyword));
  }
  // Must come before build: build only makes a pane when none exists, and the children are read
  // from this pane's description file.
  makePane(descriptions);
  Dictionary parent = popupDescription();
  parent["other_controls"] = Value(keywords);
  auto control = build(parent, Rect(0, 0, 300, 200));
  std::vector<Rect> frames;
  for (const auto& child : control->childControls()) {
    frames.push_back(child->frame());
    EXPECT_EQ(child->superview(), control.get());
  }
  EXPECT_EQ(frames, GetParam().frames);
}

const Dictionary kPlain{};
// The key is spelled as the control reads it.
const Dictionary kJoined{{"holizontally", Value(true)}};
const Dictionary kParagraph{{"isParagraph", Value(true)}};
const Dictionary kSlider{{"control_type", Value("Slider")}, {"text", Value("")}};

// The first child's top is 200 - 48 = 152. Each one-row child moves the next top down 24, and a
// slider moves it down 48 (second row: 152 - 48 - 72 = 32). Joined children share a row and split
// the 300 points evenly (x 150, or 100 and 200). FirstJoinsTheParent shares the parent's row at
// top 200. A paragraph child shortens its own frame and every later frame from 72 to 54 while the
// tops keep stepping by 24 (top 128 gives y 74).
INSTANTIATE_TEST_SUITE_P(
    Grouping, ChildRows,
    ::testing::Values(
        ChildCase{"SecondJoinsTheFirst",
                  {kPlain, kJoined, kPlain},
                  {Rect(0, 80, 300, 72), Rect(150, 80, 300, 72), Rect(0, 56, 300, 72)}},
        ChildCase{"FirstJoinsTheParent", {kJoined, kPlain}, {Rect(150, 128, 300, 72), Rect(0, 104, 300, 72)}},
        ChildCase{"ThreeInARow",
                  {kPlain, kJoined, kJoined},
                  {Rect(0, 80, 300, 72), Rect(100, 80, 300, 72), Rect(200, 80, 300, 72)}},
        ChildCase{"ParagraphIndentsItAndEveryLaterChild",
                  {kPlain, kParagraph, kPlain},
                  {Rect(0, 80, 300, 72), Rect(0, 74, 300, 54), Rect(0, 50, 300, 54)}},
        ChildCase{"SliderTakesARowMore", {kSlider, kPlain}, {Rect(0, 80, 300, 72), Rect(0, 32, 300, 72)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A keyword with no description in the pane still yields a child, but it is empty. The recorder is
// created before build, so it sees everything posted during construction, and only the parent's
// keyword appears.
TEST_F(Construction, MissingChildDescriptionsBuildEmptyChildren) {
  Dictionary parent = popupDescription();
  parent["other_controls"] = strings({"Nowhere"});
  Recorder recorder;
  auto control = build(parent, Rect(0, 0, 300, 200));  // the pane has no description file
  ASSERT_EQ(control->childControls().size(), 1u);
  const auto& child = control->childControls()[0];
  EXPECT_EQ(child->mainKeyword(), std::nullopt);
  EXPECT_EQ(child->getControlHeight(), 0);
  EXPECT_TRUE(child->subviews().empty());
  EXPECT_THAT(recorder.names(), ElementsAre("StapleMode"));
}

// The child's keyword is posted before the parent's, which shows that children finish building
// first.
TEST_F(Construction, ChildrenAreAnnouncedBeforeTheirParent) {
  makePane({{"Punch", Value(checkBoxDescription())}});
  Dictionary parent = popupDescription();
  parent["other_controls"] = strings({"Punch"});
  Recorder recorder;
  build(parent, Rect(0, 0, 300, 200));
  EXPECT_THAT(recorder.names(), ElementsAre("Staple", "StapleMode"));
}

// The count is the number of carriage returns plus one, so "\r\r" gives 3. A line feed does not
// split a line.
TEST_F(Construction, LineCountsOfLabels) {
  for (auto [text, lines] : std::vector<std::pair<const char*, int>>{
           {"", 1}, {"One", 1}, {"a\rb", 2}, {"a\rb\rc", 3}, {"a\nb", 1}, {"\r\r", 3}})
    EXPECT_EQ(RVSLUI::getLineCount(text), lines) << text;
}

// "Two lines" localizes to a string with one carriage return. That makes two rows, so the height
// is 48. Both state icons are centred on the 48-point check box: 24 + 24 - 12 = 36.
TEST_F(Construction, TwoLineCheckBoxIsTwoRowsHigh) {
  Dictionary description = checkBoxDescription();
  description["text"] = Value("Two lines");
  description["isEnabledIcon"] = Value(true);
  auto control = build(description);
  EXPECT_EQ(control->lineCount(), 2);
  EXPECT_EQ(control->getControlHeight(), 48);
  EXPECT_EQ(control->checkbox->frame(), Rect(24, 24, 276, 48));
  EXPECT_EQ(control->checkbox->title(), "First line\rSecond line");
  EXPECT_EQ(control->icon_imageview_true->frame(), Rect(0, 36, 24, 24));
  EXPECT_EQ(control->icon_imageview_false->frame(), Rect(0, 36, 24, 24));

  // Under a group title that is not a group head: one row more.
  description["isGroupMain"] = Value(false);
  description["groupTitle"] = Value("Staple");
  auto grouped = build(description);
  EXPECT_EQ(grouped->getControlHeight(), 72);
  EXPECT_EQ(grouped->groupTitleText->frame(), Rect(24, 48, 276, 20));
  EXPECT_EQ(grouped->checkbox->frame(), Rect(24, 0, 276, 48));
}

// For a two-row group-head check box, the group icon is centred beside it at y 36. In the pop-up
// below, the icon aligns with the top row (y 72) of the 96-point frame.
TEST_F(Construction, GroupIconSitsBesideTheFirstRows) {
  Dictionary box = checkBoxDescription();
  box["text"] = Value("Two lines");
  box["isGroupMain"] = Value(true);
  auto control = build(box);
  ASSERT_TRUE(control->icon_imageview_group);
  EXPECT_EQ(control->icon_imageview_group->frame(), Rect(0, 36, 24, 24));

  Dictionary popup = popupDescription();
  popup["isGroupMain"] = Value(true);
  popup["groupIcon"] = Value("finishing");
  popup["groupTitle"] = Value("Staple");
  auto headed = build(popup, Rect(0, 0, 300, 96));
  EXPECT_EQ(headed->icon_imageview_group->frame(), Rect(0, 72, 24, 24));
  // groupIcon names the image file, loaded with a ".png" suffix from the pane.
  EXPECT_NE(headed->icon_imageview_group->image()->path().find("finishing.png"), std::string::npos);
  EXPECT_EQ(headed->groupTitleText->stringValue(), "Staple position");
  EXPECT_EQ(headed->groupTitleText->frame(), Rect(24, 72, 276, 20));
  EXPECT_EQ(headed->titleText->frame(), Rect(24, 48, 276, 20));
  EXPECT_EQ(headed->popupButton->frame(), Rect(24, 24, 276, 24));
}

// Four pickers are built. The text date picker and the time picker sit in the row at y 155, and
// below them are the calendar (155 square) and the clock (130 square). The title row adds 24 above
// them, making 203 rather than 179.
TEST_F(Construction, DatePickerGeometryAndHeights) {
  Dictionary description{
      {"mainKeyword", Value("PrintAt")}, {"control_type", Value("DatePicker")}, {"text", Value("Staple")}};
  auto titled = build(description, Rect(0, 0, 400, 203));
  std::vector<Rect> frames;
  for (const auto& picker : titled->datePickers) frames.push_back(picker->frame());
  EXPECT_EQ(frames, (std::vector<Rect>{Rect(46, 155, 110, 24), Rect(196, 155, 95, 24), Rect(24, 0, 155, 155),
                                       Rect(179, 25, 130, 130)}));
  using platform::ui::DatePicker;
  EXPECT_EQ(titled->datePickers[0]->datePickerStyle(), DatePicker::Style::TextFieldAndStepper);
  EXPECT_EQ(titled->datePickers[1]->datePickerElements(), DatePicker::kHourMinuteSecond);
  EXPECT_EQ(titled->datePickers[2]->datePickerStyle(), DatePicker::Style::ClockAndCalendar);
  EXPECT_EQ(titled->datePickers[2]->datePickerElements(), DatePicker::kYearMonthDay);

  description["text"] = Value("");
  // isTargetOnlyHidden hides every picker, but the frames stay the same as in the titled build.
  description["isTargetOnlyHidden"] = Value(true);
  auto untitled = build(description, Rect(0, 0, 400, 179));
  EXPECT_EQ(untitled->datePickers[0]->frame(), Rect(46, 155, 110, 24));
  EXPECT_EQ(untitled->datePickers[2]->frame(), Rect(24, 0, 155, 155));
  for (const auto& picker : untitled->datePickers) EXPECT_TRUE(picker->isHidden());

  // The height is 179 only when the text is present and empty and there are no blank lines. A
  // missing text counts as titled (203), and one blank line adds 24.
  struct Case {
    std::optional<const char*> text;
    int blankLines;
    double height;
  } cases[] = {{"", 0, 179}, {"Staple", 0, 203}, {std::nullopt, 0, 203}, {"", 1, 203}};
  for (const Case& c : cases) {
    Dictionary d{{"control_type", Value("DatePicker")}, {"blank_line_count", Value(c.blankLines)}};
    if (c.text) d["text"] = Value(*c.text);
    // No bundle and no updateControl call: the height comes from the description alone.
    RVSLUI control;
    control.setControlDictionary(d);
    EXPECT_EQ(control.getControlHeight(), c.height) << c.text.value_or("(missing)");
  }
}

// Worked values: a grouped check box is 24 + 24, and a grouped secure field is label 24 + group 24
// + field 24 = 72. A group head gains no extra row. Two blank lines under an unlabelled pop-up
// give 24 + 2 × 24 = 72. An unrecognised kind is 0 even with blank lines.
TEST_F(Construction, HeightsByKind) {
  const Dictionary grouped{{"isGroupMain", Value(false)}, {"groupTitle", Value("Staple")}};
  // Takes the dictionary by value, so each case gets its own copy with the extra keys overwritten.
  auto with = [](Dictionary d, const Dictionary& more) {
    for (const auto& [k, v] : more) d[k] = v;
    return d;
  };
  const Value three = choices({{"A", "A"}, {"B", "B"}, {"C", "C"}});
  struct Case {
    const char* name;
    Dictionary description;
    double height;
  } cases[] = {
      {"check box", {{"control_type", Value("CheckBox")}, {"text", Value("x")}}, 24},
      {"grouped check box", with({{"control_type", Value("CheckBox")}}, grouped), 48},
      {"group head check box",
       {{"control_type", Value("CheckBox")}, {"isGroupMain", Value(true)}, {"groupTitle", Value("x")}},
       24},
      {"text field", {{"control_type", Value("TextField_text")}, {"text", Value("x")}}, 48},
      {"unlabelled text field", {{"control_type", Value("TextField_text")}}, 24},
      {"grouped secure field",
       with({{"control_type", Value("SecureTextField_text")}, {"text", Value("x")}}, grouped), 72},
      {"unbuilt text kind", {{"control_type", Value("TextField_date")}}, 24},
      {"number", {{"control_type", Value("TextField_number")}, {"text", Value("x")}}, 48},
      {"pop-up", {{"control_type", Value("PopupButton")}, {"text", Value("x")}}, 48},
      {"unlabelled slider", {{"control_type", Value("Slider")}}, 24},
      {"radio list", {{"control_type", Value("RadioButton")}, {"text", Value("x")}, {"choices", three}}, 84},
      {"horizontal radio list", {{"control_type", Value("HRadioButton")}, {"choices", three}}, 60},
      {"blank lines", {{"control_type", Value("PopupButton")}, {"blank_line_count", Value(2)}}, 72},
      {"other kind", {{"control_type", Value("Label")}, {"blank_line_count", Value(2)}}, 0},
  };
  // Every case uses the default 300 × 72 frame, so the height does not depend on the frame it was
  // built in.
  for (const Case& c : cases) EXPECT_EQ(build(c.description)->getControlHeight(), c.height) << c.name;
}

// The paragraph indent puts the head column at 24 + 18 = 42 with the default width of 36. The
// title and pop-up start at 42 + 36 = 78. headTitleText sits above headText in the label row.
TEST_F(Construction, HeadColumnAndIndent) {
  Dictionary description = popupDescription();
  description["text"] = Value("Top");
  description["head_text"] = Value("Staple");
  description["head_title_text"] = Value("Bottom");
  description["isParagraph"] = Value(true);
  auto control = build(description);
  EXPECT_EQ(control->headTitleText->frame(), Rect(42, 48, 36, 20));
  EXPECT_EQ(control->headTitleText->stringValue(), "Bottom left");
  EXPECT_EQ(control->titleText->frame(), Rect(78, 48, 222, 20));
  EXPECT_EQ(control->headText->frame(), Rect(42, 24, 36, 20));
  EXPECT_EQ(control->headText->stringValue(), "Staple position");
  EXPECT_EQ(control->popupButton->frame(), Rect(78, 24, 222, 24));

  // Without a label everything moves up a row; a given width replaces 36.
  description["text"] = Value("");
  // No label row means neither the title nor the head title is created. A width of 50 moves the
  // pop-up to 42 + 50 = 92, leaving 208.
  description["head_text_width"] = Value(50);
  auto untitled = build(description);
  EXPECT_EQ(untitled->titleText, nullptr);
  EXPECT_EQ(untitled->headTitleText, nullptr);
  EXPECT_EQ(untitled->headText->frame(), Rect(42, 48, 50, 20));
  EXPECT_EQ(untitled->popupButton->frame(), Rect(92, 48, 208, 24));

  // A head text that localizes to nothing opens no column.
  description["head_text"] = Value("Blank");
  // Here the pop-up keeps the indent (42) and takes the full remaining 258.
  EXPECT_EQ(build(description)->popupButton->frame(), Rect(42, 48, 258, 24));
}

// The field and the button share a right edge at 285. With the button, the field runs from 24 to
// 181, a 4-point gap follows, then the 100-wide button. A max_digit of 0 becomes 256, and the
// EMAIL text type gives unit 7.
TEST_F(Construction, TextFieldsWithAndWithoutButton) {
  Dictionary description{{"mainKeyword", Value("Mail")}, {"control_type", Value("TextField_text")},
                         {"text", Value("Staple")},      {"text_type", Value("EMAIL")},
                         {"max_digit", Value(0)},        {"isEnabledButton", Value(true)},
                         {"button_text", Value("Top")}};
  auto control = build(description);
  auto* field = dynamic_cast<RVSLTextField*>(control->text.get());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->frame(), Rect(24, 24, 157, 24));
  EXPECT_EQ(control->button->frame(), Rect(185, 24, 100, 24));
  EXPECT_EQ(field->unit(), 7);
  EXPECT_EQ(field->maxDigit(), 256);
  EXPECT_FALSE(field->isNumeric());
  EXPECT_EQ(field->keyword(), "Mail");
  EXPECT_EQ(field->stringValue(), "");

  // In the secure variant without a button, the field alone reaches 285 (261 wide). defchoice
  // becomes the initial text. isTargetOnlyHidden hides only the field, not its title, and no
  // button is created.
  description["control_type"] = Value("SecureTextField_text");
  description["isEnabledButton"] = Value(false);
  description["isTargetOnlyHidden"] = Value(true);
  description["defchoice"] = Value("secret");
  auto secure = build(description);
  auto* masked = dynamic_cast<RVSLSecureTextField*>(secure->text.get());
  ASSERT_NE(masked, nullptr);
  EXPECT_EQ(masked->frame(), Rect(24, 24, 261, 24));
  EXPECT_EQ(masked->stringValue(), "secret");
  EXPECT_TRUE(masked->isHidden());
  EXPECT_FALSE(secure->titleText->isHidden());
  EXPECT_EQ(secure->button, nullptr);
}

// Every part built under isHidden starts hidden.
TEST_F(Construction, HiddenControlsAreBuiltHidden) {
  Dictionary description = popupDescription();
  description["isHidden"] = Value(true);
  description["isGroupMain"] = Value(true);
  description["groupTitle"] = Value("Staple");
  description["head_text"] = Value("Top");
  auto control = build(description, Rect(0, 0, 300, 96));
  const std::vector<platform::ui::View*> parts{control->icon_imageview_group.get(),
                                               control->groupTitleText.get(), control->titleText.get(),
                                               control->headText.get(), control->popupButton.get()};
  for (auto* part : parts) {
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->isHidden());
  }
  EXPECT_TRUE(control->isHidden());
  // The qualified call reaches the base view's check, which stays false even though the control's
  // own isHidden reports true.
  EXPECT_FALSE(control->View::isHiddenOrHasHiddenAncestor());  // the view itself stays shown
}

// Three choices make a 3 × 1 matrix, 72 high (24 a row), with cells as wide as the matrix. The
// "default" key selects row 0. The group icon aligns with the top row at y 72 without isGroupMain.
TEST_F(Construction, RadioListGeometry) {
  Dictionary description{{"mainKeyword", Value("StapleMode")},
                         {"control_type", Value("RadioButton")},
                         {"text", Value("Staple")},
                         {"isEnabledIcon", Value(true)},
                         {"default", Value("None")},
                         {"choices", choices({{"None", "None"}, {"Top", "Top"}, {"Bottom", "Bottom"}})}};
  auto control = build(description, Rect(0, 0, 300, 96));
  EXPECT_EQ(control->radioButtonMatrix->frame(), Rect(24, 0, 276, 72));
  EXPECT_EQ(control->radioButtonMatrix->numberOfRows(), 3);
  EXPECT_EQ(control->radioButtonMatrix->numberOfColumns(), 1);
  EXPECT_EQ(control->radioButtonMatrix->cellSize().width, 276);
  EXPECT_EQ(control->radioButtonMatrix->cellAtRow(1, 0)->title(), "Top left");
  EXPECT_EQ(control->icon_imageview_group->frame(), Rect(0, 72, 24, 24));
  EXPECT_EQ(control->radioButtonMatrix->selectedRow(), 0);  // the default

  description["text"] = Value("");
  // Without a title the matrix moves up so that its top meets the frame's top (24 + 72 = 96).
  EXPECT_EQ(build(description, Rect(0, 0, 300, 96))->radioButtonMatrix->frame(), Rect(24, 24, 276, 72));
}

// The slider spans 48 to 256, and its value 1 is the index of defchoice "N" among the choices. The
// option labels are localized, so "Short" shows as "S" and the middle stop label gets a leading
// space.
TEST_F(Construction, SliderStopsLabelsAndIcons) {
  Dictionary description{{"mainKeyword", Value("Density")},
                         {"control_type", Value("Slider")},
                         {"text", Value("Staple")},
                         {"isEnabledIcon", Value(true)},
                         {"icon", Value("missing")},
                         {"min_icon", Value("Copies")},
                         {"max_icon", Value("finishing")},
                         {"min_icon_text", Value("Light")},
                         {"max_icon_text", Value("Dark")},
                         {"defchoice", Value("N")},
                         {"choices", choices({{"L", "Light"}, {"N", "Short"}, {"D", "Dark"}})}};
  auto control = build(description, Rect(0, 0, 300, 100));
  EXPECT_EQ(control->slider->frame(), Rect(48, 50, 208, 30));
  EXPECT_EQ(control->slider->numberOfTickMarks(), 3);
  EXPECT_TRUE(control->slider->allowsTickMarkValuesOnly());
  EXPECT_EQ(control->slider->doubleValue(), 1);
  EXPECT_THAT(control->optionsKey(), ElementsAre("L", "N", "D"));
  EXPECT_THAT(control->optionsText(), ElementsAre("Lighter", "S", "Darker"));
  std::vector<Rect> frames;
  std::vector<std::string> texts;
  for (const auto& label : control->sliderLavelTextArray) {
    frames.push_back(label->frame());
    texts.push_back(label->stringValue());
  }
  // (208 - 13) / 2 = 97.5 points between stops, truncated.
  EXPECT_EQ(frames, (std::vector<Rect>{Rect(48, 100 - 67.2, 40, 20), Rect(145, 100 - 67.2, 40, 20),
                                       Rect(242, 100 - 67.2, 40, 20)}));
  EXPECT_THAT(texts, ElementsAre("Lighter", " S", "Darker"));

  // "Lighter" and "Darker" in Helvetica Neue Bold 15 pt: 3389 and 3168 thousandths.
  EXPECT_EQ(control->sliderStartLavelText->frame(), Rect(12, 100 - 57.6, 50.835, 20));
  EXPECT_EQ(control->sliderEndLavelText->frame(), Rect(300 - 47.52, 100 - 57.6, 47.52, 20));
  EXPECT_EQ(control->sliderEndLavelText->alignment(), platform::ui::TextAlignment::Right);
  EXPECT_EQ(control->sliderEndLavelText->font(), (platform::ui::Font{"Helvetica Neue Bold", 15}));

  // "icon" names no image: the two end icons instead.
  EXPECT_EQ(control->icon_imageview_slider, nullptr);
  // Each end icon sits just outside the slider track: 24 on the left and 256 on the right.
  EXPECT_EQ(control->icon_imageview_slider_min->frame(), Rect(24, 58, 24, 24));
  EXPECT_EQ(control->icon_imageview_slider_max->frame(), Rect(256, 58, 24, 24));
  description["icon"] = Value("Copies");
  auto single = build(description, Rect(0, 0, 300, 100));
  EXPECT_EQ(single->icon_imageview_slider->frame(), Rect(24, 58, 24, 24));
  EXPECT_EQ(single->icon_imageview_slider_min, nullptr);

  // Without choices: the integer range, ten tick marks, 50 at first.
  auto plain = build({{"mainKeyword", Value("Density")},
                      {"control_type", Value("Slider")},
                      {"min", Value("-10.7")},
                      {"max", Value("90.9")}},
                     Rect(0, 0, 300, 100));
  // -10.7 becomes -10 rather than -11, so the limits are truncated toward zero.
  EXPECT_EQ(plain->slider->minValue(), -10);
  EXPECT_EQ(plain->slider->maxValue(), 90);
  EXPECT_EQ(plain->slider->numberOfTickMarks(), 10);
  EXPECT_EQ(plain->slider->doubleValue(), 50);
  EXPECT_TRUE(plain->sliderLavelTextArray.empty());
}

// text_<pane name> replaces text only when the build names that pane. text_for_message overrides
// the message label when no pane name is given.
TEST_F(Construction, LabelsForANamedPane) {
  Dictionary description = popupDescription();
  description["text_Finishing"] = Value("Top");
  auto inPane = build(description, Rect(0, 0, 300, 72), "Finishing");
  EXPECT_EQ(inPane->titleText->stringValue(), "Top left");
  EXPECT_EQ(inPane->mainKeywordText(), "Top left");
  auto elsewhere = build(description, Rect(0, 0, 300, 72), "Layout");
  EXPECT_EQ(elsewhere->titleText->stringValue(), "Staple position");
  description["text_for_message"] = Value("Bottom");
  EXPECT_EQ(build(description)->mainKeywordText(), "Bottom left");
}

// Running updateControl a second time must not pile up parts. The subview count and the single
// child stay the same, the pop-up is a new object, and the discarded pop-up loses its target.
TEST_F(Construction, RebuildingReplacesTheParts) {
  makePane({{"Punch", Value(checkBoxDescription())}});
  Dictionary description = popupDescription();
  description["other_controls"] = strings({"Punch"});
  auto control = build(description, Rect(0, 0, 300, 200));
  const std::size_t parts = control->subviews().size();
  auto oldPopup = control->popupButton;
  control->updateControl();
  EXPECT_EQ(control->subviews().size(), parts);
  EXPECT_EQ(control->childControls().size(), 1u);
  EXPECT_NE(control->popupButton, oldPopup);
  EXPECT_EQ(oldPopup->target(), nullptr);  // a part let go calls back no more
}

// The registry creates the view from its class name alone, and the result must be an RVSLUI
// reporting that same name.
TEST_F(Construction, LayoutsNameTheClass) {
  auto view = platform::ui::ClassRegistry::shared().makeView("RVSLUI");
  ASSERT_NE(dynamic_cast<RVSLUI*>(view.get()), nullptr);
  EXPECT_EQ(view->className(), "RVSLUI");
}

}  // namespace
