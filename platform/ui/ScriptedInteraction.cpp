/*
 * Installs itself as the application's interaction hook for its lifetime and serves each alert,
 * modal session and sheet from the front of the matching queue. handle records what was shown in
 * alerts_, modalWindows_ or sheets_, and steps that cannot do what they were told add to
 * problems_. The static helpers let steps find and press buttons and type into fields.
 */
#include "platform/ui/ScriptedInteraction.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace platform::ui {

ScriptedInteraction::ScriptedInteraction() {
  // The hook captures this, so it is valid only while this object lives; the destructor puts the
  // saved hook back.
  previous_ = Application::shared().setInteractionHook([this](const Interaction& i) { return handle(i); });
}

ScriptedInteraction::~ScriptedInteraction() {
  // Because each object restores the hook it saved, nested scripts must be destroyed in reverse
  // order of creation.
  Application::shared().setInteractionHook(std::move(previous_));
}

ScriptedInteraction& ScriptedInteraction::answerAlert(long response) {
  // Gives the same response whatever the alert shows.
  alertSteps_.push_back([response](Alert&) -> std::optional<long> { return response; });
  return *this;
}

ScriptedInteraction& ScriptedInteraction::answerAlertWithButton(std::string title) {
  alertSteps_.push_back([this, title](Alert& alert) -> std::optional<long> {
    if (auto response = alert.responseForButtonTitle(title)) return response;
    problems_.push_back("alert \"" + alert.messageText() + "\" has no button \"" + title + "\"");
    // Returning no value makes handle fall back to the alert's default response.
    return std::nullopt;
  });
  return *this;
}

ScriptedInteraction& ScriptedInteraction::onAlert(std::function<std::optional<long>(Alert&)> step) {
  alertSteps_.push_back(std::move(step));
  return *this;
}

ScriptedInteraction& ScriptedInteraction::onModalWindow(std::function<void(Window&)> step) {
  // The wrapper returns no value, so the session keeps running unless the step ends it.
  modalSteps_.push_back([step = std::move(step)](Window& w) -> std::optional<long> {
    step(w);
    return std::nullopt;
  });
  return *this;
}

ScriptedInteraction& ScriptedInteraction::respondToModalWindow(long code) {
  modalSteps_.push_back([code](Window&) -> std::optional<long> { return code; });
  return *this;
}

ScriptedInteraction& ScriptedInteraction::onSheet(std::function<void(Window&, Window&)> step) {
  sheetSteps_.push_back(std::move(step));
  return *this;
}

std::optional<long> ScriptedInteraction::handle(const Interaction& interaction) {
  // Each step is taken off its queue before it runs: it may cause further
  // interactions that use the next steps.
  switch (interaction.kind) {
    case Interaction::Kind::Alert: {
      Alert& alert = *interaction.alert;
      std::optional<long> response;
      if (!alertSteps_.empty()) {
        auto step = std::move(alertSteps_.front());
        alertSteps_.pop_front();
        response = step(alert);
      }
      // The record is built after the step runs, so it shows the alert as the step left it.
      AlertRecord record;
      record.messageText = alert.messageText();
      record.informativeText = alert.informativeText();
      record.title = alert.title();
      record.buttonTitles = alert.buttonTitles();
      record.style = alert.alertStyle();
      // An alert shown as a sheet arrives with a parent window.
      record.asSheet = interaction.parent != nullptr;
      record.response = response.value_or(alert.defaultResponse());
      alerts_.push_back(record);
      return record.response;
    }
    case Interaction::Kind::ModalWindow: {
      Window& window = *interaction.window;
      // The window is recorded before the step runs, so a modal session started from inside the
      // step is listed after this one.
      modalWindows_.push_back({window.title(), &window});
      if (modalSteps_.empty()) return std::nullopt;
      auto step = std::move(modalSteps_.front());
      modalSteps_.pop_front();
      return step(window);
    }
    case Interaction::Kind::Sheet: {
      Window& sheet = *interaction.window;
      sheets_.push_back({sheet.title(), &sheet});
      if (sheetSteps_.empty()) return std::nullopt;
      auto step = std::move(sheetSteps_.front());
      sheetSteps_.pop_front();
      // A sheet step produces no response; the sheet ends only if the step ends it.
      step(sheet, *interaction.parent);
      return std::nullopt;
    }
  }
  // This is reached only for a kind value outside the enumerators.
  return std::nullopt;
}

Button* ScriptedInteraction::findButton(Window& window, const std::string& title) {
  // The attached sheet is searched first, so its button wins over a button with the same title in
  // the parent.
  if (const auto& sheet = window.attachedSheet())
    if (Button* b = findButton(*sheet, title)) return b;
  return window.contentView()->findView<Button>(
      [&title](const Button& b) { return b.title() == title && !b.isHiddenOrHasHiddenAncestor(); });
}

bool ScriptedInteraction::pressButton(Window& window, const std::string& title) {
  Button* button = findButton(window, title);
  return button && button->performClick();
}

bool ScriptedInteraction::typeIntoField(Window& window, const std::string& identifier,
                                        const std::string& text) {
  // A view with the identifier that is not a text field gives false, and only the content view is
  // searched, not sheets.
  auto* field = dynamic_cast<TextField*>(window.contentView()->viewWithIdentifier(identifier));
  return field && field->typeText(text);
}

}  // namespace platform::ui
