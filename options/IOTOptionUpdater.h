#pragma once
// Narrows the finishing pop-ups to what the devices attached to the printer
// can do, and builds the output-tray and input-tray pop-up lists from the
// print server's stacker and feeder lists. Class operations without state.
//
// The device list is a list of [value, capability name] entries; a
// capability is present only when its value is the text "true" (lower case).
// An option table is two parallel lists: capability groups and the option
// keywords that are offered only while one name of the group at the same
// position is present.
//
// Pop-up item titles are keys of the "UI" string table of the control's
// bundle, which translates them when the pop-up shows them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "rvsl/RVSLUI.h"

class IOTOptionUpdater {
 public:
  using RVSLUI = ComTavRinKZ2M4_Plugin::RVSLUI;
  using RVSLPopupItem = ComTavRinKZ2M4_Plugin::RVSLPopupItem;
  // Capability groups, or the option keywords of each group.
  using KeyLists = std::vector<std::vector<std::string>>;

  IOTOptionUpdater() = delete;

  // The device list as capability name → value. Entries that are not two
  // non-empty texts are skipped; a later entry with the same name wins.
  // None for a missing list (or one that is not a list).
  static std::optional<platform::Dictionary> convertArrayToDict(
      const std::optional<platform::Value>& deviceList);
  // Whether some name of the group is present; never for a missing or empty
  // dictionary or an empty group.
  static bool isEnableWithDict(const std::optional<platform::Dictionary>& deviceDict,
                               const std::vector<std::string>& keyArray);

  // The option tables. Both lists are emptied first.
  static void getStapleOptionsWithKeyDevices(KeyLists& keyDevices, KeyLists& keyOptions);
  static void getPunchOptionsWithKeyDevices(KeyLists& keyDevices, KeyLists& keyOptions);
  static void getFoldOptionsWithKeyDevices(KeyLists& keyDevices, KeyLists& keyOptions);
  static void getCreaseModeOptionsWithKeyDevices(KeyLists& keyDevices, KeyLists& keyOptions);

  // Shows the pop-up without the options of the groups the devices lack, or
  // hides it (keeping its items) when they lack every group or the
  // dictionary is missing. True when some group is enabled; false without a
  // control.
  static bool updatePopupButtonComponent(RVSLUI* control,
                                         const std::optional<platform::Dictionary>& deviceDict,
                                         const KeyLists& keyDevices, const KeyLists& keyOptions);
  // Rebuilds the pop-up from its own choices without these keywords and
  // gives it back the value it had (its default when it had none). Nothing
  // for an empty list.
  static void updatePopupButtonComponent(RVSLUI* control, const std::vector<std::string>& removeItems);

  // The output trays for a stacker list ([destination type, ...] entries):
  // the automatic selection, then one item per known type in list order.
  // The result is emptied first.
  static void getOutputTrayArray(std::vector<RVSLPopupItem>& result, const platform::Value& input);

  // The input trays for a feeder list ([tray code, ...] entries): the
  // leading codes' items, tray 1 when the feeder list does not report it,
  // the feeders' items in list order, then the trailing codes' items. Codes
  // without an item add nothing. The result is emptied first.
  static void getInputSlotArray(std::vector<RVSLPopupItem>& result, const platform::Value& input,
                                const std::vector<std::string>& preKey,
                                const std::vector<std::string>& suffKey, bool isInputSlot,
                                bool hasTrayInterposer);
  static void getInputSlotArray(std::vector<RVSLPopupItem>& result, const platform::Value& input,
                                const std::vector<std::string>& preKey,
                                const std::vector<std::string>& suffKey, bool hasTrayInterposer);
  // Tray code → item; the keywords of the automatic and manual trays differ
  // with the input-slot flag, and the interposer is there only with its flag.
  // The result is emptied first.
  static void getInputSlotDict(std::map<std::string, RVSLPopupItem>& result, bool isInputSlot,
                               bool hasTrayInterposer);
  // Hands the list to the pop-up; unless the class-wide PrintOption gives it
  // its value, it keeps the value it had, or takes its default.
  static void updateInputSlotRVSLUI(RVSLUI* control, const std::vector<RVSLPopupItem>& array);

  static bool hasStapleForTCBMWithDevice(const std::optional<platform::Dictionary>& deviceDict);
  static bool isFoldForTCBM(const std::optional<platform::Dictionary>& deviceDict);
  // Whether some item is the external finisher.
  static bool isDocumentfinishing(const std::vector<RVSLPopupItem>& array);
};
