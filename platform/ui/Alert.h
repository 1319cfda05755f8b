#pragma once
// Alerts: a message, an informative text, a style and buttons. The buttons
// answer kAlertFirstButtonReturn, kAlertSecondButtonReturn, ... in the order
// they were added; an alert without buttons gets an "OK" button when it runs.
// Alerts made with alertWithMessage answer the older default / alternate /
// other codes (1, 0, -1) instead.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"

namespace platform::ui {

class Window;

enum class AlertStyle { Warning, Informational, Critical };

class Alert {
 public:
  Alert() = default;
  Alert(const Alert&) = delete;
  Alert& operator=(const Alert&) = delete;

  // An informational alert with the texts given (either may be empty).
  static std::shared_ptr<Alert> informationalAlert(std::string informativeText, std::string messageText);
  // Default button (titled "OK" when empty), then alternate and other buttons
  // when their titles are not empty; they answer 1, 0 and -1.
  static std::shared_ptr<Alert> alertWithMessage(std::string messageText, std::string defaultButton,
                                                 std::string alternateButton, std::string otherButton,
                                                 std::string informativeText);

  const std::string& messageText() const { return messageText_; }
  void setMessageText(std::string text) { messageText_ = std::move(text); }
  const std::string& informativeText() const { return informativeText_; }
  void setInformativeText(std::string text) { informativeText_ = std::move(text); }
  // The title of the alert's window (usually empty).
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  AlertStyle alertStyle() const { return style_; }
  void setAlertStyle(AlertStyle style) { style_ = style; }

  // Adds a button; its tag is the response it answers. The first button is
  // the default (Return) one; a button titled "Cancel" answers Escape.
  Button& addButtonWithTitle(std::string title);
  const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
  std::vector<std::string> buttonTitles() const;
  // The response of the button with that title; none when there is none.
  std::optional<long> responseForButtonTitle(const std::string& title) const;
  // The response of the first button.
  long defaultResponse() const;

  // Runs the alert modally and answers the response.
  long runModal();
  // Shows the alert as a sheet on the window; the completion gets the response.
  void beginSheetModalForWindow(Window& window, std::function<void(long)> completion);

  // Adds the "OK" button to an alert without buttons (running does this).
  void layout();

 private:
  Button& addButton(std::string title, long response);

  std::string messageText_;
  std::string informativeText_;
  std::string title_;
  AlertStyle style_ = AlertStyle::Warning;
  std::vector<std::shared_ptr<Button>> buttons_;
  bool legacyResponses_ = false;
};

}  // namespace platform::ui
