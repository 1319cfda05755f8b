/*
 * Checks NoEmptyTextField and MailAddressTextField through a scripted user. While a field of
 * either kind in a visible window is being edited and empty, the window refuses to move the focus
 * and shows an alert as a sheet. The alert names the field by its represented "title", or "--"
 * without one, or it asks for an address. A hidden window, or a field editor lent by the window's
 * delegate, lets the focus go.
 */
#include <gtest/gtest.h>

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/Window.h"
#include "util/MailAddressTextField.h"
#include "util/NoEmptyTextField.h"

using namespace ComTavRinKZ2M4_Plugin;
using platform::Dictionary;
using platform::Value;
using platform::ui::Rect;
using platform::ui::ScriptedInteraction;
using platform::ui::TextField;
using platform::ui::Window;

namespace {

// A dialog window with a field that must not stay empty and another one to
// move the focus to.
struct NoEmptyFields : ::testing::Test {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 300, 200));
  std::shared_ptr<NoEmptyTextField> name = std::make_shared<NoEmptyTextField>(Rect(10, 100, 200, 22));
  std::shared_ptr<MailAddressTextField> mail = std::make_shared<MailAddressTextField>(Rect(10, 70, 200, 22));
  std::shared_ptr<TextField> other = std::make_shared<TextField>(Rect(10, 40, 200, 22));
  ScriptedInteraction user;

  void SetUp() override {
    // The alert text is built from this dictionary's "title", giving "Enter the Job name.".
    name->setRepresentedObject(Value(Dictionary{{"title", Value("Job name")}}));
    for (auto field : {std::shared_ptr<TextField>(name), std::shared_ptr<TextField>(mail), other})
      window->contentView()->addSubview(field);
    // Ordering the window front matters: once the window is ordered out, the empty field no longer
    // holds the focus.
    window->orderFront();
  }
};

}  // namespace

TEST_F(NoEmptyFields, AnEmptyFieldInAVisibleWindowKeepsTheFocusAndAsks) {
  ASSERT_TRUE(name->selectText());
  // Editing goes through the field's own editor class, not a plain field editor.
  EXPECT_EQ(name->currentEditor()->className(), "NoEmptyFieldEditor");

  EXPECT_FALSE(window->makeFirstResponder(other.get()));
  EXPECT_TRUE(name->isEditing());
  EXPECT_EQ(window->firstResponder(), name->currentEditor());
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_EQ(user.alerts()[0].messageText, "Enter the Job name.");
  EXPECT_TRUE(user.alerts()[0].asSheet);

  // Once it has a text it may be left.
  ASSERT_TRUE(name->typeText("Proof"));
  EXPECT_TRUE(window->makeFirstResponder(other.get()));
  EXPECT_FALSE(name->isEditing());
  EXPECT_EQ(name->stringValue(), "Proof");
  // Leaving the field with text in it raises no second alert.
  EXPECT_EQ(user.alerts().size(), 1u);
}

TEST_F(NoEmptyFields, AHiddenWindowLetsGo) {
  ASSERT_TRUE(name->selectText());
  window->orderOut();
  EXPECT_TRUE(window->makeFirstResponder(other.get()));
  EXPECT_FALSE(name->isEditing());
  EXPECT_TRUE(user.alerts().empty());
}

TEST_F(NoEmptyFields, MessagesNameTheFieldOrTheAddress) {
  // Without a represented title the field is named "--".
  name->setRepresentedObject(Value("not a dictionary"));
  ASSERT_TRUE(name->selectText());
  EXPECT_FALSE(window->makeFirstResponder(other.get()));
  ASSERT_TRUE(name->typeText("x"));

  ASSERT_TRUE(window->makeFirstResponder(mail.get()));
  EXPECT_EQ(mail->currentEditor()->className(), "MailAddressFieldEditor");
  // The mail field is still empty when it gets the focus, so leaving it is refused the same way,
  // with its own message.
  EXPECT_FALSE(window->makeFirstResponder(other.get()));
  // Only emptiness is tested, not the address.
  ASSERT_TRUE(mail->typeText("not an address"));
  EXPECT_TRUE(window->makeFirstResponder(other.get()));

  // There is one alert for each refused focus change: first the name field's with the "--" title,
  // then the mail field's.
  ASSERT_EQ(user.alerts().size(), 2u);
  EXPECT_EQ(user.alerts()[0].messageText, "Enter the --.");
  EXPECT_EQ(user.alerts()[1].messageText, "Enter a valid E-mail address.");
}

// When the window's delegate returns its own field editor, that editor is used instead of the
// fields' editor classes, and the empty field can then be left.
TEST_F(NoEmptyFields, AWindowDelegatesEditorStillComesFirst) {
  struct Lender : platform::ui::WindowDelegate {
    std::shared_ptr<platform::ui::FieldEditor> editor = std::make_shared<platform::ui::FieldEditor>();
    std::shared_ptr<platform::ui::FieldEditor> windowWillReturnFieldEditor(Window&,
                                                                           platform::ui::View*) override {
      return editor;
    }
  } lender;
  window->setDelegate(&lender);
  ASSERT_TRUE(name->selectText());
  EXPECT_EQ(name->currentEditor(), lender.editor.get());
  EXPECT_TRUE(window->makeFirstResponder(other.get()));
  // Cleared before lender, a local, goes out of scope, since the window was given only its
  // address.
  window->setDelegate(nullptr);
}

TEST(NoEmptyFieldLayout, LayoutsNameBothFields) {
  auto& registry = platform::ui::ClassRegistry::shared();
  // Both classes can be made by name from the class registry, which is how a layout names them.
  EXPECT_TRUE(std::dynamic_pointer_cast<NoEmptyTextField>(registry.makeView("NoEmptyTextField")));
  EXPECT_TRUE(std::dynamic_pointer_cast<MailAddressTextField>(registry.makeView("MailAddressTextField")));
}
