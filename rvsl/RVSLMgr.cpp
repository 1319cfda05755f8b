/*
 * Keeps every registered option control by main keyword and observes a notification named after
 * each keyword. On each change it runs the description rules: unrestorable conflicts, conflict
 * questions, enabling conditions, hide rules and cooperation that forces values. The keywords
 * those rules touch are then posted in turn. When a post reaches this engine's own observer, the
 * keyword is pushed as a frame onto an explicit stack that runCascade drives, rather than
 * processed in a nested call. _keywordsInProcess, _returnedKeywords and _recheckedValues end
 * circles of rules, and _isCollectiveChange marks batch operations. Questions go through a
 * replaceable RVSLPrompt.
 */
#include "rvsl/RVSLMgr.h"

#include <algorithm>

#include "platform/Format.h"
#include "platform/Log.h"
#include "rvsl/RVSLAlertPrompt.h"
#include "rvsl/RVSLConflictMatcher.h"
#include "rvsl/RVSLControlDescription.h"
#include "rvsl/RVSLUI.h"
#include "rvsl/RVSLValuePattern.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;
using platform::Value;

namespace {

// The message keys of table "UI" (each is also the text shown when the table
// lacks it).
constexpr const char* kCannotBeSetAtTheSameTime =
    "The following properties cannot be set at the same time.\r[%@]:[%@]\r";
// Each conflicted or restored control adds one line of this form after a heading: its label, then
// its value text.
constexpr const char* kLine = "[%@]:[%@]\r";
constexpr const char* kToEnableTheSelection =
    "\rDo you want to change to the following settings to enable the selection?\r";
constexpr const char* kInOrderToChange =
    "Do you want to change the settings to the following in order to change [%@]?\r";
constexpr const char* kCannotBeSetWhen = "When the following settings are made, %@ cannot be set.\r";
constexpr const char* kChangeToTheFollowing = "\rDo you want to change the settings to the following?\r";
constexpr const char* kLessThan = "Less Than %@";
constexpr const char* kMoreThan = "More Than %@";
// Used after a rule's own title, so it starts a new line before the label and value.
constexpr const char* kTitleLine = "\r[%@]:[%@]\r";
// "The selection is cancelled and the setting returns to the following."
constexpr const char* kReturnsToTheSetting = "選択を無効にして、以下の設定に戻します。";
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";
constexpr const char* kOK = "OK";

// Stripped from pdeResourcePath so that localized() opens the bundle around the resource folder.
constexpr std::string_view kResourcesSuffix = "/Contents/Resources";

// Values of descriptions and settings as the text that controls hold.
std::optional<std::string> scalarText(const Value& value) {
  // The same reading as the descriptions' text keys: dictionaries, arrays and other kinds give
  // none, which setSettings logs and cooperate skips.
  if (value.isString() || value.isNumber() || value.isBool()) return value.toText();
  return std::nullopt;
}

void addName(RVSLMgr::NotificationNames& names, const std::string& keyword) { names.add(keyword); }

// The option value that a change notification carries.
std::optional<std::string> optionOf(const platform::Notification& notification) {
  // Without the parameter the control keeps its current value and only its processing runs.
  if (const Value* parameter = platform::dictFind(notification.userInfo, kParamaterKey))
    return scalarText(*parameter);
  return std::nullopt;
}

}  // namespace

// ---- Batch operations set the flag for their whole run ----

class RVSLMgr::CollectiveChange {
 public:
  // Saves the previous flag so that a batch nested in another leaves it set; the destructor
  // restores it on an exception too.
  explicit CollectiveChange(RVSLMgr& mgr) : mgr_(mgr), previous_(mgr._isCollectiveChange) {
    mgr_._isCollectiveChange = true;
  }
  ~CollectiveChange() { mgr_._isCollectiveChange = previous_; }
  CollectiveChange(const CollectiveChange&) = delete;
  CollectiveChange& operator=(const CollectiveChange&) = delete;

 private:
  RVSLMgr& mgr_;
  bool previous_;
};

// Starts with the default alert prompt, so asking never finds a null prompt.
RVSLMgr::RVSLMgr() : _prompt(std::make_shared<RVSLAlertPrompt>()) {}

// Drops every observation this engine made, so no callback can reach a destroyed manager.
RVSLMgr::~RVSLMgr() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// ---- Registration ----

