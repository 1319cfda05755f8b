/*
 * Static helpers that turn the print server's device, stacker and feeder lists into pop-up
 * contents. convertArrayToDict makes a capability dictionary from a device list, and
 * isEnableWithDict asks that dictionary about one group. updatePopupButtonComponent walks an
 * option table filled by one of the table methods, gathers the options of every absent group and
 * removes them from the control. The tray builders read the first text of each server list entry
 * and map it through fixed code tables to pop-up items, which updateInputSlotRVSLUI then hands to
 * a control while keeping its value.
 */
#include "options/IOTOptionUpdater.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>

using platform::Dictionary;
using platform::Value;

namespace {

// The first text of every entry of a server list, in list order; other
// entries give nothing.
std::vector<std::string> firstTexts(const Value& list) {
  std::vector<std::string> texts;
  // A value that is not a list gives an empty result instead of failing.
  const platform::Array* entries = list.arrayIf();
  if (!entries) return texts;
  // Entries that are not lists, are empty or start with a non-text are skipped. Only the first
  // item of each entry is read.
  for (const Value& entry : *entries)
    if (const platform::Array* items = entry.arrayIf(); items && !items->empty())
      if (const std::string* text = items->front().stringIf()) texts.push_back(*text);
  return texts;
}

// Empties both lists, then appends each row's groups and options at the same index, which keeps
// the two lists parallel as updatePopupButtonComponent expects.
void fillTable(IOTOptionUpdater::KeyLists& keyDevices, IOTOptionUpdater::KeyLists& keyOptions,
               std::initializer_list<std::pair<std::vector<std::string>, std::vector<std::string>>> rows) {
  keyDevices.clear();
  keyOptions.clear();
  for (const auto& [devices, options] : rows) {
    keyDevices.push_back(devices);
    keyOptions.push_back(options);
  }
}

}  // namespace

std::optional<Dictionary> IOTOptionUpdater::convertArrayToDict(const std::optional<Value>& deviceList) {
  if (!deviceList || !deviceList->isArray()) return std::nullopt;
  Dictionary devices;
  for (const Value& entry : deviceList->asArray()) {
    const platform::Array* items = entry.arrayIf();
    // Example: ["true", "zFold"] becomes zFold → "true". An entry of three items, or one holding a
    // non-text, is dropped.
    if (!items || items->size() != 2) continue;
    const std::string* value = (*items)[0].stringIf();
    const std::string* name = (*items)[1].stringIf();
    if (!value || !name || value->empty() || name->empty()) continue;
    // operator[] overwrites, so a repeated name keeps the value of its last entry.
    devices[*name] = Value(*value);
  }
  return devices;
}

bool IOTOptionUpdater::isEnableWithDict(const std::optional<Dictionary>& deviceDict,
                                        const std::vector<std::string>& keyArray) {
  if (!deviceDict) return false;
  // Only a text value equal to "true" counts. "TRUE" or a missing name gives false.
  return std::any_of(keyArray.begin(), keyArray.end(), [&](const std::string& name) {
    const std::string* value = platform::dictString(*deviceDict, name);
    return value && *value == "true";
  });
}

void IOTOptionUpdater::getStapleOptionsWithKeyDevices(KeyLists& keyDevices, KeyLists& keyOptions) {
  fillTable(keyDevices, keyOptions,
            {{{"singleTop", "singleBottom"},
              {"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner", "MixSizeCorner"}},
             {{"doubleStitch"}, {"TopEdge", "BottomEdge", "LeftEdge", "RightEdge", "MixSizeEdge"}},
             {{"saddleFoldStaple"}, {"SaddleInside", "SaddleOutside", "Saddle"}},
             {{"singleStitch"}, {"TopCenter", "BottomCenter", "LeftCenter", "RightCenter"}},
             {{"quadStitch"}, {"TopEdge4", "BottomEdge4", "LeftEdge4", "RightEdge4"}}});
}

void IOTOptionUpdater::getPunchOptionsWithKeyDevices(KeyLists& keyDevices, KeyLists& keyOptions) {
  fillTable(keyDevices, keyOptions,
            {{{"doublePunch", "usDoublePunch"},
              {"LeftHoles2", "RightHoles2", "TopHoles2", "BottomHoles2", "MixSizeHoles2"}},
             {{"triplePunch"}, {"LeftHoles3", "RightHoles3", "TopHoles3", "BottomHoles3", "MixSizeHoles3"}},
             {{"quadPunch"}, {"LeftHoles4", "RightHoles4", "TopHoles4", "BottomHoles4", "MixSizeHoles4"}},
             {{"a4CoilPunch", "letterPunch", "isoCoilPunch", "ansiCoilPunch"},
              {"LeftHolesMulti", "RightHolesMulti", "TopHolesMulti", "BottomHolesMulti"}}});
}

