#pragma once
// The page's picture of the live toolkit: every visible window (the dialog,
// the tray windows, modal dialogs and sheets) and a pending alert as HTML,
// each view placed by its frame (data-style, which the page's script applies:
// its content policy allows no style attributes in markup) and carrying its
// state in attributes (data-value, data-enabled, data-hidden, ...) so that
// the page and whoever drives it read the same thing the toolkit holds. Controls are native form
// elements labelled by their titles (or by the label beside them) for
// keyboard use and assistive tools.

#include <functional>
#include <string>

#include "host/web/ViewIds.h"

namespace platform::ui {
class Alert;
class OpenPanel;
class PopUpButton;
class View;
class Window;
}  // namespace platform::ui

namespace kzhost::web {

struct RenderState {
  const platform::ui::Alert* alert = nullptr;  // the alert waiting for an answer
  std::string message;                         // what the last request did not do, or did
  std::string saved;                           // the settings the last save wrote
  std::string job;                             // the job the last print submitted ("QUEUE-N")
  // The panel's favorites pop-up, which the dialog hides: the page chooses
  // among its items in a chooser of its own, labelled with the row's label.
  const platform::ui::PopUpButton* favorites = nullptr;
  std::string favoritesLabel;
};

class ViewRenderer {
 public:
  // The option key a view edits, when it edits one (empty otherwise).
  using KeyOf = std::function<std::string(const platform::ui::View&)>;

  ViewRenderer(ViewIds& ids, KeyOf keyOf) : ids_(ids), keyOf_(std::move(keyOf)) {}

  std::string render(const RenderState& state);

  // Text made safe for HTML content and attribute values.
  static std::string escape(const std::string& text);

 private:
  void renderWindow(std::string& out, platform::ui::Window& window, bool modal);
  void renderView(std::string& out, platform::ui::View& view, const std::string& id,
                  const platform::ui::View* parent, const std::string& labelledBy);
  void renderChildren(std::string& out, platform::ui::View& view, const std::string& id);
  void renderAlert(std::string& out, const platform::ui::Alert& alert);
  // The page's favorite chooser: the pop-up's items, its selection chosen.
  void renderFavorites(std::string& out, const platform::ui::PopUpButton& popUp, const std::string& label,
                       bool blocked);
  // An open panel's files, the only ones the page may choose there.
  void renderFiles(std::string& out, const platform::ui::OpenPanel& panel, const std::string& id);

  ViewIds& ids_;
  KeyOf keyOf_;
};

}  // namespace kzhost::web
