#include "platform/ui/Layout.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "platform/Exception.h"
#include "platform/PropertyList.h"
#include "platform/ui/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/TabView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// Only the top-level objects that are windows; top-level views are skipped.
std::vector<std::shared_ptr<Window>> Layout::windows() const {
  std::vector<std::shared_ptr<Window>> result;
  for (const auto& o : topLevel_)
    if (auto w = o.as<Window>()) result.push_back(w);
  return result;
}

// Builds one layout from one property-list value. The result, the queued resolutions, the pending
// outlets and the woken views all accumulate in members across the recursive builders. load()
// moves the result out, so a loader serves a single load.
class LayoutLoader {
 public:
  LayoutLoader(LayoutOwner* owner, std::string source) : owner_(owner), source_(std::move(source)) {}

  Layout load(const Value& contents) {
    const Dictionary* root = contents.dictionaryIf();
    if (!root) fail("", "the file is not a dictionary");
    // The root may hold only "objects"; any other key fails before any object is built.
    for (const auto& [key, value] : *root)
      if (key != "objects") fail("", "unknown key \"" + key + "\"");
    const Value* objects = dictFind(*root, "objects");
    if (!objects || !objects->isArray()) fail("", "\"objects\" must be an array");
    const Array& list = objects->asArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string path = "objects[" + std::to_string(i) + "]";
      const Dictionary& d = dictionary(list[i], path);
      std::string cls = string(d, "class", path, true);
      // Classes registered as window classes become windows; every other class is built as a view
      // and fails if no view class has that name.
      if (ClassRegistry::shared().hasWindowClass(cls))
        layout_.topLevel_.push_back(buildWindow(d, path));
      else
        layout_.topLevel_.push_back(buildView(d, path));
    }
    // Everything is built: resolve references, then connect to the owner.
    for (auto& resolve : resolutions_) resolve();
    // Outlets are connected only after every reference has resolved, so a bad reference fails
    // before the owner receives any outlet. Without an owner, any outlet is an error.
    for (auto& [path, name, object] : outlets_) {
      if (!owner_) fail(path, "outlet \"" + name + "\" needs an owner");
      if (!owner_->connectOutlet(name, object))
        fail(path, "the owner has no outlet \"" + name + "\" for a " + object.className());
    }
    // Views were recorded after their subviews.
    for (auto& view : views_) view->awakeFromLayout();
    // The owner wakes last, after every view it may have received through an outlet.
    if (owner_) owner_->awakeFromLayout();
    return std::move(layout_);
  }

 private:
  // Every error raises kInvalidArgumentException naming the source and path. For example: layout
  // "main": objects[1] (Button): "tag" must be an integer.
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    raise(kInvalidArgumentException,
          "layout \"" + source_ + "\"" + (path.empty() ? std::string() : ": " + path) + ": " + what);
  }

  // Typed access to attributes.
  const Dictionary& dictionary(const Value& v, const std::string& path) const {
    if (!v.isDictionary()) fail(path, "must be a dictionary");
    return v.asDictionary();
  }
  const Value* find(const Dictionary& d, const std::string& key) const { return dictFind(d, key); }
  // A missing optional string reads as empty, so callers that must tell an absent key from ""
  // check find() first.
  std::string string(const Dictionary& d, const std::string& key, const std::string& path,
                     bool required = false) const {
    const Value* v = find(d, key);
    if (!v) {
      if (required) fail(path, "\"" + key + "\" is missing");
      return {};
    }
    if (!v->isString()) fail(path, "\"" + key + "\" must be a string");
    return v->asString();
  }
  bool flag(const Dictionary& d, const std::string& key, const std::string& path, bool fallback) const {
    const Value* v = find(d, key);
    if (!v) return fallback;
    if (!v->isBool()) fail(path, "\"" + key + "\" must be a boolean");
    return v->asBool();
  }
  // Rejects NaN and infinities as well as non-numbers, so frames and ranges are always finite.
  double number(const Value& v, const std::string& what, const std::string& path) const {
    if (!v.isNumber() || !std::isfinite(v.asReal())) fail(path, what + " must be a number");
    return v.asReal();
  }
  double number(const Dictionary& d, const std::string& key, const std::string& path, double fallback) const {
    const Value* v = find(d, key);
    return v ? number(*v, "\"" + key + "\"", path) : fallback;
  }
  long integer(const Dictionary& d, const std::string& key, const std::string& path, long fallback) const {
    const Value* v = find(d, key);
    if (!v) return fallback;
    if (!v->isInteger()) fail(path, "\"" + key + "\" must be an integer");
    return static_cast<long>(v->asInteger());
  }
  const Array* array(const Dictionary& d, const std::string& key, const std::string& path) const {
    const Value* v = find(d, key);
    if (!v) return nullptr;
    if (!v->isArray()) fail(path, "\"" + key + "\" must be an array");
    return &v->asArray();
  }
  std::optional<Rect> frame(const Dictionary& d, const std::string& path) const {
    const Value* v = find(d, "frame");
    if (!v) return std::nullopt;
    double n[4];
    if (const std::string* s = v->stringIf()) {
      char tail = 0;
      // The trailing %c catches text after the closing braces; sscanf then returns 5 and the
      // string fails. "{{10, 20}, {300, 40}}" gives x 10, y 20, width 300 and height 40.
      if (std::sscanf(s->c_str(), " {{ %lf , %lf } , { %lf , %lf }} %c", &n[0], &n[1], &n[2], &n[3], &tail) !=
          4)
        fail(path, "\"frame\" must look like {{x, y}, {width, height}}");
    } else if (const Array* a = v->arrayIf(); a && a->size() == 4) {
      // An array must hold exactly four numbers, in the order x, y, width, height.
      for (int i = 0; i < 4; ++i) n[i] = number((*a)[static_cast<std::size_t>(i)], "\"frame\"", path);
    } else {
      fail(path, "\"frame\" must be four numbers");
    }
    for (double x : n)
      if (!std::isfinite(x)) fail(path, "\"frame\" must be finite");
    // A zero width or height is allowed, and so is a negative origin.
    if (n[2] < 0 || n[3] < 0) fail(path, "\"frame\" must not have a negative size");
    return Rect(n[0], n[1], n[2], n[3]);
  }
  Size size(const Dictionary& d, const std::string& key, const std::string& path, Size fallback) const {
    const Array* a = array(d, key, path);
    if (!a) return fallback;
    if (a->size() != 2) fail(path, "\"" + key + "\" must be two numbers");
    return Size{number((*a)[0], "\"" + key + "\"", path), number((*a)[1], "\"" + key + "\"", path)};
  }
  // Compares a string value with the names in order. A non-string or unknown value fails with the
  // allowed names listed, for example "one of default, none, exterior".
  template <class E>
  E choice(const Dictionary& d, const std::string& key, const std::string& path,
           std::initializer_list<std::pair<const char*, E>> names, E fallback) const {
    const Value* v = find(d, key);
    if (!v) return fallback;
    if (const std::string* s = v->stringIf())
      for (const auto& [name, value] : names)
        if (*s == name) return value;
    std::string allowed;
    for (const auto& [name, value] : names) allowed += std::string(allowed.empty() ? "" : ", ") + name;
    fail(path, "\"" + key + "\" must be one of " + allowed);
  }
  // An empty or missing name means no image. A registered or folder image is preferred; the
  // toolkit's icons come second.
  std::shared_ptr<Image> image(const Dictionary& d, const std::string& key, const std::string& path) const {
    std::string name = string(d, key, path);
    if (name.empty()) return nullptr;
    auto img = Image::named(name);
    if (!img) img = Image::systemIcon(name);
    if (!img) fail(path, "no image named \"" + name + "\"");
    return img;
  }

  // A class with a configurer accepts unknown keys, because they are passed on to the configurer.
  void checkKeys(const Dictionary& d, const std::set<std::string>& known, bool hasConfigurer,
                 const std::string& path) const {
    if (hasConfigurer) return;
    for (const auto& [key, value] : d)
      if (!known.count(key)) fail(path, "unknown key \"" + key + "\"");
  }

  // The keys that the built-in handling did not read, handed to the class's configurer.
  static Dictionary unknownKeys(const Dictionary& d, const std::set<std::string>& known) {
    Dictionary extra;
    for (const auto& [key, value] : d)
      if (!known.count(key)) extra.emplace(key, value);
    return extra;
  }

  void remember(const Dictionary& d, const std::string& path, const LayoutObject& object) {
    std::string id = string(d, "id", path);
    if (!id.empty()) {
      // Ids are unique across the whole layout, including the ids of menu and tab items, because
      // all of them share byId_.
      if (layout_.byId_.count(id)) fail(path, "id \"" + id + "\" is used twice");
      layout_.byId_[id] = object;
    }
    std::string outlet = string(d, "outlet", path);
    // Outlets are only queued here and are connected after the whole layout is built.
    if (!outlet.empty()) outlets_.push_back({path, outlet, object});
  }

  // Views.
  std::shared_ptr<View> buildView(const Dictionary& d, const std::string& parentPath) {
    std::string cls = string(d, "class", parentPath, true);
    // Each path adds the class name, so errors deep in a tree point at the object, as in
    // "objects[0] (Window).subviews[2] (Button)".
    std::string path = parentPath + " (" + cls + ")";
    auto view = ClassRegistry::shared().makeView(cls);
    if (!view) fail(path, "unknown view class \"" + cls + "\"");
    std::set<std::string> known = {"class", "id",      "outlet",     "frame",     "hidden",
                                   "tag",   "toolTip", "identifier", "focusRing", "subviews"};
    bool subviewsGoToContent = false;

    // Attributes common to every view come first. The frame is set only when given.
    if (auto r = frame(d, path)) view->setFrame(*r);
    view->setHidden(flag(d, "hidden", path, false));
    view->setTag(integer(d, "tag", path, 0));
    // The tool tip is set only when the key is present, so an absent key leaves the view's tool
    // tip untouched.
    if (find(d, "toolTip")) view->setToolTip(string(d, "toolTip", path));
    view->setIdentifier(string(d, "identifier", path));
    view->setFocusRingType(choice<FocusRingType>(d, "focusRing", path,
                                                 {{"default", FocusRingType::Default},
                                                  {"none", FocusRingType::None},
                                                  {"exterior", FocusRingType::Exterior}},
                                                 FocusRingType::Default));

    // Each class-specific part adds the keys it reads to known, so checkKeys below sees the
    // complete set for this class.
    if (auto* control = dynamic_cast<Control*>(view.get())) configureControl(*control, d, path, known);
    if (auto* box = dynamic_cast<Box*>(view.get())) {
      known.insert({"title", "boxType", "contentView"});
      box->setTitle(string(d, "title", path));
      box->setBoxType(choice<Box::BoxType>(d, "boxType", path,
                                           {{"primary", Box::BoxType::Primary},
                                            {"secondary", Box::BoxType::Secondary},
                                            {"separator", Box::BoxType::Separator},
                                            {"custom", Box::BoxType::Custom}},
                                           Box::BoxType::Primary));
      if (const Value* content = find(d, "contentView"))
        box->setContentView(buildView(dictionary(*content, path + ".contentView"), path + ".contentView"));
      subviewsGoToContent = true;
    }
    if (auto* tabs = dynamic_cast<TabView*>(view.get())) configureTabView(*tabs, d, path, known);

    auto configurer = ClassRegistry::shared().viewConfigurer(cls);
    // Unknown keys are checked before the subviews are built, so a misspelt key on a parent fails
    // before its children are made.
    checkKeys(d, known, static_cast<bool>(configurer), path);
    Dictionary extra = unknownKeys(d, known);

    if (const Array* subviews = array(d, "subviews", path)) {
      View* parent = view.get();
      // A box's subviews go into its content view, which is the view set from "contentView" above
      // when that key is given.
      if (subviewsGoToContent) parent = static_cast<Box*>(view.get())->contentView().get();
      for (std::size_t i = 0; i < subviews->size(); ++i) {
        std::string subPath = path + ".subviews[" + std::to_string(i) + "]";
        parent->addSubview(buildView(dictionary((*subviews)[i], subPath), subPath));
      }
    }
    // The configurer runs after the subviews exist. Any exception it throws is raised again with
    // this view's path.
    if (configurer) {
      try {
        configurer(*view, extra);
      } catch (const Exception& e) {
        fail(path, e.reason());
      } catch (const std::exception& e) {
        fail(path, e.what());
      }
    }
    // Pushed after the subviews, which pushed themselves during their own buildView, so load()
    // wakes children before their parents.
    views_.push_back(view);
    remember(d, path, LayoutObject(view));
    return view;
  }

  void configureControl(Control& control, const Dictionary& d, const std::string& path,
                        std::set<std::string>& known) {
    known.insert({"enabled", "action", "target", "representedObject", "value", "textColor"});
    std::string action = string(d, "action", path);
    std::string target = string(d, "target", path);
    // "target" names an id in this layout and makes sense only together with an action.
    if (!target.empty() && action.empty()) fail(path, "\"target\" without \"action\"");
    if (!action.empty()) {
      Control* c = &control;
      // Deferred because the target's id may appear later in the file. The raw control pointer
      // stays valid because views_ and the layout hold the view until resolution.
      resolutions_.push_back([this, c, action, target, path] {
        // Without a target id, the owner is the target; with no owner either, the action fails.
        ActionTarget* t = owner_;
        if (!target.empty()) {
          auto it = layout_.byId_.find(target);
          if (it == layout_.byId_.end()) fail(path, "no object with id \"" + target + "\"");
          auto asView = it->second.as<View>();
          // The object named by the id must be a view that is also an ActionTarget.
          t = dynamic_cast<ActionTarget*>(asView.get());
          if (!t) fail(path, "the object \"" + target + "\" cannot be a target");
        }
        if (!t) fail(path, "action \"" + action + "\" needs an owner");
        // The action is checked against the target during the load, so a misspelt action fails
        // here instead of on first use.
        if (!t->actionForSelector(action)) fail(path, "the target has no action \"" + action + "\"");
        c->setTarget(t);
        c->setAction(action);
      });
    }
    if (const Value* object = find(d, "representedObject")) control.setRepresentedObject(*object);
    if (find(d, "textColor")) {
      std::string name = string(d, "textColor", path);
      auto color = Color::named(name);
      if (!color) fail(path, "no system colour \"" + name + "\"");
      // The colour is applied to the control's cell; a control without a cell accepts the key but
      // changes nothing.
      if (Cell* cell = control.cell()) cell->setTextColor(*color);
    }

    if (auto* button = dynamic_cast<Button*>(&control)) {
      // Keys such as "title" and "image" are known only for the classes that read them; elsewhere
      // they are unknown and fail.
      known.insert({"title", "buttonType", "state", "allowsMixedState", "keyEquivalent", "image"});
      button->setTitle(string(d, "title", path));
      // "checkBox" and "switch" give the same button type; with no key the button is a push
      // button.
      button->setButtonType(choice<ButtonType>(d, "buttonType", path,
                                               {{"push", ButtonType::MomentaryPushIn},
                                                {"switch", ButtonType::Switch},
                                                {"checkBox", ButtonType::Switch},
                                                {"radio", ButtonType::Radio},
                                                {"toggle", ButtonType::PushOnPushOff},
                                                {"disclosure", ButtonType::Disclosure}},
                                               ButtonType::MomentaryPushIn));
      button->setAllowsMixedState(flag(d, "allowsMixedState", path, false));
      // The state is applied after allowsMixedState, so a "mixed" state is given to a button that
      // already allows it.
      button->setState(state(d, path));
      button->setKeyEquivalent(string(d, "keyEquivalent", path));
      button->setImage(image(d, "image", path));
    }
    if (auto* field = dynamic_cast<TextField*>(&control)) {
      known.insert({"stringValue", "placeholder", "editable", "selectable", "bezeled", "bordered",
                    "drawsBackground", "wraps", "scrollable", "sendsActionOnEndEditing", "delegate"});
      // Defaults: editable, selectable, bezeled, drawing its background and scrollable; not
      // bordered, not wrapping and not sending its action when editing ends.
      field->setEditable(flag(d, "editable", path, true));
      field->setSelectable(flag(d, "selectable", path, true));
      field->setBezeled(flag(d, "bezeled", path, true));
      field->setBordered(flag(d, "bordered", path, false));
      field->setDrawsBackground(flag(d, "drawsBackground", path, true));
      field->setWraps(flag(d, "wraps", path, false));
      field->setScrollable(flag(d, "scrollable", path, true));
      field->setSendsActionOnEndEditing(flag(d, "sendsActionOnEndEditing", path, false));
      field->setPlaceholderString(string(d, "placeholder", path));
      // The text is set only when given, so a missing key leaves the field's own initial text.
      if (find(d, "stringValue")) field->setStringValue(string(d, "stringValue", path));
      if (find(d, "delegate")) {
        // The only delegate a layout can name is the owner, and the owner must then implement
        // TextFieldDelegate.
        if (string(d, "delegate", path) != "owner") fail(path, "\"delegate\" can only be \"owner\"");
        auto* delegate = dynamic_cast<TextFieldDelegate*>(owner_);
        if (!delegate) fail(path, "the owner is not a text field delegate");
        field->setDelegate(delegate);
      }
    }
    if (auto* popup = dynamic_cast<PopUpButton*>(&control)) configurePopUp(*popup, d, path, known);
    if (auto* matrix = dynamic_cast<Matrix*>(&control)) configureMatrix(*matrix, d, path, known);
    if (auto* stepper = dynamic_cast<Stepper*>(&control)) {
      known.insert({"minValue", "maxValue", "increment", "valueWraps", "autorepeat"});
      // Missing stepper keys keep the stepper's current values, so its own defaults hold.
      stepper->setMinValue(number(d, "minValue", path, stepper->minValue()));
      stepper->setMaxValue(number(d, "maxValue", path, stepper->maxValue()));
      stepper->setIncrement(number(d, "increment", path, stepper->increment()));
      stepper->setValueWraps(flag(d, "valueWraps", path, stepper->valueWraps()));
      stepper->setAutorepeat(flag(d, "autorepeat", path, stepper->autorepeat()));
    }
    if (auto* slider = dynamic_cast<Slider*>(&control)) {
      known.insert({"minValue", "maxValue", "numberOfTickMarks", "allowsTickMarkValuesOnly",
                    "altIncrementValue", "tickMarkPosition"});
      slider->setMinValue(number(d, "minValue", path, slider->minValue()));
      slider->setMaxValue(number(d, "maxValue", path, slider->maxValue()));
      // Sliders default to no tick marks, free values, an alternate increment of 0 and tick marks
      // below.
      slider->setNumberOfTickMarks(static_cast<int>(integer(d, "numberOfTickMarks", path, 0)));
      slider->setAllowsTickMarkValuesOnly(flag(d, "allowsTickMarkValuesOnly", path, false));
      slider->setAltIncrementValue(number(d, "altIncrementValue", path, 0));
      slider->setTickMarkPosition(choice<Slider::TickMarkPosition>(
          d, "tickMarkPosition", path,
          {{"below", Slider::TickMarkPosition::Below}, {"above", Slider::TickMarkPosition::Above}},
          Slider::TickMarkPosition::Below));
    }
    if (auto* imageView = dynamic_cast<ImageView*>(&control)) {
      known.insert("image");
      imageView->setImage(image(d, "image", path));
    }
    // The value last: ranges and items come first.
    if (const Value* value = find(d, "value")) control.setObjectValue(*value);
    // Controls are enabled unless the layout says otherwise.
    control.setEnabled(flag(d, "enabled", path, true));
  }

  int state(const Dictionary& d, const std::string& path) const {
    const Value* v = find(d, "state");
    // A state may be an integer used as given, or one of "on", "off" and "mixed"; a missing state
    // is off.
    if (!v) return kOffState;
    if (v->isInteger()) return static_cast<int>(v->asInteger());
    return choice<int>(d, "state", path, {{"on", kOnState}, {"off", kOffState}, {"mixed", kMixedState}},
                       kOffState);
  }

  void configurePopUp(PopUpButton& popup, const Dictionary& d, const std::string& path,
                      std::set<std::string>& known) {
    known.insert({"pullsDown", "autoenablesItems", "selectedIndex", "items"});
    popup.setPullsDown(flag(d, "pullsDown", path, false));
    popup.setAutoenablesItems(flag(d, "autoenablesItems", path, true));
    if (const Array* items = array(d, "items", path)) {
      for (std::size_t i = 0; i < items->size(); ++i) {
        std::string itemPath = path + ".items[" + std::to_string(i) + "]";
        const Dictionary& item = dictionary((*items)[i], itemPath);
        // A separator item may carry no key other than "separator".
        if (flag(item, "separator", itemPath, false)) {
          checkKeys(item, {"separator"}, false, itemPath);
          popup.addSeparator();
          continue;
        }
        checkKeys(
            item,
            {"title", "representedObject", "tag", "image", "enabled", "hidden", "toolTip", "outlet", "id"},
            false, itemPath);
        // A missing title gives an item with an empty title.
        auto menuItem = std::make_shared<MenuItem>(string(item, "title", itemPath));
        if (const Value* object = find(item, "representedObject")) menuItem->setRepresentedObject(*object);
        menuItem->setTag(integer(item, "tag", itemPath, 0));
        menuItem->setImage(image(item, "image", itemPath));
        menuItem->setEnabled(flag(item, "enabled", itemPath, true));
        menuItem->setHidden(flag(item, "hidden", itemPath, false));
        menuItem->setToolTip(string(item, "toolTip", itemPath));
        popup.addItem(menuItem);
        // Menu items take ids and outlets like views, so the owner can be connected to an item
        // directly.
        remember(item, itemPath, LayoutObject(menuItem));
      }
    }
    if (find(d, "selectedIndex")) {
      long index = integer(d, "selectedIndex", path, 0);
      // The index may run from -1 to one less than numberOfItems, checked after the layout's items
      // have been added.
      if (index < -1 || index >= popup.numberOfItems()) fail(path, "\"selectedIndex\" is out of range");
      popup.selectItemAtIndex(static_cast<int>(index));
    }
  }

  void configureMatrix(Matrix& matrix, const Dictionary& d, const std::string& path,
                       std::set<std::string>& known) {
    known.insert({"mode", "rows", "columns", "allowsEmptySelection", "cellSize", "cells", "selectedRow",
                  "selectedColumn", "selectedTag"});
    matrix.setMode(choice<Matrix::Mode>(d, "mode", path,
                                        {{"radio", Matrix::Mode::Radio},
                                         {"highlight", Matrix::Mode::Highlight},
                                         {"list", Matrix::Mode::List},
                                         {"track", Matrix::Mode::Track}},
                                        Matrix::Mode::Radio));
    matrix.setAllowsEmptySelection(flag(d, "allowsEmptySelection", path, false));
    matrix.setCellSize(size(d, "cellSize", path, matrix.cellSize()));
    const Array* cells = array(d, "cells", path);
    long count = cells ? static_cast<long>(cells->size()) : 0;
    long columns = integer(d, "columns", path, 1);
    // Rows default to enough to hold the cells, rounding up: 7 cells in 3 columns give 3 rows.
    // Zero columns give zero rows by default, which passes only when there are no cells.
    long rows = integer(d, "rows", path, columns > 0 ? (count + columns - 1) / columns : 0);
    // The grid must hold every cell; 7 cells in 2 rows of 3 columns fail.
    if (rows < 0 || columns < 0 || rows * columns < count)
      fail(path, "\"rows\" and \"columns\" must hold every cell");
    matrix.renewRows(static_cast<int>(rows), static_cast<int>(columns));
    for (long i = 0; i < count; ++i) {
      std::string cellPath = path + ".cells[" + std::to_string(i) + "]";
      const Dictionary& c = dictionary((*cells)[static_cast<std::size_t>(i)], cellPath);
      checkKeys(c, {"title", "tag", "representedObject", "enabled", "state"}, false, cellPath);
      // Cells are filled in row-major order: cell i sits at row i / columns and column i %
      // columns, so cell 4 in 3 columns is row 1, column 1.
      Cell* cell = matrix.cells()[static_cast<std::size_t>(i)].get();
      cell->setTitle(string(c, "title", cellPath));
      cell->setTag(integer(c, "tag", cellPath, 0));
      if (const Value* object = find(c, "representedObject")) cell->setRepresentedObject(*object);
      cell->setEnabled(flag(c, "enabled", cellPath, true));
      if (find(c, "state")) {
        cell->setState(state(c, cellPath));
        // In radio mode, each cell whose state is on is also selected, in cell order.
        if (cell->state() == kOnState && matrix.mode() == Matrix::Mode::Radio)
          matrix.selectCellAtRow(static_cast<int>(i / columns), static_cast<int>(i % columns));
      }
    }
    // "selectedTag" takes precedence over "selectedRow" and "selectedColumn". When only one of
    // that pair is given, the other defaults to 0.
    if (find(d, "selectedTag")) {
      if (!matrix.selectCellWithTag(integer(d, "selectedTag", path, 0)))
        fail(path, "no cell has \"selectedTag\"");
    } else if (find(d, "selectedRow") || find(d, "selectedColumn")) {
      long row = integer(d, "selectedRow", path, 0), column = integer(d, "selectedColumn", path, 0);
      // cellAtRow serves as the bounds check before selecting.
      if (!matrix.cellAtRow(static_cast<int>(row), static_cast<int>(column)))
        fail(path, "\"selectedRow\" and \"selectedColumn\" are out of range");
      matrix.selectCellAtRow(static_cast<int>(row), static_cast<int>(column));
    }
  }

  void configureTabView(TabView& tabs, const Dictionary& d, const std::string& path,
                        std::set<std::string>& known) {
    known.insert({"tabViewType", "drawsBackground", "items", "selectedIdentifier", "selectedIndex"});
    tabs.setTabViewType(
        choice<TabView::TabViewType>(d, "tabViewType", path,
                                     {{"topTabs", TabView::TabViewType::TopTabsBezelBorder},
                                      {"bottomTabs", TabView::TabViewType::BottomTabsBezelBorder},
                                      {"noTabsBezel", TabView::TabViewType::NoTabsBezelBorder},
                                      {"noTabsLine", TabView::TabViewType::NoTabsLineBorder},
                                      {"noTabsNoBorder", TabView::TabViewType::NoTabsNoBorder}},
                                     TabView::TabViewType::TopTabsBezelBorder));
    tabs.setDrawsBackground(flag(d, "drawsBackground", path, true));
    if (const Array* items = array(d, "items", path)) {
      for (std::size_t i = 0; i < items->size(); ++i) {
        std::string itemPath = path + ".items[" + std::to_string(i) + "]";
        const Dictionary& item = dictionary((*items)[i], itemPath);
        checkKeys(item, {"identifier", "label", "toolTip", "hidden", "view", "outlet", "id"}, false,
                  itemPath);
        // The identifier comes from the item; a missing identifier becomes an empty one.
        auto tab = std::make_shared<TabViewItem>(string(item, "identifier", itemPath));
        tab->setLabel(string(item, "label", itemPath));
        tab->setToolTip(string(item, "toolTip", itemPath));
        tab->setHidden(flag(item, "hidden", itemPath, false));
        if (const Value* view = find(item, "view"))
          tab->setView(buildView(dictionary(*view, itemPath + ".view"), itemPath + ".view"));
        tabs.addTabViewItem(tab);
        remember(item, itemPath, LayoutObject(tab));
      }
    }
    // "selectedIdentifier" takes precedence over "selectedIndex"; each fails when it matches no
    // tab.
    if (find(d, "selectedIdentifier")) {
      if (!tabs.selectTabViewItemWithIdentifier(string(d, "selectedIdentifier", path)))
        fail(path, "no tab has \"selectedIdentifier\"");
    } else if (find(d, "selectedIndex")) {
      if (!tabs.selectTabViewItemAtIndex(static_cast<int>(integer(d, "selectedIndex", path, 0))))
        fail(path, "\"selectedIndex\" is out of range");
    }
  }

  // Windows.
  std::shared_ptr<Window> buildWindow(const Dictionary& d, const std::string& parentPath) {
    std::string cls = string(d, "class", parentPath, true);
    std::string path = parentPath + " (" + cls + ")";
    auto window = ClassRegistry::shared().makeWindow(cls);
    if (!window) fail(path, "unknown window class \"" + cls + "\"");
    std::set<std::string> known = {"class",
                                   "id",
                                   "outlet",
                                   "title",
                                   "frame",
                                   "style",
                                   "level",
                                   "hasShadow",
                                   "visible",
                                   "contentView",
                                   "subviews",
                                   "delegate",
                                   "initialFirstResponder"};
    // The title is always set, to an empty one when the key is missing.
    window->setTitle(string(d, "title", path));
    if (auto r = frame(d, path)) window->setFrame(*r);
    if (const Value* style = find(d, "style")) window->setStyleMask(styleMask(*style, path));
    if (const Value* level = find(d, "level")) {
      // An integer level is used as given; a name maps to one of the window level constants, and
      // any other value fails.
      if (level->isInteger())
        window->setLevel(static_cast<WindowLevel>(level->asInteger()));
      else
        window->setLevel(choice<WindowLevel>(d, "level", path,
                                             {{"normal", kNormalWindowLevel},
                                              {"floating", kFloatingWindowLevel},
                                              {"modalPanel", kModalPanelWindowLevel},
                                              {"mainMenu", kMainMenuWindowLevel},
                                              {"status", kStatusWindowLevel}},
                                             kNormalWindowLevel));
    }
    window->setHasShadow(flag(d, "hasShadow", path, true));
    if (auto* panel = dynamic_cast<Panel*>(window.get())) {
      known.insert({"floatingPanel", "worksWhenModal", "becomesKeyOnlyIfNeeded"});
      // "floatingPanel" is applied only when present, so a missing key leaves the panel's own
      // setting in place.
      if (find(d, "floatingPanel")) panel->setFloatingPanel(flag(d, "floatingPanel", path, false));
      panel->setWorksWhenModal(flag(d, "worksWhenModal", path, false));
      panel->setBecomesKeyOnlyIfNeeded(flag(d, "becomesKeyOnlyIfNeeded", path, false));
    }
    auto configurer = ClassRegistry::shared().windowConfigurer(cls);
    checkKeys(d, known, static_cast<bool>(configurer), path);
    Dictionary extra = unknownKeys(d, known);

    if (const Value* content = find(d, "contentView")) {
      window->setContentView(buildView(dictionary(*content, path + ".contentView"), path + ".contentView"));
      window->setFrame(window->frame());
    }
    if (const Array* subviews = array(d, "subviews", path)) {
      for (std::size_t i = 0; i < subviews->size(); ++i) {
        std::string subPath = path + ".subviews[" + std::to_string(i) + "]";
        // Window subviews are added to the content view, after any "contentView" key has replaced
        // it; a layout may use both keys.
        window->contentView()->addSubview(buildView(dictionary((*subviews)[i], subPath), subPath));
      }
    }
    if (find(d, "delegate")) {
      if (string(d, "delegate", path) != "owner") fail(path, "\"delegate\" can only be \"owner\"");
      auto* delegate = dynamic_cast<WindowDelegate*>(owner_);
      if (!delegate) fail(path, "the owner is not a window delegate");
      window->setDelegate(delegate);
    }
    std::string first = string(d, "initialFirstResponder", path);
    if (!first.empty()) {
      Window* w = window.get();
      // Deferred because the view's id may come later in the file. The view must belong to this
      // window, as view->window() reports after the whole tree is built.
      resolutions_.push_back([this, w, first, path] {
        auto it = layout_.byId_.find(first);
        auto view = it == layout_.byId_.end() ? nullptr : it->second.as<View>();
        if (!view || view->window() != w)
          fail(path, "\"initialFirstResponder\" names no view of this window");
        w->setInitialFirstResponder(view.get());
      });
    }
    // The configurer sees the finished window, with its content, subviews and delegate in place,
    // before the window is shown.
    if (configurer) {
      try {
        configurer(*window, extra);
      } catch (const Exception& e) {
        fail(path, e.reason());
      } catch (const std::exception& e) {
        fail(path, e.what());
      }
    }
    // The window is shown only when "visible" is true and only after it is fully configured; by
    // default it stays off screen.
    if (flag(d, "visible", path, false)) window->orderFront();
    // Remembered last, after its views, so its id and outlet are queued after theirs.
    remember(d, path, LayoutObject(window));
    return window;
  }

  unsigned styleMask(const Value& style, const std::string& path) const {
    if (const std::string* s = style.stringIf()) {
      // A lone string may only be "borderless". Any other style is an array of names combined with
      // OR, so ["titled", "closable"] gives kTitledWindowMask | kClosableWindowMask.
      if (*s == "borderless") return kBorderlessWindowMask;
      fail(path, "\"style\" must be \"borderless\" or an array of style names");
    }
    const Array* names = style.arrayIf();
    if (!names) fail(path, "\"style\" must be \"borderless\" or an array of style names");
    unsigned mask = 0;
    for (const auto& n : *names) {
      const std::string* s = n.stringIf();
      if (s && *s == "titled")
        mask |= kTitledWindowMask;
      else if (s && *s == "closable")
        mask |= kClosableWindowMask;
      else if (s && *s == "miniaturizable")
        mask |= kMiniaturizableWindowMask;
      else if (s && *s == "resizable")
        mask |= kResizableWindowMask;
      else if (s && *s == "utility")
        mask |= kUtilityWindowMask;
      else
        fail(path, "unknown window style " + n.description());
    }
    return mask;
  }

  // An outlet waiting for the whole layout to be built; its path is kept for the error message.
  struct PendingOutlet {
    std::string path;
    std::string name;
    LayoutObject object;
  };

  // May be null; the owner-dependent steps (outlets, delegates, default targets) then fail.
  LayoutOwner* owner_;
  std::string source_;
  Layout layout_;
  std::vector<std::function<void()>> resolutions_;
  std::vector<PendingOutlet> outlets_;
  // Views in the order they finished building, which puts children before their parents.
  std::vector<std::shared_ptr<View>> views_;
};

Layout loadLayout(const std::string& path, LayoutOwner* owner) {
  // Panels load the same layouts each time they are made.
  auto contents = PropertyList::readFileShared(path);
  if (!contents)
    raise(kInvalidArgumentException, "layout \"" + path + "\" cannot be read as a property list");
  // The file path becomes the source named in error messages.
  return loadLayout(*contents, owner, path);
}

Layout loadLayout(const Value& contents, LayoutOwner* owner, const std::string& source) {
  // A fresh loader for each call, so no state carries over from one load to the next.
  return LayoutLoader(owner, source).load(contents);
}

}  // namespace platform::ui