void RVSLMgr::addControl(const std::shared_ptr<RVSLUI>& control) {
  if (!control) return;
  const std::optional<std::string> keyword = control->mainKeyword();
  if (!keyword || keyword->empty()) return;
  // operator[] creates the list the first time the keyword is seen.
  ControlList& controls = mainKeywordAndControls[*keyword];
  // Recorded only once per keyword; controlsOf and firstControl look lists up through this index.
  _controlLists.try_emplace(*keyword, &controls);
  // Only the first control of a keyword sets the last accepted value, which beginCheck falls back
  // to when a control has neither an old value nor a default.
  if (controls.empty()) _lastAcceptedValues[*keyword] = control->getStringValue().value_or("");
  // Registering the same control twice adds it once, but its children are still walked again
  // below.
  if (std::find(controls.begin(), controls.end(), control) == controls.end()) controls.push_back(control);
  // Children are registered under their own keywords, depth first.
  for (const auto& child : control->childControls()) addControl(child);

  auto& center = platform::NotificationCenter::defaultCenter();
  // One observation per keyword, the latest registration's.
  if (auto previous = _observations.find(*keyword); previous != _observations.end())
    center.removeObserver(previous->second);
  // The handler turns each post of the keyword into a cascade through validateMainKeyword.
  const platform::ObservationToken token = center.addObserver(
      this, *keyword, nullptr, [this](const platform::Notification& n) { validateMainKeyword(n); });
  // When a token is replaced, the old id is forgotten so that postTouchedKeywords only intercepts
  // live observations.
  auto [observation, added] = _observations.try_emplace(*keyword, token);
  if (!added) {
    _observationIds.erase(observation->second.id);
    observation->second = token;
  }
  // Every live token id is kept so that postTouchedKeywords can tell this engine's observers from
  // other observers.
  _observationIds.insert(token.id);
}

void RVSLMgr::setPdeResourcePath(const std::string& path) {
  // The first non-empty path wins for good, since localized() opens its bundle only once.
  if (pdeResourcePath || path.empty()) return;
  pdeResourcePath = path;
}

const RVSLMgr::ControlList* RVSLMgr::controlsOf(std::string_view keyword) const {
  auto it = _controlLists.find(keyword);
  // An empty list counts as no controls, so every caller may take front() of what it gets.
  if (it == _controlLists.end() || it->second->empty()) return nullptr;
  return it->second;
}

std::shared_ptr<RVSLUI> RVSLMgr::firstControl(std::string_view keyword) const {
  const ControlList* controls = controlsOf(keyword);
  // The first registered control stands for the keyword whenever a value, an old value or a rule
  // is read.
  return controls ? controls->front() : nullptr;
}

// ---- Values ----

std::optional<std::string> RVSLMgr::getStringValue(std::string_view keyword) {
  auto first = firstControl(keyword);
  return first ? first->getStringValue() : std::nullopt;
}

void RVSLMgr::setStringValue(std::string_view keyword, const std::optional<std::string>& value) {
  const ControlList* controls = controlsOf(keyword);
  if (!controls) return;
  // A copy of the list is walked, so a setter that changes the registrations does not disturb the
  // loop.
  for (const auto& control : ControlList(*controls)) control->setStringValue(value);
}

void RVSLMgr::updateOldValue(std::string_view keyword) {
  const ControlList* controls = controlsOf(keyword);
  if (!controls) return;
  for (const auto& control : ControlList(*controls)) control->updateOldValue();
  // Once every control has recorded its value, the first control's old value becomes the keyword's
  // last accepted value.
  if (const auto& recorded = controls->front()->getOldValue())
    _lastAcceptedValues.insert_or_assign(std::string(keyword), *recorded);
}

Dictionary RVSLMgr::getAllValueDictionary() {
  Dictionary values;
  for (const auto& [keyword, controls] : mainKeywordAndControls) {
    if (controls.empty()) continue;
    RVSLUI& first = *controls.front();
    // An unsupported value takes precedence over the control's text; a control without a value is
    // saved as "".
    if (const auto& unsupported = first.getUnsportValue()) {
      values[keyword] = Value(*unsupported);
      continue;
    }
    values[keyword] = Value(first.getStringValue().value_or(""));
  }
  return values;
}

// ---- Batch operations ----

std::string RVSLMgr::backupSettings() { return backupSettings(std::time(nullptr)); }

std::string RVSLMgr::backupSettings(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  // The name is local time to the second, as "YYYY-MM-DDTHH:MM:SS". Two backups in the same second
  // share a name, and the later one replaces the earlier.
  const std::string name = platform::format(
      "%04ld-%02ld-%02ldT%02ld:%02ld:%02ld", static_cast<long>(local.tm_year) + 1900,
      static_cast<long>(local.tm_mon) + 1, static_cast<long>(local.tm_mday), static_cast<long>(local.tm_hour),
      static_cast<long>(local.tm_min), static_cast<long>(local.tm_sec));
  backups[name] = getAllValueDictionary();
  return name;
}

