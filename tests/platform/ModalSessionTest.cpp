/*
 * Drives modal sessions, alerts, sheets, file panels and application state with no real user: a
 * ScriptedInteraction answers each modal window, sheet or alert with queued steps or answers, and
 * records what it saw. The Dialog helper builds a panel whose OK and Cancel actions end the
 * session with codes 1 and 0. The tests check the codes each path returns, the order in which
 * nested sessions and queued sheets end, what happens when nothing answers, and how beeps and
 * active-state observers are counted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using platform::RunLoop;

namespace {

// The shared Application, on which every session, sheet and hook in these tests runs.
Application& app() { return Application::shared(); }

// A dialog with a name field and OK / Cancel buttons whose actions end the
// modal session as a dialog controller's would.
struct Dialog {
  // Each Dialog has its own panel and controls, so several can exist at once for the nested
  // session and sheet tests.
  std::shared_ptr<Panel> window = std::make_shared<Panel>(Rect(0, 0, 300, 120));
  std::shared_ptr<TextField> name = std::make_shared<TextField>(Rect(20, 60, 200, 22));
  std::shared_ptr<Button> ok = Button::pushButton("OK", Rect(200, 10, 80, 32));
  std::shared_ptr<Button> cancel = Button::pushButton("Cancel", Rect(110, 10, 80, 32));
  std::string nameAtOK;

  // OK records the field text before it stops the session, so nameAtOK shows what the field held
  // when OK was pressed.
  explicit Dialog(std::string title = "Job name setting") {
    window->setTitle(std::move(title));
    name->setIdentifier("name");
    ok->setKeyEquivalent("\r");
    // The action captures this, so a Dialog must not be moved or copied while its window can still
    // send the action.
    ok->setAction("okButton:", [this](View*) {
      nameAtOK = name->stringValue();
      app().stopModalWithCode(1);
    });
    cancel->setAction("cancelButton:", [](View*) { app().stopModalWithCode(0); });
    for (auto v : std::vector<std::shared_ptr<View>>{name, ok, cancel}) window->contentView()->addSubview(v);
  }
};

TEST(ModalSession, EndsWithTheCodeItWasStoppedWith) {
  struct Case {
    const char* what;
    std::function<void()> end;
    long code;
  } cases[] = {
      {"stop", [] { app().stopModal(); }, kModalResponseStop},
      {"abort", [] { app().abortModal(); }, kModalResponseAbort},
      {"custom code", [] { app().stopModalWithCode(42); }, 42},
  };
  // Each case runs a fresh session, and the onModalWindow step ends it in its own way.
  for (auto& c : cases) {
    Dialog dialog;
    ScriptedInteraction user;
    user.onModalWindow([&](Window& w) {
      EXPECT_EQ(app().modalWindow(), &w);
      EXPECT_EQ(app().modalSessionDepth(), 1);
      // Ending the session from inside the hook step makes runModalForWindow return that case's
      // code.
      c.end();
    });
    EXPECT_EQ(app().runModalForWindow(*dialog.window), c.code) << c.what;
    EXPECT_EQ(app().modalWindow(), nullptr);
    // Ending a session does not hide the window.
    EXPECT_TRUE(dialog.window->isVisible());
  }
  // Outside any session stopping does nothing.
  app().stopModal();
  EXPECT_EQ(app().modalSessionDepth(), 0);
}

TEST(ModalSession, WorkDeferredToTheModalModeCanEndIt) {
  Dialog dialog;
  ScriptedInteraction user;
  bool defaultWorkRan = false;
  user.onModalWindow([&](Window&) {
    // The stop is queued for the modal-panel mode with a short delay, so the session ends through
    // its run loop and not from inside the step.
    RunLoop::current().perform([] { app().stopModalWithCode(7); }, {RunLoop::kModalPanelMode}, 0.001);
    RunLoop::current().perform([&] { defaultWorkRan = true; }, {RunLoop::kDefaultMode});
  });
  EXPECT_EQ(app().runModalForWindow(*dialog.window), 7);
  // Work queued for the default mode does not run while the modal session runs in its own mode.
  EXPECT_FALSE(defaultWorkRan);  // waits for the default mode
  RunLoop::current().runOnce(RunLoop::kDefaultMode, 0);
  EXPECT_TRUE(defaultWorkRan);
}

TEST(ModalSession, NestedSessionsEndInnermostFirst) {
  Dialog outer("Detailed Settings"), inner("Job name setting");
  ScriptedInteraction user;
  std::vector<long> codes;
  // The outer window's step runs a second, nested session on the inner window; the next step in
  // the queue answers that inner session.
  user.onModalWindow([&](Window&) {
        codes.push_back(app().runModalForWindow(*inner.window));
        EXPECT_EQ(app().modalWindow(), outer.window.get());
        // Pressed once the inner session has ended, so the inner code 0 is recorded before the
        // outer code 1.
        ScriptedInteraction::pressButton(*outer.window, "OK");
      })
      .onModalWindow([&](Window& w) {
        EXPECT_EQ(app().modalSessionDepth(), 2);
        ScriptedInteraction::pressButton(w, "Cancel");
      });
  codes.push_back(app().runModalForWindow(*outer.window));
  EXPECT_EQ(codes, (std::vector<long>{0, 1}));
  ASSERT_EQ(user.modalWindows().size(), 2u);
  EXPECT_EQ(user.modalWindows()[0].title, "Detailed Settings");
  EXPECT_EQ(user.modalWindows()[1].title, "Job name setting");
}

TEST(ModalSession, HookTypesIntoAFieldAndPressesOK) {
  Dialog dialog;
  ScriptedInteraction user;
  user.onModalWindow([](Window& w) {
    ASSERT_TRUE(ScriptedInteraction::typeIntoField(w, "name", "Monthly report"));
    ASSERT_TRUE(ScriptedInteraction::pressButton(w, "OK"));
  });
  EXPECT_EQ(app().runModalForWindow(*dialog.window), 1);
  EXPECT_EQ(dialog.nameAtOK, "Monthly report");
  EXPECT_EQ(dialog.ok->action(), "okButton:");
  // The single step was used, so none remain.
  EXPECT_EQ(user.pendingModalSteps(), 0u);
}

TEST(ModalSession, ReturnKeyEndsEditingThenClicksTheDefaultButton) {
  Dialog dialog;
  ScriptedInteraction user;
  std::vector<std::string> seen;
  dialog.ok->setAction("okButton:", [&](View*) {
    seen.push_back(std::string("ok after ") + (dialog.name->isEditing() ? "editing" : "end of editing") +
                   (app().currentEvent().isReturnOrEnter() ? " by Return" : ""));
    app().stopModalWithCode(1);
  });
  user.onModalWindow([&](Window& w) {
    // typeText starts editing; the "d" key event is added to the same text, giving "abcd".
    dialog.name->typeText("abc");
    app().sendEvent(w, platform::ui::Event::keyDown("d"));
    app().sendEvent(w, platform::ui::Event::keyDown("\r"));
  });
  EXPECT_EQ(app().runModalForWindow(*dialog.window), 1);
  EXPECT_EQ(dialog.name->stringValue(), "abcd");
  EXPECT_EQ(seen, std::vector<std::string>{"ok after end of editing by Return"});
  // Once the session ends, the current event goes back to None.
  EXPECT_EQ(app().currentEvent().type, platform::ui::Event::Type::None);
}

// With no steps queued, or with no hook at all, the session aborts, and each abort logs one line
// naming the window.
TEST(ModalSession, NobodyAnsweringAbortsAndSaysSo) {
  Dialog dialog("Favorites");
  platform::LogCapture log;
  {
    ScriptedInteraction user;  // no steps
    EXPECT_EQ(app().runModalForWindow(*dialog.window), kModalResponseAbort);
    EXPECT_EQ(user.modalWindows().size(), 1u);
  }
  // setInteractionHook returns the previous hook so that it can be put back afterwards.
  auto previous = app().setInteractionHook(nullptr);
  EXPECT_EQ(app().runModalForWindow(*dialog.window), kModalResponseAbort);
  app().setInteractionHook(previous);
  std::string line = "### ## modal session for window \"Favorites\" aborted: nothing left to answer it";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{line, line}));
}

TEST(ModalSession, ARunningWindowCannotStartASecondSession) {
  Dialog dialog;
  ScriptedInteraction user;
  user.onModalWindow([&](Window& w) {
    // A window already running a modal session cannot start another; the outer session still ends
    // with code 3.
    EXPECT_THROW(app().runModalForWindow(w), platform::Exception);
    app().stopModalWithCode(3);
  });
  EXPECT_EQ(app().runModalForWindow(*dialog.window), 3);
}

TEST(Alerts, ScriptedAnswersAndRecords) {
  ScriptedInteraction user;
  // Answers are used in queue order: "No" for the first alert, the third button for the second.
  user.answerAlertWithButton("No").answerAlert(kAlertThirdButtonReturn);

  Alert conflict;
  conflict.setMessageText("The following properties cannot be set at the same time.\r");
  conflict.setInformativeText("[Staple]:[Top left]\r");
  conflict.addButtonWithTitle("Yes");
  conflict.addButtonWithTitle("No");
  EXPECT_EQ(conflict.runModal(), kAlertSecondButtonReturn);

  Alert three;
  three.setMessageText("three");
  for (auto t : {"A", "B", "C"}) three.addButtonWithTitle(t);
  EXPECT_EQ(three.runModal(), kAlertThirdButtonReturn);

  // The queue is empty: the first button answers; no buttons: an "OK" one.
  auto info = Alert::informationalAlert("Enter the job name.", "");
  // With the queue empty, the first button answers; an informational alert with no buttons gets a
  // single "OK" button.
  EXPECT_EQ(info->runModal(), kAlertFirstButtonReturn);

  auto legacy = Alert::alertWithMessage("Warning", "Yes", "No", "", "Delete the favorite?");
  user.answerAlertWithButton("No");
  // The legacy constructor returns the older codes: the second button gives kAlertAlternateReturn,
  // and with the queue empty again the first gives kAlertDefaultReturn.
  EXPECT_EQ(legacy->runModal(), kAlertAlternateReturn);
  EXPECT_EQ(legacy->runModal(), kAlertDefaultReturn);

  // Every runModal is recorded, including those answered by the empty-queue default: five in all.
  ASSERT_EQ(user.alerts().size(), 5u);
  const auto& first = user.alerts()[0];
  EXPECT_EQ(first.messageText, "The following properties cannot be set at the same time.\r");
  EXPECT_EQ(first.informativeText, "[Staple]:[Top left]\r");
  EXPECT_EQ(first.buttonTitles, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(first.style, AlertStyle::Warning);
  EXPECT_EQ(first.response, kAlertSecondButtonReturn);
  EXPECT_EQ(user.alerts()[2].buttonTitles, std::vector<std::string>{"OK"});
  EXPECT_EQ(user.alerts()[2].style, AlertStyle::Informational);
  EXPECT_EQ(user.alerts()[3].buttonTitles, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_TRUE(user.problems().empty());

  // A title that matches no button falls back to the first button and is recorded as a problem.
  user.answerAlertWithButton("Maybe");
  EXPECT_EQ(conflict.runModal(), kAlertFirstButtonReturn);
  EXPECT_EQ(user.problems().size(), 1u);
}

TEST(Alerts, WithoutAHookTheFirstButtonAnswers) {
  auto previous = app().setInteractionHook(nullptr);
  Alert alert;
  alert.addButtonWithTitle("Yes");
  alert.addButtonWithTitle("No");
  long sheetAnswer = 0;
  Window parent;
  // With no hook, the sheet ends at once with the first button, before runModal is even called.
  alert.beginSheetModalForWindow(parent, [&](long code) { sheetAnswer = code; });
  EXPECT_EQ(alert.runModal(), kAlertFirstButtonReturn);
  EXPECT_EQ(sheetAnswer, kAlertFirstButtonReturn);
  app().setInteractionHook(previous);
}

TEST(Sheets, CompletionGetsTheCodeAndSheetsWaitTheirTurn) {
  Dialog parent("Favorite window title");
  auto first = std::make_shared<Dialog>("first sheet");
  auto second = std::make_shared<Dialog>("second sheet");
  // This OK ends the first sheet with code 1 instead of ending a modal session.
  first->ok->setAction("sheetOk:", [&](View*) { app().endSheet(*first->window, 1); });
  ScriptedInteraction user;
  std::vector<std::string> events;
  // onSheet steps are used one sheet at a time; the second step only runs once the first sheet has
  // ended and the second one is shown.
  user.onSheet([&](Window& sheet, Window& p) {
    events.push_back("shown " + sheet.title());
    EXPECT_EQ(&p, parent.window.get());
    EXPECT_EQ(sheet.sheetParent(), &p);
  });
  user.onSheet([&](Window& sheet, Window&) { events.push_back("shown " + sheet.title()); });

  app().beginSheet(first->window, *parent.window,
                   [&](long code) { events.push_back("first ended " + std::to_string(code)); });
  // A sheet begun while another is attached waits its turn and is only shown when the first one
  // ends.
  app().beginSheet(second->window, *parent.window,
                   [&](long code) { events.push_back("second ended " + std::to_string(code)); });
  EXPECT_EQ(parent.window->attachedSheet(), first->window);
  EXPECT_TRUE(ScriptedInteraction::pressButton(*parent.window, "OK"));  // the sheet's OK
  EXPECT_EQ(parent.window->attachedSheet(), second->window);
  EXPECT_FALSE(first->window->isVisible());
  // Ending a sheet that is no longer attached does nothing, so the completion handler does not run
  // a second time.
  app().endSheet(*first->window, 9);  // no longer attached: ignored
  // With no code given, the completion handler receives -1000.
  app().endSheet(*second->window);
  EXPECT_EQ(events, (std::vector<std::string>{"shown first sheet", "first ended 1", "shown second sheet",
                                              "second ended -1000"}));
  EXPECT_EQ(parent.window->attachedSheet(), nullptr);
}

TEST(Sheets, AlertSheetsAndHookAnswersEndThem) {
  Dialog parent;
  ScriptedInteraction user;
  user.answerAlertWithButton("OK");
  Alert alert;
  alert.setInformativeText("1 to 255 byte alart");
  alert.addButtonWithTitle("OK");
  long code = 0;
  alert.beginSheetModalForWindow(*parent.window, [&](long c) { code = c; });
  EXPECT_EQ(code, kAlertFirstButtonReturn);
  ASSERT_EQ(user.alerts().size(), 1u);
  EXPECT_TRUE(user.alerts()[0].asSheet);

  // A hook that answers a sheet with a code ends it at once.
  auto previous = app().setInteractionHook([](const Interaction& i) -> std::optional<long> {
    return i.kind == Interaction::Kind::Sheet ? std::optional<long>(5) : std::nullopt;
  });
  auto sheet = std::make_shared<Window>();
  long ended = 0;
  app().beginSheet(sheet, *parent.window, [&](long c) { ended = c; });
  EXPECT_EQ(ended, 5);
  EXPECT_EQ(parent.window->attachedSheet(), nullptr);
  app().setInteractionHook(previous);
}

TEST(FilePanels, TheScriptChoosesTheFile) {
  Dialog favorites("Favorite window title");
  ScriptedInteraction user;
  user.onSheet([](Window& sheet, Window&) {
    auto& panel = dynamic_cast<OpenPanel&>(sheet);
    // Of the two files chosen, only the first is kept.
    panel.chooseFiles({"/tmp/Import me.pfj", "/tmp/other.pfj"});
    ScriptedInteraction::pressButton(panel, "OK");
  });
  auto open = std::make_shared<OpenPanel>();
  open->setAllowedFileTypes({"pfj"});
  long code = -1;
  open->beginSheetModalForWindow(*favorites.window, [&](long c) { code = c; });
  EXPECT_EQ(code, kFileHandlingPanelOK);
  EXPECT_EQ(open->paths(), std::vector<std::string>{"/tmp/Import me.pfj"});  // one file only
  EXPECT_FALSE(open->isVisible());

  // A name of the wrong type cannot be confirmed; Cancel ends the panel.
  SavePanel save;
  save.setAllowedFileTypes({"pfj"});
  int beeps = app().beepCount();
  user.onModalWindow([&](Window&) {
    // A name without the allowed pfj type cannot be confirmed; the refusal beeps once.
    save.chooseFile("/tmp/favorites/A.txt");
    EXPECT_FALSE(save.ok());
    save.setNameFieldStringValue("A.pfj");
    // Setting the name field keeps the folder of the file chosen before.
    EXPECT_EQ(save.path(), "/tmp/favorites/A.pfj");
    save.cancel();
  });
  EXPECT_EQ(save.runModal(), kFileHandlingPanelCancel);
  EXPECT_EQ(app().beepCount(), beeps + 1);
  // The second session reuses the panel; pressing OK now accepts the corrected name A.pfj.
  user.onModalWindow([&](Window& w) { ScriptedInteraction::pressButton(w, "OK"); });
  EXPECT_EQ(save.runModal(), kFileHandlingPanelOK);
}

TEST(FilePanels, ANameThatLeavesTheFolderIsNoFile) {
  ScriptedInteraction user;
  SavePanel save;
  save.setDirectory("/tmp/favorites");
  const int beeps = app().beepCount();
  user.onModalWindow([&](Window&) {
    // ".", "..", and names with a slash are refused, each with one beep, which makes four beeps;
    // "..A.pfj" is only a file name and is accepted.
    for (const char* name : {".", "..", "../A.pfj", "sub/A.pfj"}) {
      save.setNameFieldStringValue(name);
      EXPECT_FALSE(save.ok()) << name;
    }
    save.setNameFieldStringValue("..A.pfj");
    EXPECT_TRUE(save.ok());
  });
  EXPECT_EQ(save.runModal(), kFileHandlingPanelOK);
  EXPECT_EQ(save.path(), "/tmp/favorites/..A.pfj");
  EXPECT_EQ(app().beepCount(), beeps + 4);
}

TEST(ApplicationState, ActiveObserversAndBeeps) {
  std::vector<bool> heard;
  {
    // Observers stay registered only while the token exists; after the block, the deactivate and
    // activate calls reach nobody.
    auto token = app().observeActiveState([&](bool active) { heard.push_back(active); });
    app().deactivate();
    // Deactivating while already inactive is not a change, so the observer hears only false and
    // then true.
    app().deactivate();  // no change, nothing heard
    app().activate();
  }
  app().deactivate();
  app().activate();
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  int before = app().beepCount();
  app().beep();
  EXPECT_EQ(app().beepCount(), before + 1);
}

}  // namespace
