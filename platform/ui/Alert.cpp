/*
 * Builds alerts and their buttons, and hands running them to the shared Application. Each button's
 * tag holds the response it answers, so the factories, addButton and responseForButtonTitle all
 * set or read tags. legacyResponses_ decides whether the OK button added to an empty alert answers
 * the 1/0/-1 codes or the first-button numbering.
 */
#include "platform/ui/Alert.h"

#include "platform/ui/Application.h"

namespace platform::ui {

std::shared_ptr<Alert> Alert::informationalAlert(std::string informativeText, std::string messageText) {
  auto alert = std::make_shared<Alert>();
  alert->setAlertStyle(AlertStyle::Informational);
  alert->setInformativeText(std::move(informativeText));
  alert->setMessageText(std::move(messageText));
  return alert;
}

std::shared_ptr<Alert> Alert::alertWithMessage(std::string messageText, std::string defaultButton,
                                               std::string alternateButton, std::string otherButton,
                                               std::string informativeText) {
  auto alert = std::make_shared<Alert>();
  // Set before any button is added so that layout() and defaultResponse() use the legacy codes for
  // this alert.
  alert->legacyResponses_ = true;
  alert->setMessageText(std::move(messageText));
  alert->setInformativeText(std::move(informativeText));
  // The default button is always added, so an alert made this way never lacks buttons.
  alert->addButton(defaultButton.empty() ? "OK" : std::move(defaultButton), kAlertDefaultReturn);
  if (!alternateButton.empty()) alert->addButton(std::move(alternateButton), kAlertAlternateReturn);
  if (!otherButton.empty()) alert->addButton(std::move(otherButton), kAlertOtherReturn);
  return alert;
}

Button& Alert::addButton(std::string title, long response) {
  auto button = Button::pushButton(std::move(title));
  button->setTag(response);
  // Only the first button gets Return. A later button titled exactly "Cancel" gets Escape, but a
  // first button titled "Cancel" keeps Return.
  if (buttons_.empty())
    button->setKeyEquivalent("\r");
  else if (button->title() == "Cancel")
    button->setKeyEquivalent("\x1b");
  buttons_.push_back(button);
  return *button;
}

Button& Alert::addButtonWithTitle(std::string title) {
  // The response follows the number of buttons already present, including ones added by addButton;
  // for example, the third button answers kAlertFirstButtonReturn + 2.
  long response = kAlertFirstButtonReturn + static_cast<long>(buttons_.size());
  return addButton(std::move(title), response);
}

std::vector<std::string> Alert::buttonTitles() const {
  std::vector<std::string> titles;
  for (const auto& b : buttons_) titles.push_back(b->title());
  return titles;
}

std::optional<long> Alert::responseForButtonTitle(const std::string& title) const {
  // With duplicate titles, the first matching button wins.
  for (const auto& b : buttons_)
    if (b->title() == title) return b->tag();
  return std::nullopt;
}

long Alert::defaultResponse() const {
  if (!buttons_.empty()) return buttons_.front()->tag();
  // With no buttons, this answers what the OK button added by layout() would answer.
  return legacyResponses_ ? kAlertDefaultReturn : kAlertFirstButtonReturn;
}

void Alert::layout() {
  // Does nothing once buttons exist, so calling it repeatedly adds at most one OK button.
  if (buttons_.empty()) {
    if (legacyResponses_)
      addButton("OK", kAlertDefaultReturn);
    else
      addButtonWithTitle("OK");
  }
}

// The shared application lays out the alert and asks its interaction hook for the response.
long Alert::runModal() { return Application::shared().runAlert(*this); }

void Alert::beginSheetModalForWindow(Window& window, std::function<void(long)> completion) {
  Application::shared().runAlertSheet(*this, window, completion);
}

}  // namespace platform::ui