bool RVSLMgr::restoreSettings(const std::string& name) {
  auto it = backups.find(name);
  if (it == backups.end()) {
    platform::systemLog(platform::format("### ## restoreSettings: no backup named %@", name));
    return false;
  }
  // A copy, so the loop does not read from the map while the settings it applies run their rules.
  const Dictionary values = it->second;
  {
    CollectiveChange batch(*this);
    // What a restore shows is what the next change is compared with; the
    // old values from before it would let a change back to them pass
    // unchecked.
    for (const auto& [keyword, value] : values) {
      // Non-scalar values reach the controls as none.
      setStringValue(keyword, scalarText(value));
      updateOldValue(keyword);
    }
  }
  // A backup can be restored only once.
  backups.erase(name);
  return true;
}

void RVSLMgr::setDefaults() {
  CollectiveChange batch(*this);
  // Each default is announced and processed at once, and processing may
  // register more controls: walk a copy.
  const ControlsDictionary controls = mainKeywordAndControls;
  for (const auto& [keyword, list] : controls)
    for (const auto& control : list) control->setDefault();
}

void RVSLMgr::setSettings(const Dictionary& settings) {
  CollectiveChange batch(*this);
  std::vector<std::string> keys;
  keys.reserve(settings.size());
  for (const auto& [keyword, value] : settings) {
    // The key is kept even when its value is skipped, so its current value is still checked below.
    keys.push_back(keyword);
    auto text = scalarText(value);
    if (!text) {
      platform::systemLog(platform::format(
          "### ## setSettings: the value of %@ is not a text, a number or a boolean", keyword));
      continue;
    }
    setStringValue(keyword, text);
  }
  // Checks run only after every value is in place, so each keyword's rules see the whole new set
  // rather than a half-applied one. Passing none keeps the value just set.
  for (const auto& keyword : keys) _validateMainKeyword(keyword, std::nullopt);
}

// ---- Change processing ----

// A keyword's processing runs in stages: the checks and rules, then the
// posts of the keywords they touched (each processed to its end before the
// next is posted), then the "ValueChangFinished_" notification and the
// circle guard's re-check. A keyword that a post reaches through this
// engine's observation is processed as a new frame on top of the stack
// instead of in a nested call, so the depth of a chain costs heap, not stack.
struct RVSLMgr::Frame {
  // Each frame runs the stages in this order; Finish may send it back to Checks, once per new
  // value.
  enum class Stage { Checks, Posts, Finish };
  // None: only posts the touched keywords (the repair of a before-change
  // question).
  std::optional<std::string> keyword;
  Stage stage = Stage::Checks;
  // The keywords the checks touched, filled anew by each run of processChecks.
  NotificationNames touched;
  // The touched keywords whose post has begun, and the post in progress.
  std::size_t posted = 0;
  std::optional<platform::NotificationCenter::Delivery> delivery;
  // Only an accepted change posts "ValueChangFinished_".
  bool accepted = false;
  // The keyword is in _keywordsInProcess on this frame's behalf.
  bool inProcess = false;
};

void RVSLMgr::validateMainKeyword(const platform::Notification& notification) {
  // The notification's name is the keyword.
  _validateMainKeyword(notification.name, optionOf(notification));
}

void RVSLMgr::_validateMainKeyword(const std::string& keyword,
                                   const std::optional<std::string>& optionKeyword) {
  // There is no frame when the keyword has no control or is already in process.
  if (std::optional<Frame> frame = enterKeyword(keyword, optionKeyword)) runCascade(std::move(*frame));
}

std::optional<RVSLMgr::Frame> RVSLMgr::enterKeyword(const std::string& keyword,
                                                    const std::optional<std::string>& optionKeyword) {
  auto first = firstControl(keyword);
  if (!first) return std::nullopt;
  // The value is applied before the circle check, so a keyword that comes back still takes it, and
  // its re-check in Finish sees it.
  if (optionKeyword) first->setStringValue(optionKeyword);

  if (_keywordsInProcess.contains(keyword)) {
    platform::systemLog(platform::format(
        "### ## _validateMainKeyword: %@ came back while it is being processed (its rules lead in a circle)",
        keyword));
    // Only remembered here; the frame already processing this keyword checks the new value when it
    // finishes.
    _returnedKeywords.insert(keyword);
    return std::nullopt;
  }
  // Counts the frames that carry a keyword; keyword-less frames from postNotificationNames do not
  // count.
  ++_processingDepth;
  Frame frame;
  frame.keyword = keyword;
  return frame;
}

