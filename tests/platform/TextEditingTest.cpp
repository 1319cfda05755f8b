/*
 * Tests how a window moves keyboard focus between views and how text fields are edited through a
 * field editor that the window lends them. Focusing a field makes the editor, not the field, the
 * first responder. Edits flow from the editor back to the field, which reports begin, change,
 * should-end and end to its delegate, applies a formatter when committing, and may send its
 * action. The fixture puts two fields a and b in a window and attaches the recorder to a only, so
 * every logged call comes from a. A final test covers closing, centring and sizing a window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/Formatter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using platform::Value;

namespace {

// A view that takes the focus and may refuse to give it up.
struct Sticky : View {
  // Decides whether this view gives up the focus when asked.
  bool letGo = true;
  bool acceptsFirstResponder() const override { return true; }
  bool resignFirstResponder() override { return letGo; }
};

// Records what a text field tells its delegate.
struct Recorder : TextFieldDelegate {
  // Each entry carries the field's text at the moment of the call, so the log shows both order and
  // content.
  std::vector<std::string> calls;
  bool allowEnd = true;
  void controlTextDidBeginEditing(TextField& f) override { calls.push_back("begin:" + f.stringValue()); }
  void controlTextDidChange(TextField& f) override { calls.push_back("change:" + f.stringValue()); }
  bool controlTextShouldEndEditing(TextField&, FieldEditor& e) override {
    calls.push_back("should-end:" + e.string());
    // Returning false vetoes the end of editing and keeps the editor focused.
    return allowEnd;
  }
  void controlTextDidEndEditing(TextField& f, TextMovement m) override {
    calls.push_back(std::string("end:") + f.stringValue() + (m == TextMovement::Return ? " (Return)" : ""));
  }
};

// Object values are whole numbers; only digits may be typed.
struct IntegerFormatter : Formatter {
  std::optional<std::string> stringForObjectValue(const Value& v) const override {
    // Non-numbers get no text, which tells the caller the formatter cannot display them.
    if (!v.isNumber()) return std::nullopt;
    return std::to_string(v.intValue());
  }
  bool getObjectValue(Value* object, const std::string& s, std::string* error) const override {
    if (!object) return false;
    // Empty text and any non-digit are rejected, so "12" yields Value(12) but "" or "1x" fails.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) {
      if (error) *error = "not a number";
      return false;
    }
    *object = Value(std::stoll(s));
    return true;
  }
  bool isPartialStringValid(const std::string& s, std::optional<std::string>*, std::string*) const override {
    // The empty string passes here, unlike getObjectValue, so a field may be cleared while typing
    // but cannot be committed empty.
    return s.find_first_not_of("0123456789") == std::string::npos;
  }
};

// A field editor that will not let go while its text is empty (as dialogs
// give to fields that must not stay empty).
struct NoEmptyEditor : FieldEditor {
  int refusals = 0;
  bool resignFirstResponder() override {
    // Refuses while the text is empty and counts each refusal. Otherwise it defers to the normal
    // resign.
    if (string().empty()) {
      ++refusals;
      return false;
    }
    return FieldEditor::resignFirstResponder();
  }
};

struct Delegate : WindowDelegate {
  std::shared_ptr<NoEmptyEditor> own = std::make_shared<NoEmptyEditor>();
  View* special = nullptr;
  std::shared_ptr<FieldEditor> windowWillReturnFieldEditor(Window&, View* client) override {
    // Only the chosen client gets the custom editor. nullptr lets the window use its shared
    // editor.
    return client == special ? own : nullptr;
  }
};

struct TextEditing : ::testing::Test {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 400, 300));
  std::shared_ptr<TextField> a = std::make_shared<TextField>(Rect(10, 10, 100, 22));
  std::shared_ptr<TextField> b = std::make_shared<TextField>(Rect(10, 40, 100, 22));
  Recorder recorder;
  void SetUp() override {
    window->contentView()->addSubview(a);
    window->contentView()->addSubview(b);
    // The recorder is a fixture member, so it outlives the field that points to it.
    a->setDelegate(&recorder);
  }
};

TEST(FirstResponder, ARefusalKeepsTheFocus) {
  Window window(Rect(0, 0, 200, 100));
  auto sticky = std::make_shared<Sticky>();
  auto other = std::make_shared<Sticky>();
  auto plain = std::make_shared<View>();
  // Each Sticky is converted to shared_ptr<View> so the initializer list has one element type.
  for (auto v : {std::shared_ptr<View>(sticky), std::shared_ptr<View>(other), plain})
    window.contentView()->addSubview(v);
  // This view is never added to the window.
  Sticky outside;

  EXPECT_TRUE(window.makeFirstResponder(sticky.get()));
  sticky->letGo = false;
  EXPECT_FALSE(window.makeFirstResponder(other.get()));
  // While the holder refuses, even clearing the focus with nullptr fails.
  EXPECT_FALSE(window.makeFirstResponder(nullptr));
  EXPECT_EQ(window.firstResponder(), sticky.get());
  // Views that cannot take the focus are refused before the holder is asked.
  EXPECT_FALSE(window.makeFirstResponder(plain.get()));
  // A view outside the window is refused.
  EXPECT_FALSE(window.makeFirstResponder(&outside));
  sticky->letGo = true;
  EXPECT_TRUE(window.makeFirstResponder(other.get()));
  EXPECT_EQ(window.firstResponder(), other.get());
  // A focused view that leaves the window takes the focus with it.
  other->removeFromSuperview();
  EXPECT_EQ(window.firstResponder(), nullptr);
}

TEST_F(TextEditing, DelegateHearsBeginChangeShouldEndAndEndInOrder) {
  // Setting the value before focusing begins no editing and tells the delegate nothing.
  a->setStringValue("x");
  ASSERT_TRUE(window->makeFirstResponder(a.get()));
  EXPECT_TRUE(recorder.calls.empty());  // focus alone is not editing
  // The focused object is the field editor lent to a, not a itself.
  EXPECT_EQ(window->firstResponder(), a->currentEditor());
  EXPECT_EQ(a->currentEditor()->delegate(), a.get());
  // Focusing selects the whole text: location 0, length 1 for "x".
  EXPECT_EQ(a->currentEditor()->selectedRange(), (TextRange{0, 1}));

  // Typing "a" replaces the selected "x", then "b" follows, so each character logs a change. begin
  // still carries the old text "x".
  ASSERT_TRUE(a->typeText("ab"));
  ASSERT_TRUE(window->makeFirstResponder(b.get()));
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"begin:x", "change:a", "change:ab", "should-end:ab", "end:ab"}));
  EXPECT_EQ(a->stringValue(), "ab");
  // The end committed the editor's text to the field and finished editing.
  EXPECT_FALSE(a->isEditing());
  // One shared editor per window, now lent to b.
  EXPECT_EQ(window->firstResponder(), b->currentEditor());

  // Leaving without a change is not asked, only told.
  recorder.calls.clear();
  ASSERT_TRUE(window->makeFirstResponder(a.get()));
  ASSERT_TRUE(window->makeFirstResponder(nullptr));
  // With no change since focusing, the delegate is not asked should-end and only hears end.
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"end:ab"});
}

TEST_F(TextEditing, RefusingToEndKeepsEditingUntilForced) {
  bool actionSent = false;
  a->setAction("textAction:", [&](View*) { actionSent = true; });
  recorder.allowEnd = false;
  ASSERT_TRUE(a->typeText("draft"));
  // The vetoed end keeps a editing and focused, and commitEditing is vetoed the same way.
  EXPECT_FALSE(window->makeFirstResponder(b.get()));
  EXPECT_FALSE(a->commitEditing());
  EXPECT_TRUE(a->isEditing());
  EXPECT_EQ(window->editedField(), a.get());

  // endEditingFor(nullptr) ends editing without asking the delegate. The typed text is kept and no
  // action is sent, because the movement is not Return.
  window->endEditingFor(nullptr);  // not asked
  EXPECT_FALSE(a->isEditing());
  EXPECT_EQ(window->firstResponder(), nullptr);
  EXPECT_EQ(a->stringValue(), "draft");
  EXPECT_EQ(recorder.calls.back(), "end:draft");
  EXPECT_FALSE(actionSent);

  // Return ends editing and sends the action.
  recorder.allowEnd = true;
  // The end message below shows "final" and not "draftfinal", so refocusing selected the old text
  // and typing replaced it.
  ASSERT_TRUE(a->typeText("final"));
  // The newline ends editing with the Return movement, and that is what sends the action.
  EXPECT_TRUE(a->currentEditor()->insertNewline());
  EXPECT_EQ(recorder.calls.back(), "end:final (Return)");
  EXPECT_TRUE(actionSent);
}

TEST_F(TextEditing, FormatterTurnsTextIntoObjectValues) {
  a->setFormatter(std::make_shared<IntegerFormatter>());
  // The field shows the formatter's text for the object value.
  a->setObjectValue(Value(7));
  EXPECT_EQ(a->stringValue(), "7");

  int beeps = Application::shared().beepCount();
  // The partial check fails at "1x", which beeps once and stops the typing, so "2" is never typed
  // and the editor keeps "1".
  EXPECT_FALSE(a->typeText("1x2"));  // the x is refused
  EXPECT_EQ(Application::shared().beepCount(), beeps + 1);
  EXPECT_EQ(a->currentEditor()->string(), "1");
  // The paste lands at the caret after "1", giving "12".
  ASSERT_TRUE(a->pasteText("2"));
  // While editing, objectValue parses the editor's current text rather than the last committed
  // value.
  EXPECT_EQ(a->objectValue(), Value(12));  // read while editing
  ASSERT_TRUE(a->commitEditing());
  EXPECT_EQ(a->objectValue(), Value(12));
  // The value comes from std::stoll, so it is an integer.
  EXPECT_TRUE(a->objectValue().isInteger());

  // A text the formatter cannot read does not end editing.
  ASSERT_TRUE(a->typeText(""));
  // getObjectValue rejects what is left in the editor, so the commit fails, beeps and editing goes
  // on.
  EXPECT_FALSE(a->commitEditing());
  EXPECT_EQ(Application::shared().beepCount(), beeps + 2);
  // Aborting drops the editor's text and keeps the last committed value, 12.
  a->abortEditing();
  EXPECT_EQ(a->objectValue(), Value(12));
}

TEST_F(TextEditing, WindowDelegateMayLendAFieldItsOwnEditor) {
  Delegate delegate;
  delegate.special = b.get();
  window->setDelegate(&delegate);
  // Empty text makes the custom editor refuse to let go once b is focused.
  b->setStringValue("");
  ASSERT_TRUE(window->makeFirstResponder(b.get()));
  EXPECT_EQ(b->currentEditor(), delegate.own.get());
  EXPECT_FALSE(window->makeFirstResponder(a.get()));
  EXPECT_EQ(delegate.own->refusals, 1);
  // Once the text is not empty, the editor resigns and the value reaches b.
  ASSERT_TRUE(b->typeText("someone@example.com"));
  EXPECT_TRUE(window->makeFirstResponder(a.get()));
  EXPECT_EQ(b->stringValue(), "someone@example.com");
  // Other fields keep the shared editor.
  EXPECT_NE(a->currentEditor(), delegate.own.get());
  // fieldEditor(false, nullptr) returns the shared editor, which a keeps using.
  EXPECT_EQ(a->currentEditor(), window->fieldEditor(false, nullptr).get());
  // The delegate is a local while the window is a fixture member, so the pointer is cleared before
  // the delegate is destroyed.
  window->setDelegate(nullptr);
}

TEST_F(TextEditing, EditorCountsCharactersAndFieldsThatCannotBeEditedRefuse) {
  // Ranges count characters, not bytes: two characters, six UTF-8 bytes, leave the caret at 2.
  ASSERT_TRUE(a->typeText("日本"));
  FieldEditor* editor = a->currentEditor();
  EXPECT_EQ(editor->selectedRange(), (TextRange{2, 0}));
  // {0, 1} selects the first character, which insertText replaces.
  editor->setSelectedRange({0, 1});
  ASSERT_TRUE(editor->insertText("X"));
  EXPECT_EQ(editor->string(), "X本");
  // With the caret after "X" and nothing selected, deleting backward removes "X".
  ASSERT_TRUE(editor->deleteBackward());
  EXPECT_EQ(editor->string(), "本");
  // A range past the end is clamped to an empty range at the end of the one-character text.
  editor->setSelectedRange({5, 9});
  EXPECT_EQ(editor->selectedRange(), (TextRange{1, 0}));

  auto label = TextField::label("Job name:");
  window->contentView()->addSubview(label);
  EXPECT_FALSE(label->typeText("x"));
  EXPECT_FALSE(window->makeFirstResponder(label.get()));
  // A disabled field refuses typing just as a label does.
  b->setEnabled(false);
  EXPECT_FALSE(b->typeText("x"));
  EXPECT_TRUE(a->isEditing());  // untouched by the refusals

  // A field that leaves the window while edited stops editing, keeping its old text.
  a->removeFromSuperview();
  EXPECT_FALSE(a->isEditing());
  EXPECT_EQ(window->firstResponder(), nullptr);
  EXPECT_EQ(a->stringValue(), "");
}

TEST(Windows, CloseVisibilityCentreAndContent) {
  struct Guard : WindowDelegate {
    bool allow = false;
    int willClose = 0;
    bool windowShouldClose(Window&) override { return allow; }
    void windowWillClose(Window&) override { ++willClose; }
  } guard;
  // The window is borderless, so only the delegate decides whether it may close.
  Window window(Rect(5, 5, 400, 300), kBorderlessWindowMask);
  window.setDelegate(&guard);
  window.makeKeyAndOrderFront();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isKeyWindow());
  // The guard refuses, so the window stays visible and windowWillClose is not called.
  EXPECT_FALSE(window.performClose());
  EXPECT_TRUE(window.isVisible());
  guard.allow = true;
  EXPECT_TRUE(window.performClose());
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isKeyWindow());
  // Only the allowed close notified the delegate.
  EXPECT_EQ(guard.willClose, 1);

  Application::shared().setScreenFrame(Rect(0, 0, 1440, 900));
  window.center();
  // Horizontally x = (1440 - 400) / 2 = 520. Vertically the origin lands at 400, not the midpoint
  // 300.
  EXPECT_EQ(window.frame(), Rect(520, 400, 400, 300));
  window.setContentSize(Size{200, 100});
  // The content view follows the new content size, with its origin at 0, 0.
  EXPECT_EQ(window.contentView()->frame(), Rect(0, 0, 200, 100));
  auto content = std::make_shared<View>();
  auto child = std::make_shared<View>();
  content->addSubview(child);
  // The new content view is sized to the current content size, and its subviews now report this
  // window.
  window.setContentView(content);
  EXPECT_EQ(child->window(), &window);
  EXPECT_EQ(content->frame(), Rect(0, 0, 200, 100));
  window.setDelegate(nullptr);
}

}  // namespace