void IOTOptionUpdater::getFoldOptionsWithKeyDevices(KeyLists& keyDevices, KeyLists& keyOptions) {
  fillTable(keyDevices, keyOptions,
            {{{"saddleFoldNoStaple"}, {"BifoldInside", "BifoldOutside", "Bifold"}},
             {{"zFold"}, {"ZfoldRightBind", "ZfoldLeftBind", "MixSizeZfold", ""}},
             {{"triFoldC"}, {"C_TrifoldInside", "C_TrifoldOutside"}},
             {{"triFoldZ"}, {"Z_TrifoldInside", "Z_TrifoldOutside"}}});
}

void IOTOptionUpdater::getCreaseModeOptionsWithKeyDevices(KeyLists& keyDevices, KeyLists& keyOptions) {
  fillTable(keyDevices, keyOptions,
            {{{"creaserFoldAbility"},
              {"SaddleFold", "CTriFold", "ZTriFold", "ZFoldRightBind", "ZFoldLeftBind", "DoubleGateFold",
               "ParallelFold", "3LineAccordionFold", "4LineAccordionFold", "5LineAccordionFold"}},
             {{"specifiedPositionCreaseAbility"}, {"Custom"}}});
}

bool IOTOptionUpdater::updatePopupButtonComponent(RVSLUI* control,
                                                  const std::optional<Dictionary>& deviceDict,
                                                  const KeyLists& keyDevices, const KeyLists& keyOptions) {
  if (!control) return false;
  // An empty table leaves nothing to offer, so the control is hidden just as for a missing
  // dictionary.
  if (!deviceDict || keyDevices.empty() || keyOptions.empty()) {
    control->setHidden(true);
    return false;
  }
  std::vector<std::string> removed;
  bool anyEnabled = false;
  // Example with the staple table and only singleTop present: group 0 is enabled, and the options
  // of the four other groups (edge, saddle, center and four-point) are collected for removal.
  for (std::size_t i = 0; i < keyDevices.size(); ++i) {
    if (isEnableWithDict(deviceDict, keyDevices[i])) {
      anyEnabled = true;
    } else if (i < keyOptions.size()) {
      removed.insert(removed.end(), keyOptions[i].begin(), keyOptions[i].end());
    }
  }
  if (!anyEnabled) {
    control->setHidden(true);
    return false;
  }
  control->setHidden(false);
  // With every group present the removal list is empty, and the overload returns at once.
  updatePopupButtonComponent(control, removed);
  return true;
}

void IOTOptionUpdater::updatePopupButtonComponent(RVSLUI* control,
                                                  const std::vector<std::string>& removeItems) {
  if (!control || removeItems.empty()) return;
  // A value whose item went away is held as the control's unsupported value
  // rather than silently becoming another choice.
  const std::optional<std::string> remembered = control->getStringValue();
  control->removePopupButtonArray(removeItems);
  // Without a remembered value the control falls back to its default instead of keeping whatever
  // the removal left selected.
  if (remembered)
    control->setStringValue(remembered);
  else
    control->setDefault();
}

void IOTOptionUpdater::getOutputTrayArray(std::vector<RVSLPopupItem>& result, const Value& input) {
  // Destination type → item. Types outside this table add nothing.
  static const std::map<std::string, RVSLPopupItem, std::less<>> kTrays{
      {"3", {"フィニッシャー排出トレイ", "D3finishertoptray"}},
      {"4", {"スタッカー排出トレイ", "Stackertoptray"}},
      {"5", {"スタッカー排出トレイ2", "Stackertoptray2"}},
      {"6", {"フィニッシャートレイ", "D3finishertray"}},
      {"9", {"スタッカートレイ", "Stackertray"}},
      {"10", {"スタッカートレイ2", "Stackertray2"}},
      {"16", {"外部フィニッシャー", "Documentfinishing"}},
  };
  result.clear();
  result.push_back({"自動選択", "Auto"});
  // Switching automatically between the two stacker trays is offered only
  // when the first one comes before the second.
  bool seenFirstStacker = false;
  // Example: types 9 then 10 give Auto, Stackertray, Stackertray2, Autochange. Types 10 then 9
  // give Auto, Stackertray2, Stackertray and no Autochange, because the flag is set only once a 9
  // has passed.
  for (const std::string& type : firstTexts(input)) {
    const auto tray = kTrays.find(type);
    if (tray == kTrays.end()) continue;
    result.push_back(tray->second);
    if (type == "9") seenFirstStacker = true;
    // Autochange follows each 10 seen after a 9, right behind that 10's item.
    if (type == "10" && seenFirstStacker) result.push_back({"スタッカートレイ(自動切替え)", "Autochange"});
  }
}