void RVSLMgr::leaveKeyword() {
  // The circle guard's memory spans one outermost cascade and is cleared when that cascade ends.
  if (--_processingDepth == 0) {
    _returnedKeywords.clear();
    _recheckedValues.clear();
  }
}

void RVSLMgr::runCascade(Frame bottom) {
  std::vector<Frame> frames;
  frames.push_back(std::move(bottom));
  // An exception (from an observer or an alert) leaves the frames as the
  // nested calls' unwinding used to: no keyword stays in process, and the
  // circle guard's state is dropped once no processing is left.
  struct Unwind {
    RVSLMgr& mgr;
    std::vector<Frame>& frames;
    ~Unwind() {
      // Top frame first, as nested calls would unwind. Keyword-less frames never entered, so they
      // are not left.
      for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        if (frame->inProcess) mgr._keywordsInProcess.erase(*frame->keyword);
        if (frame->keyword) mgr.leaveKeyword();
      }
    }
  } unwind{*this, frames};

  while (!frames.empty()) {
    Frame& frame = frames.back();
    switch (frame.stage) {
      case Frame::Stage::Checks:
        processChecks(frame);
        frame.stage = Frame::Stage::Posts;
        break;
      case Frame::Stage::Posts:
        // The pushed frame runs to its end before this one resumes its post.
        if (std::optional<Frame> next = postTouchedKeywords(frame))
          frames.push_back(std::move(*next));  // `frame` is not used again before it is taken back up
        else
          frame.stage = Frame::Stage::Finish;
        break;
      case Frame::Stage::Finish: {
        // A frame without a keyword only posts.
        if (!frame.keyword) {
          frames.pop_back();
          break;
        }
        const std::string keyword = *frame.keyword;
        // The keyword leaves the in-process set before "ValueChangFinished_" is posted. An
        // observer that changes the keyword then starts a new processing rather than being caught
        // as a circle.
        _keywordsInProcess.erase(keyword);
        frame.inProcess = false;
        if (frame.accepted)
          platform::NotificationCenter::defaultCenter().post(
              std::string(kValueChangFinishedPrefix) + keyword, nullptr,
              Dictionary{{kIsCollectiveChangeKey, Value(platform::boolText(_isCollectiveChange))}});
        // A keyword that came back changed has a value no check has seen:
        // check it now, once per value in this cascade, so that a circle of
        // values ends.
        if (_returnedKeywords.erase(keyword)) {
          auto control = firstControl(keyword);
          const std::optional<std::string> value = control ? control->getStringValue() : std::nullopt;
          // E.g. A touches B, and B changes A from "1" to "2": A is re-checked with "2". If the
          // circle brings "2" back again, the pair is already in _recheckedValues and A finishes.
          if (value && value != control->getOldValue() && _recheckedValues.emplace(keyword, *value).second) {
            frame.stage = Frame::Stage::Checks;
            break;
          }
        }
        frames.pop_back();
        leaveKeyword();
        break;
      }
    }
  }
}

void RVSLMgr::processChecks(Frame& frame) {
  const std::string& keyword = *frame.keyword;
  // Marked again on a re-check, since Finish took the keyword out of the set.
  _keywordsInProcess.insert(keyword);
  frame.inProcess = true;
  // A re-check starts with empty touched names and a fresh posting count.
  frame.touched = NotificationNames();
  frame.posted = 0;
  frame.accepted = false;

  NotificationNames& touched = frame.touched;
  // A refused unrestorable conflict has already put the old value back, so only the conditions run
  // for that value, and accepted stays false.
  if (!validateUnrestorableConflict(keyword, touched)) {
    conditionSetting(keyword, touched);
  } else {
    // Conditions run whether or not the change was accepted, since a refusal changes the value
    // back. Hide, cooperation and the new old value follow only an accepted change.
    frame.accepted = validateAfterChange(keyword, touched);
    conditionSetting(keyword, touched);
    if (frame.accepted) {
      hideSetting(keyword, touched);
      cooperate(keyword, touched);
      updateOldValue(keyword);
    }
  }
}

