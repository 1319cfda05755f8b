#pragma once
// The constraint engine: it keeps every option control under its main keyword
// and keeps the option values consistent with one another. Each control's
// description carries the rules (RVSLControlDescription): combinations that
// are refused outright ("unrestorable_conflict"), combinations the user may
// repair ("conflict"), enabling ("condition", "logical_sum_condition"),
// visibility ("hide") and forced values ("cooperation").
//
// A change arrives as the notification named after a keyword. The engine
// checks it, asks the user where a decision is needed (through its prompt,
// the modal alert unless a front-end hands in its own), changes the other
// controls where nothing needs deciding, and posts the keywords that it
// touched; since it observes those too, a change travels from control to
// control until no rule fires. Everything runs synchronously on the
// main thread. The engine works on strings only; it knows nothing of the PPD.
//
// Rules whose keywords lead in a circle would keep that walk going for ever.
// A keyword's notification that arrives while the same keyword is still being
// processed is therefore not processed inside itself: it is logged, and once
// the outer processing has ended the keyword is checked again only if its
// value is still not the accepted one (and only once per value in one
// cascade). Rules without a circle never meet this guard.
//
// The keywords that a step touched are posted one after the other, and each
// is processed to its end before the next is posted. The engine does that
// processing for its own observations in a loop over a stack of keywords in
// progress, not by nesting a call per keyword: a chain of rules as long as a
// description set can make runs in constant stack depth, in the same order
// of posts, alerts and "ValueChangFinished_" notifications.

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/Value.h"
#include "rvsl/RVSLConflictInfo.h"
#include "rvsl/RVSLPrompt.h"
#include "rvsl/RVSLTouchedKeywords.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSLConflictMatcher;
class RVSLUI;

// The prefix of the notification that follows an accepted change.
inline constexpr std::string_view kValueChangFinishedPrefix = "ValueChangFinished_";
// Its user-information key: "True" while a batch operation applies values.
inline constexpr const char* kIsCollectiveChangeKey = "isCollectiveChange";

class RVSLMgr {
 public:
  using ControlList = std::vector<std::shared_ptr<RVSLUI>>;
  using ControlsDictionary = std::map<std::string, ControlList, std::less<>>;
  // The keywords touched by a step, in the order they were first added.
  using NotificationNames = RVSLTouchedKeywords;

  RVSLMgr();
  ~RVSLMgr();
  RVSLMgr(const RVSLMgr&) = delete;
  RVSLMgr& operator=(const RVSLMgr&) = delete;

  // ---- Registration ----

  // Registers the control under its main keyword (once; a control without a
  // keyword is ignored, children and all), then its children recursively, and
  // observes the keyword's notification (once per keyword).
  void addControl(const std::shared_ptr<RVSLUI>& control);
  const ControlsDictionary& getControlsDictionary() const { return mainKeywordAndControls; }
  // The bundle whose table "UI" localizes the alert texts, by its resource
  // folder ("<bundle>/Contents/Resources") or its own path. Only the first
  // non-empty path counts.
  void setPdeResourcePath(const std::string& path);
  const std::optional<std::string>& getPdeResourcePath() const { return pdeResourcePath; }

  // ---- Values (no rule runs) ----

  // The keyword's first control's value; none without a control or a value.
  std::optional<std::string> getStringValue(std::string_view keyword);
  // Every control of the keyword shows the value.
  void setStringValue(std::string_view keyword, const std::optional<std::string>& value);
  // Every control of the keyword records its value as the old value.
  void updateOldValue(std::string_view keyword);
  // Per keyword, from its first control: the unsupported value if it has one,
  // else its value, else "".
  platform::Dictionary getAllValueDictionary();

  // ---- Batch operations ----