void IOTOptionUpdater::getInputSlotDict(std::map<std::string, RVSLPopupItem>& result, bool isInputSlot,
                                        bool hasTrayInterposer) {
  // Assignment replaces whatever the map held. Codes 6 and 10 have no item, so feeders reporting
  // them add nothing.
  result = {
      {"0", {"自動選択", isInputSlot ? "AutoSelect" : "TrayAuto"}},
      {"5", {"手差しトレイ", isInputSlot ? "Manual" : "TrayMSI"}},
      {"1", {"トレイ1", "Tray1"}},
      {"2", {"トレイ2", "Tray2"}},
      {"3", {"トレイ3", "Tray3"}},
      {"4", {"トレイ4", "Tray4"}},
      {"7", {"トレイ6", "Tray6"}},
      {"8", {"トレイ7", "Tray7"}},
      {"11", {"トレイ8", "Tray8"}},
      {"12", {"トレイ9", "Tray9"}},
      {"20", {"ジョブ設定を使用", "TrayJobSameTray"}},
      {"25", {"ストック", "TrayStock"}},
      {"27", {"システム設定に従う", "TraySystemSetting"}},
  };
  // Code 9 gets the interposer only when the flag asks for it; otherwise 9 has no item.
  if (hasTrayInterposer) result["9"] = {"インターポーザー", "TrayInterposer"};
}

void IOTOptionUpdater::getInputSlotArray(std::vector<RVSLPopupItem>& result, const Value& input,
                                         const std::vector<std::string>& preKey,
                                         const std::vector<std::string>& suffKey, bool isInputSlot,
                                         bool hasTrayInterposer) {
  std::map<std::string, RVSLPopupItem> trays;
  getInputSlotDict(trays, isInputSlot, hasTrayInterposer);
  result.clear();
  // Codes missing from the table are dropped, and a code listed twice adds its item twice.
  auto add = [&](const std::string& code) {
    if (const auto tray = trays.find(code); tray != trays.end()) result.push_back(tray->second);
  };
  for (const std::string& code : preKey) add(code);
  const std::vector<std::string> feeders = firstTexts(input);
  // Tray 1 is always there; a feeder list that reports it decides where.
  if (std::find(feeders.begin(), feeders.end(), "1") == feeders.end()) add("1");
  for (const std::string& code : feeders) add(code);
  for (const std::string& code : suffKey) add(code);
}

void IOTOptionUpdater::getInputSlotArray(std::vector<RVSLPopupItem>& result, const Value& input,
                                         const std::vector<std::string>& preKey,
                                         const std::vector<std::string>& suffKey, bool hasTrayInterposer) {
  // This overload uses the isInputSlot false keywords: TrayAuto and TrayMSI.
  getInputSlotArray(result, input, preKey, suffKey, false, hasTrayInterposer);
}

void IOTOptionUpdater::updateInputSlotRVSLUI(RVSLUI* control, const std::vector<RVSLPopupItem>& array) {
  if (!control) return;
  // The value is taken before the list is replaced, so it can be given back afterwards.
  const std::optional<std::string> remembered = control->getStringValue();
  control->setPopupButtonArray(array);
  // When the print option supplies a value, the remembered value is not applied.
  if (control->updateWithPrintOption()) return;
  if (remembered)
    control->setStringValue(remembered);
  else
    control->setDefault();
}

bool IOTOptionUpdater::hasStapleForTCBMWithDevice(const std::optional<Dictionary>& deviceDict) {
  // The staple case checks the saddleFoldStaple capability alone.
  return isEnableWithDict(deviceDict, {"saddleFoldStaple"});
}

bool IOTOptionUpdater::isFoldForTCBM(const std::optional<Dictionary>& deviceDict) {
  return isEnableWithDict(deviceDict, {"saddleFoldNoStaple"});
}

bool IOTOptionUpdater::isDocumentfinishing(const std::vector<RVSLPopupItem>& array) {
  // Matches on the item's keyword, not its title, so the check works whatever language the title
  // shows in.
  return std::any_of(array.begin(), array.end(),
                     [](const RVSLPopupItem& item) { return item.value == "Documentfinishing"; });
}