std::optional<RVSLMgr::Frame> RVSLMgr::postTouchedKeywords(Frame& frame) {
  auto& center = platform::NotificationCenter::defaultCenter();
  for (;;) {
    if (!frame.delivery) {
      // Once all touched keywords are posted, the frame moves on to Finish.
      if (frame.posted == frame.touched.size()) return std::nullopt;
      // One delivery per touched keyword, in the order they were touched.
      frame.delivery.emplace(
          center.beginPost(platform::Notification{frame.touched[frame.posted++], nullptr, {}}));
    }
    platform::NotificationCenter::Delivery& delivery = *frame.delivery;
    const platform::ObservationToken next = delivery.peek();
    // An invalid token means every observer of this post has been reached.
    if (!next.isValid()) {
      frame.delivery.reset();
      continue;
    }
    if (!_observationIds.contains(next.id)) {
      // Other observers are delivered to directly, in place.
      delivery.deliverNext();
      continue;
    }
    // What validateMainKeyword would do, without the nested call.
    delivery.skipNext();
    const platform::Notification& notification = delivery.notification();
    // When enterKeyword declines (no control, or a circle), the post goes on with the next
    // observer.
    if (std::optional<Frame> entered = enterKeyword(notification.name, optionOf(notification)))
      return entered;
  }
}

void RVSLMgr::postNotificationNames(const NotificationNames& notificationNames) {
  // A keyword-less frame that starts at Posts: it posts the names, processes each keyword they
  // reach, and leaves no keyword in process.
  Frame frame;
  frame.stage = Frame::Stage::Posts;
  frame.touched = notificationNames;
  runCascade(std::move(frame));
}

// Accept when the keyword has no control or no value, since there is nothing to check. Refuse when
// the value equals the old value; both validators then return false, so processChecks skips hide
// and cooperation and posts no "ValueChangFinished_". Without an old value, the default is taken.
RVSLMgr::CheckStart RVSLMgr::beginCheck(const std::string& keyword, ChangeUnderCheck& change) const {
  change.first = firstControl(keyword);
  if (!change.first) return CheckStart::Accept;
  const std::optional<std::string> value = change.first->getStringValue();
  if (!value) return CheckStart::Accept;
  change.value = *value;
  change.oldValue = change.first->getOldValue();
  if (change.oldValue) {
    if (*value == *change.oldValue) return CheckStart::Refuse;
  } else {
    change.oldValue = change.first->getDefault();
  }
  // Without an old value and a default, a refusal would leave the refused
  // value in the control (setting none changes nothing) and it would be
  // saved: go back to the last value the engine took as accepted instead.
  if (!change.oldValue)
    if (auto recorded = _lastAcceptedValues.find(keyword); recorded != _lastAcceptedValues.end())
      change.oldValue = recorded->second;
  return CheckStart::Check;
}

// Always refuses after an alert with one button and sets the old value back; the touched names are
// not used.
bool RVSLMgr::validateUnrestorableConflict(const std::string& keyword, NotificationNames&) {
  ChangeUnderCheck change;
  if (CheckStart start = beginCheck(keyword, change); start != CheckStart::Check)
    return start == CheckStart::Accept;
  const std::shared_ptr<RVSLUI>& first = change.first;
  const std::optional<std::string> value = change.value;
  const std::optional<std::string>& oldValue = change.oldValue;

  const Dictionary* own = first->getUnrestorableConflictDictionary();
  if (!own) return true;
  const std::optional<RVSLConflictInfo> info = matcher().unrestorableConflictInfo(*own, *value);
  // A value that has no unrestorable entry is accepted.
  if (!info) return true;

  const std::string label = changedControlLabel(*first);
  const std::string selfText = valueText(*first, info->conflictedTypeSelf, info->conflictedValueSelf);
  // A rule's title replaces the standard heading, and its message below replaces the standard
  // closing text.
  std::string message =
      info->title ? localized(*info->title) + platform::format(localized(kTitleLine), label, selfText)
                  : platform::format(localized(kCannotBeSetAtTheSameTime), label, selfText);
  appendConflictedLines(message, *info);
  message += "\r";
  if (info->message)
    message += localized(*info->message);
  else
    message += localized(kReturnsToTheSetting) +
               platform::format(localized(kTitleLine), label,
                                oldValue ? optionText(*first, *oldValue) : std::string());

  // The answer is not read, since there is a single button.
  _alertDialogMessage(message, localized(kOK), std::nullopt);
  setStringValue(keyword, oldValue);
  return false;
}