  // Keeps getAllValueDictionary under the local time
  // ("YYYY-MM-DDThh:mm:ss") and answers that name; a second backup within
  // the same second replaces the first.
  std::string backupSettings();
  std::string backupSettings(std::time_t now);
  // Applies a backup's values without rules and forgets it; false (with a log
  // line) when there is no backup of that name.
  bool restoreSettings(const std::string& name);
  // Every control shows its default and announces it.
  void setDefaults();
  // Applies every value (booleans as "True"/"False"), then processes each key
  // as a change. Values that are not text, number or boolean are logged and
  // skipped in the first pass.
  void setSettings(const platform::Dictionary& settings);
  bool isCollectiveChange() const { return _isCollectiveChange; }

  // ---- Change processing ----

  // The observer of every registered keyword.
  void validateMainKeyword(const platform::Notification& notification);
  // The whole processing of a change of the keyword; an option value given
  // goes to its first control first.
  void _validateMainKeyword(const std::string& keyword, const std::optional<std::string>& optionKeyword);
  // Whether the candidate may be set: asks the user to repair a conflict of
  // the candidate (Yes repairs and posts the touched keywords). The label
  // names the keyword in the question (none: its first control's name).
  bool validateBeforeChange(const std::string& keyword, const std::string& valueIf,
                            const std::optional<std::string>& name);
  // Repairs a conflict of the value without asking, then sets the value; the
  // touched keywords are answered, not posted (none: there was no conflict).
  std::optional<std::vector<std::string>> setStringValueWithRestoreConfliction(const std::string& keyword,
                                                                               const std::string& value);

  // The steps (true: accepted).
  bool validateUnrestorableConflict(const std::string& keyword, NotificationNames& notificationNames);
  bool validateAfterChange(const std::string& keyword, NotificationNames& notificationNames);
  void conditionSetting(const std::string& keyword, NotificationNames& notificationNames);
  void hideSetting(const std::string& keyword, NotificationNames& notificationNames);
  void cooperate(const std::string& keyword, NotificationNames& notificationNames);

  // ---- Matching (RVSLConflictMatcher over the registered controls' values) ----

  std::optional<RVSLConflictInfo> conflictInfo(const std::string& keyword, const std::string& value);
  std::optional<RVSLConflictInfo> findConflictInfo(const platform::Dictionary& level2, int conflictedTypeSelf,
                                                   const std::string& conflictedValueSelf);
  std::optional<RVSLConflictInfo> findUnrestorableConflictInfo(const platform::Dictionary& level2,
                                                               int conflictedTypeSelf,
                                                               const std::string& conflictedValueSelf);
  // 1 "__LESS__:<n>" below n, 2 "__GREATER__:<n>" above n (neither for
  // "__ALL__"), 3 equal, 0 no match.
  static int conflictedType(std::string_view pattern, std::string_view value);
  // The threshold of a comparison match; "" otherwise.
  static std::string conflictedValue(std::string_view pattern, std::string_view value);

  // ---- Questions ----

  // Asks through the prompt: 1000 for the first button, 1001 for the second.
  long _alertDialogMessage(const std::string& message, const std::optional<std::string>& button1,
                           const std::optional<std::string>& button2);
  // The prompt that answers the engine's questions; none puts the modal
  // alert back.
  void setPrompt(std::shared_ptr<RVSLPrompt> prompt);
  const std::shared_ptr<RVSLPrompt>& prompt() const { return _prompt; }

  // Whether the print server's data are loaded, as the owner tells through
  // the check it hands in (none handed in: not loaded).
  bool isInitializedNetworkData() const;
  void setInitializedNetworkDataCheck(std::function<bool()> check);

 private:
  // Where both checks start: the keyword's first control, its value and the
  // value to go back to (its old value, else its default).
  struct ChangeUnderCheck {
    std::shared_ptr<RVSLUI> first;
    std::string value;
    std::optional<std::string> oldValue;
  };
  // Accept with no control or no value; refuse when the value is the
  // recorded old value (nothing changed); otherwise the change to check.
  enum class CheckStart { Accept, Refuse, Check };
  CheckStart beginCheck(const std::string& keyword, ChangeUnderCheck& change) const;
  class CollectiveChange;

