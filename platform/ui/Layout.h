#pragma once
// Layout resources: windows, panels and view trees described in a readable
// file (an XML property list, extension ".layout") and connected to an owner.
//
// The file is a dictionary whose "objects" array holds the top-level objects.
// Each object is a dictionary with "class" (a class registered in
// ClassRegistry) and optional keys:
//   every object:  "id" (a name other objects of the file refer to),
//                  "outlet" (the owner's outlet that receives the object)
//   views:         "frame" ([x, y, width, height] or "{{x, y}, {w, h}}"),
//                  "hidden", "tag", "toolTip", "identifier",
//                  "focusRing" ("default", "none", "exterior"), "subviews"
//   controls:      "enabled", "action" (a selector of the owner, or of the
//                  object named by "target"), "target", "representedObject",
//                  "value" (object value), "textColor" (a system colour name)
//   Button:        "title", "buttonType" ("push", "switch", "checkBox",
//                  "radio", "toggle"), "state" ("on", "off", "mixed" or a
//                  number), "allowsMixedState", "keyEquivalent", "image"
//   TextField, SecureTextField: "stringValue", "placeholder", "editable",
//                  "selectable", "bezeled", "bordered", "drawsBackground",
//                  "wraps", "scrollable", "sendsActionOnEndEditing",
//                  "delegate" ("owner")
//   PopUpButton:   "pullsDown", "autoenablesItems", "selectedIndex",
//                  "items" (each {"title", "representedObject", "tag",
//                  "image", "enabled", "hidden", "toolTip", "outlet", "id"}
//                  or {"separator": true})
//   Matrix:        "mode" ("radio", "highlight", "list", "track"), "rows",
//                  "columns", "allowsEmptySelection", "cellSize" ([w, h]),
//                  "cells" (row by row, each {"title", "tag",
//                  "representedObject", "enabled", "state"}),
//                  "selectedRow" and "selectedColumn", or "selectedTag"
//   Stepper:       "minValue", "maxValue", "increment", "value",
//                  "valueWraps", "autorepeat"
//   Slider:        "minValue", "maxValue", "value", "numberOfTickMarks",
//                  "allowsTickMarkValuesOnly", "altIncrementValue",
//                  "tickMarkPosition" ("below", "above")
//   ImageView:     "image" (an image name, see Image::named)
//   Box:           "title", "boxType" ("primary", "secondary", "separator",
//                  "custom"), "contentView", or "subviews" for the content view
//   TabView:       "tabViewType" ("topTabs", "bottomTabs", "noTabsBezel",
//                  "noTabsLine", "noTabsNoBorder"), "drawsBackground",
//                  "items" (each {"identifier", "label", "toolTip", "hidden", "view",
//                  "outlet", "id"}), "selectedIdentifier" or "selectedIndex"
//   OutlineView:   the view keys only (its rows come from a data source)
//   windows:       "title", "frame", "style" ("borderless" or an array of
//                  "titled", "closable", "miniaturizable", "resizable",
//                  "utility"), "level" (a number or "normal", "floating",
//                  "modalPanel", "mainMenu", "status"), "hasShadow",
//                  "visible", "contentView", or "subviews" for the content
//                  view, "delegate" ("owner"), "initialFirstResponder" (an id)
//   Panel:         "floatingPanel", "worksWhenModal", "becomesKeyOnlyIfNeeded"
// A class registered with a configurer also gets the keys the toolkit does
// not know; for other classes an unknown key is an error.
//
// Loading builds every object, connects outlets and actions, then calls
// awakeFromLayout on every view (descendants first) and on the owner. Every
// failure raises InvalidArgumentException naming the file and the object: a
// file that cannot be read, an unknown class or key, a value of the wrong
// type, an action or id that cannot be resolved (all found before anything
// is connected to the owner), or an outlet the owner does not have (outlets
// connected before it stay connected).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "platform/ui/LayoutObject.h"
#include "platform/ui/LayoutOwner.h"

namespace platform::ui {

class Layout {
 public:
  const std::vector<LayoutObject>& topLevelObjects() const { return topLevel_; }
  // The object with an id; none when there is none or it is of another kind.
  template <class T>
  std::shared_ptr<T> object(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second.template as<T>();
  }
  std::vector<std::shared_ptr<Window>> windows() const;

 private:
  friend class LayoutLoader;
  std::vector<LayoutObject> topLevel_;
  std::map<std::string, LayoutObject> byId_;
};

// Loads a layout file; the owner may be none when the file has no outlets
// and no actions for it.
Layout loadLayout(const std::string& path, LayoutOwner* owner);
// The same from a property list already read; source names it in errors.
Layout loadLayout(const Value& contents, LayoutOwner* owner, const std::string& source);

}  // namespace platform::ui