bool RVSLMgr::validateAfterChange(const std::string& keyword, NotificationNames& notificationNames) {
  ChangeUnderCheck change;
  if (CheckStart start = beginCheck(keyword, change); start != CheckStart::Check)
    return start == CheckStart::Accept;
  const std::shared_ptr<RVSLUI>& first = change.first;
  const std::optional<std::string> value = change.value;
  const std::optional<std::string>& oldValue = change.oldValue;

  const std::string label = changedControlLabel(*first);
  std::string message;
  std::optional<RVSLConflictInfo> info;
  // Outside a batch, a rule for kAll applies whatever the value is, and it is asked first under
  // the short "in order to change" heading. In a batch only the value's own rule is consulted.
  if (!_isCollectiveChange) info = conflictInfo(keyword, std::string(RVSLValuePattern::kAll));
  if (info) {
    message = platform::format(localized(kInOrderToChange), label);
  } else {
    info = conflictInfo(keyword, *value);
    if (!info) return true;
    message = platform::format(localized(kCannotBeSetAtTheSameTime), label,
                               valueText(*first, info->conflictedTypeSelf, info->conflictedValueSelf));
    appendConflictedLines(message, *info);
    message += localized(kToEnableTheSelection);
  }
  appendRestoreLines(message, *info);

  // Yes restores the other controls and accepts; No sets the old value back and refuses; any other
  // answer accepts without restoring.
  const long answer = _alertDialogMessage(message, localized(kYes), localized(kNo));
  if (answer == RVSLPrompt::kFirstButton) {
    applyRestore(*info, notificationNames);
    return true;
  }
  if (answer == RVSLPrompt::kSecondButton) {
    setStringValue(keyword, oldValue);
    return false;
  }
  return true;
}

void RVSLMgr::conditionSetting(const std::string& keyword, NotificationNames& notificationNames) {
  auto first = firstControl(keyword);
  if (!first) return;
  const std::optional<std::string> value = first->getStringValue();
  if (!value) return;

  // Enabling a pop-up's items may announce its new value, and that runs its
  // whole processing here: work on copies of the rules.
  if (const Dictionary* logicalSum = first->getLogicalSumConditionDictionary())
    if (const Value* entry = platform::dictFind(*logicalSum, *value); entry && entry->isDictionary()) {
      const Dictionary settings = entry->asDictionary();
      for (const auto& [target, enabled] : settings) {
        if (const ControlList* controls = controlsOf(target))
          for (const auto& control : ControlList(*controls))
            control->setEnabledPositively(enabled.boolValue(), keyword);
        addName(notificationNames, target);
      }
    }

  // The condition entry for the current value maps each target either to a boolean or to a
  // dictionary of items.
  const Dictionary* condition = first->getConditionDictionary();
  if (!condition) return;
  const bool spread = first->getSpreadValue();
  const Value* entry = platform::dictFind(*condition, *value);
  if (!entry || !entry->isDictionary()) return;
  const Dictionary settings = entry->asDictionary();
  for (const auto& [target, setting] : settings) {
    const ControlList* controls = controlsOf(target);
    if (!controls) continue;
    for (const auto& control : ControlList(*controls)) {
      // A dictionary setting enables the target and its listed items only while this control is
      // enabled; otherwise it disables the whole target.
      if (const Dictionary* items = setting.dictionaryIf()) {
        if (first->isEnabled()) {
          control->setEnabled(true, keyword);
          control->setEnabledByDictionary(*items);
        } else {
          control->setEnabled(false, keyword);
        }
      } else if (setting.boolValue()) {
        // Without spread a disabled control disables what it governs.
        control->setEnabled(spread ? true : first->isEnabled(), keyword);
      } else {
        // A false setting disables the target whatever this control's state.
        control->setEnabled(false, keyword);
      }
    }
  }
  // Targets are posted only while this control is enabled.
  if (first->isEnabled())
    for (const auto& [target, setting] : settings) addName(notificationNames, target);
}

std::optional<Dictionary> RVSLMgr::ruleEntryForCurrentValue(const std::string& keyword,
                                                            const Dictionary* (RVSLUI::*rules)() const) {
  auto first = firstControl(keyword);
  if (!first) return std::nullopt;
  const std::optional<std::string> value = first->getStringValue();
  // The member pointer lets hide and cooperation share this one lookup.
  const Dictionary* dictionary = ((*first).*rules)();
  if (!value || !dictionary) return std::nullopt;
  const Value* entry = platform::dictFind(*dictionary, *value);
  if (!entry || !entry->isDictionary()) return std::nullopt;
  // A copy: the rules it triggers may rebuild the control that holds it.
  return entry->asDictionary();
}