  const ControlList* controlsOf(std::string_view keyword) const;
  // The rule matching over the first controls' current values.
  RVSLConflictMatcher matcher() const;
  std::shared_ptr<RVSLUI> firstControl(std::string_view keyword) const;
  // The entry that a rule dictionary of the keyword's first control (hide,
  // cooperation) holds for that control's current value; none without one.
  std::optional<platform::Dictionary> ruleEntryForCurrentValue(const std::string& keyword,
                                                               const platform::Dictionary* (RVSLUI::*rules)()
                                                                   const);
  // A keyword whose processing has begun or whose touched keywords are being
  // posted (defined with the loop that runs it).
  struct Frame;
  // What an arriving notification of the keyword does before its processing:
  // the option value goes to the first control, and a keyword that is being
  // processed already is set aside. The keyword's frame, or none when there
  // is nothing to process.
  std::optional<Frame> enterKeyword(const std::string& keyword,
                                    const std::optional<std::string>& optionKeyword);
  void leaveKeyword();
  // Runs the frame, and every frame that the posts of its touched keywords
  // begin, to their end.
  void runCascade(Frame frame);
  void processChecks(Frame& frame);
  // Posts the frame's touched keywords until one of them begins a frame of
  // this engine (answered) or all have been delivered (none).
  std::optional<Frame> postTouchedKeywords(Frame& frame);
  // The values of a "Yes": restore values, touched keywords, cooperation.
  void applyRestore(const RVSLConflictInfo& info, NotificationNames& notificationNames);
  void postNotificationNames(const NotificationNames& notificationNames);

  // Alert texts.
  std::string localized(std::string_view key);
  std::string changedControlLabel(RVSLUI& control);
  std::string valueText(RVSLUI& control, int type, const std::string& threshold);
  std::string optionText(RVSLUI& control, const std::string& value);
  std::string line(const std::string& label, const std::string& valueText);
  void appendConflictedLines(std::string& message, const RVSLConflictInfo& info);
  void appendRestoreLines(std::string& message, const RVSLConflictInfo& info);

  ControlsDictionary mainKeywordAndControls;
  std::map<std::string, platform::Dictionary, std::less<>> backups;
  std::optional<std::string> pdeResourcePath;
  bool _isCollectiveChange = false;

  std::shared_ptr<platform::Bundle> _pdeBundle;
  bool _pdeBundleLooked = false;
  std::shared_ptr<RVSLPrompt> _prompt;
  std::function<bool()> _isInitializedNetworkData;
  // Per keyword, the value that a refusal goes back to when the control has
  // neither an old value nor a default: what it showed when registered, then
  // each value recorded as old value.
  std::map<std::string, std::string, std::less<>> _lastAcceptedValues;
  // The circle guard: keywords being processed, keywords that came back
  // meanwhile, and the values re-checked in the running cascade.
  std::set<std::string, std::less<>> _keywordsInProcess;
  std::set<std::string, std::less<>> _returnedKeywords;
  std::set<std::pair<std::string, std::string>> _recheckedValues;
  int _processingDepth = 0;
  // This engine's observation of each keyword, and the same as a set of ids:
  // a post that reaches one of them is processed in the loop.
  std::unordered_map<std::string, platform::ObservationToken> _observations;
  std::unordered_set<std::uint64_t> _observationIds;
  // The lists of mainKeywordAndControls by keyword, hashed: a cascade looks
  // up a keyword's controls many times per step. The map's lists stay where
  // they are, and none is ever removed.
  struct KeywordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view keyword) const noexcept {
      return std::hash<std::string_view>{}(keyword);
    }
  };
  std::unordered_map<std::string, ControlList*, KeywordHash, std::equal_to<>> _controlLists;
};

}  // namespace ComTavRinKZ2M4_Plugin
