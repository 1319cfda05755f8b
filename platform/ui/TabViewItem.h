#pragma once
// One tab of a tab view: an identifier, a label and the view it shows.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class TabView;

class TabViewItem {
 public:
  TabViewItem() = default;
  explicit TabViewItem(std::string identifier) : identifier_(std::move(identifier)) {}

  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string tip) { toolTip_ = std::move(tip); }
  // A hidden tab stays in its tab view and can still be selected; it is only
  // left out where the tabs are offered to the user.
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }

  // The item owns its view (a plain view at first). Only the selected tab's
  // view is in the tab view's tree.
  const std::shared_ptr<View>& view() const;
  void setView(std::shared_ptr<View> view);

  // The tab view that holds the item (not owned); none outside one.
  TabView* tabView() const { return tabView_; }

 private:
  friend class TabView;
  std::string identifier_;
  std::string label_;
  std::string toolTip_;
  bool hidden_ = false;
  mutable std::shared_ptr<View> view_;
  TabView* tabView_ = nullptr;
};

}  // namespace platform::ui