void RVSLMgr::hideSetting(const std::string& keyword, NotificationNames& notificationNames) {
  auto settings = ruleEntryForCurrentValue(keyword, &RVSLUI::getHideDictionary);
  if (!settings) return;
  for (const auto& [target, hidden] : *settings) {
    // Hide flags are read through boolValue, and every target is posted, even one without
    // controls.
    if (const ControlList* controls = controlsOf(target))
      for (const auto& control : ControlList(*controls)) control->setHidden(hidden.boolValue());
    addName(notificationNames, target);
  }
}

void RVSLMgr::cooperate(const std::string& keyword, NotificationNames& notificationNames) {
  auto settings = ruleEntryForCurrentValue(keyword, &RVSLUI::getCooperationDictionary);
  if (!settings) return;
  for (const auto& [target, forced] : *settings) {
    // A forced value that is not scalar is skipped and not posted.
    const std::optional<std::string> text = scalarText(forced);
    if (!text) continue;
    // setStringValue ignores targets without controls, yet the target is still posted.
    setStringValue(target, text);
    addName(notificationNames, target);
  }
}

void RVSLMgr::applyRestore(const RVSLConflictInfo& info, NotificationNames& notificationNames) {
  for (const auto& target : info.restoreKeyList) {
    // Targets without controls are skipped and not posted.
    if (!controlsOf(target)) continue;
    auto value = info.restoreDict.find(target);
    setStringValue(target, value->second);
    addName(notificationNames, target);
    // Each restored target's cooperation runs at once, so a restore can force further values.
    cooperate(target, notificationNames);
  }
}

// Asked before a change is made: valueIf is the proposed value, and name is an optional label key
// replacing the control's own. True lets the caller go on.
bool RVSLMgr::validateBeforeChange(const std::string& keyword, const std::string& valueIf,
                                   const std::optional<std::string>& name) {
  const std::optional<RVSLConflictInfo> info = conflictInfo(keyword, valueIf);
  if (!info) return true;
  // conflictInfo found a rule, so the keyword has a control here.
  auto first = firstControl(keyword);
  const std::string subject = localized(name ? *name : first->mainKeywordText());
  std::string message = platform::format(localized(kCannotBeSetWhen), subject);
  appendConflictedLines(message, *info);
  message += localized(kChangeToTheFollowing);
  appendRestoreLines(message, *info);
  // Anything but Yes refuses and leaves every control as it was.
  if (_alertDialogMessage(message, localized(kYes), localized(kNo)) != RVSLPrompt::kFirstButton) return false;
  NotificationNames touched;
  applyRestore(*info, touched);
  // The restored keywords are processed at once through a keyword-less frame.
  postNotificationNames(touched);
  return true;
}

std::optional<std::vector<std::string>> RVSLMgr::setStringValueWithRestoreConfliction(
    const std::string& keyword, const std::string& value) {
  // No question is asked: conflicting controls are restored silently before the value is set.
  const std::optional<RVSLConflictInfo> info = conflictInfo(keyword, value);
  NotificationNames touched;
  if (info) applyRestore(*info, touched);
  setStringValue(keyword, value);
  // None when nothing conflicted; otherwise the touched names, which the caller has to post
  // itself.
  if (!info) return std::nullopt;
  return std::move(touched).takeNames();
}

// ---- Matching ----

RVSLConflictMatcher RVSLMgr::matcher() const {
  // Built on each call, so it reads current values through firstControl and the network state of
  // that moment.
  return RVSLConflictMatcher(
      [this](std::string_view keyword) -> std::optional<std::string> {
        auto control = firstControl(keyword);
        return control ? control->getStringValue() : std::nullopt;
      },
      isInitializedNetworkData());
}

int RVSLMgr::conflictedType(std::string_view pattern, std::string_view value) {
  return RVSLConflictMatcher::conflictedType(pattern, value);
}

std::string RVSLMgr::conflictedValue(std::string_view pattern, std::string_view value) {
  return RVSLConflictMatcher::conflictedValue(pattern, value);
}

std::optional<RVSLConflictInfo> RVSLMgr::conflictInfo(const std::string& keyword, const std::string& value) {
  auto first = firstControl(keyword);
  if (!first) return std::nullopt;
  const Dictionary* own = first->getConflictDictionary();
  if (!own) return std::nullopt;
  return matcher().conflictInfo(*own, value);
}

std::optional<RVSLConflictInfo> RVSLMgr::findConflictInfo(const Dictionary& level2, int conflictedTypeSelf,
                                                          const std::string& conflictedValueSelf) {
  return matcher().findConflictInfo(level2, conflictedTypeSelf, conflictedValueSelf);
}

std::optional<RVSLConflictInfo> RVSLMgr::findUnrestorableConflictInfo(
    const Dictionary& level2, int conflictedTypeSelf, const std::string& conflictedValueSelf) {
  return matcher().findUnrestorableConflictInfo(level2, conflictedTypeSelf, conflictedValueSelf);
}

bool RVSLMgr::isInitializedNetworkData() const {
  // Without an installed check, the network data counts as not initialized.
  return _isInitializedNetworkData && _isInitializedNetworkData();
}

void RVSLMgr::setInitializedNetworkDataCheck(std::function<bool()> check) {
  _isInitializedNetworkData = std::move(check);
}

// ---- Alerts ----

long RVSLMgr::_alertDialogMessage(const std::string& message, const std::optional<std::string>& button1,
                                  const std::optional<std::string>& button2) {
  // Held while it asks: an answer may hand the engine another prompt.
  const std::shared_ptr<RVSLPrompt> prompt = _prompt;
  return prompt->ask(message, button1, button2);
}

void RVSLMgr::setPrompt(std::shared_ptr<RVSLPrompt> prompt) {
  // A null prompt puts the default alert back.
  _prompt = prompt ? std::move(prompt) : std::make_shared<RVSLAlertPrompt>();
}

std::string RVSLMgr::localized(std::string_view key) {
  // The bundle is opened once, on the first call after a path is set. Calls before that localize
  // nothing and do not use up the single look.
  if (!_pdeBundleLooked && pdeResourcePath) {
    _pdeBundleLooked = true;
    // The path is the plug-in's resource folder; its table belongs to the
    // bundle around it.
    std::string path = *pdeResourcePath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // E.g. "/P.plugin/Contents/Resources/" loses its slash and suffix and becomes "/P.plugin".
    if (path.ends_with(kResourcesSuffix)) path.resize(path.size() - kResourcesSuffix.size());
    _pdeBundle = platform::Bundle::bundleWithPath(path);
  }
  // Without a bundle, each key is its own text.
  return RVSLControlDescription::localizedUIString(_pdeBundle.get(), key);
}

std::string RVSLMgr::changedControlLabel(RVSLUI& control) { return localized(control.mainKeywordText()); }

namespace {

bool isMaskedEntry(const RVSLUI& control) {
  // A prefix test, so every SecureTextField type is masked, including ones without a Kind.
  return control.controlDescription().controlType().starts_with("SecureTextField");
}

}  // namespace

std::string RVSLMgr::valueText(RVSLUI& control, int type, const std::string& threshold) {
  // kLess and kGreater show the threshold, e.g. "Less Than 5".
  if (type == RVSLConflictInfo::kLess) return platform::format(localized(kLessThan), threshold);
  if (type == RVSLConflictInfo::kGreater) return platform::format(localized(kMoreThan), threshold);
  // A control with a selection shows its localized option text rather than the raw value.
  if (auto selected = control.getSelectedOptionText()) return localized(*selected);
  // Kinds without a selection text (sliders, dates) show their value; a
  // password never appears in a message.
  if (isMaskedEntry(control)) return {};
  // A control without a value shows "".
  return control.getValue().value_or("");
}

std::string RVSLMgr::optionText(RVSLUI& control, const std::string& value) {
  // A value without an option text is shown as it is, except in a masked field.
  if (auto text = control.getOptionText(value)) return localized(*text);
  if (isMaskedEntry(control)) return {};
  return value;
}

std::string RVSLMgr::line(const std::string& label, const std::string& text) {
  return platform::format(localized(kLine), label, text);
}

void RVSLMgr::appendConflictedLines(std::string& message, const RVSLConflictInfo& info) {
  for (const auto& keyword : info.conflictedKeyList) {
    auto control = firstControl(keyword);
    if (!control) continue;
    // A keyword missing from the type map passes type 0, and one missing from the thresholds
    // passes "".
    auto type = info.conflictedTypeOthersDict.find(keyword);
    auto threshold = info.conflictedValueOthersDict.find(keyword);
    message += line(control->mainKeywordText(),
                    valueText(*control, type == info.conflictedTypeOthersDict.end() ? 0 : type->second,
                              threshold == info.conflictedValueOthersDict.end() ? "" : threshold->second));
  }
}

void RVSLMgr::appendRestoreLines(std::string& message, const RVSLConflictInfo& info) {
  for (const auto& keyword : info.restoreKeyList) {
    auto control = firstControl(keyword);
    if (!control) continue;
    // Each restore line shows the value the control is about to be set to.
    message += line(control->mainKeywordText(), optionText(*control, info.restoreDict.find(keyword)->second));
  }
}

}  // namespace ComTavRinKZ2M4_Plugin
