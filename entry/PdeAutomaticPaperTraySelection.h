#pragma once
// The tray-selection windows of the main panel. With automatic tray
// selection the printer picks the tray, so the job names the paper it wants
// (paper type, custom paper name, media sequence, colour, weight, media
// properties); when that choice may fall back to the bypass tray, a shorter
// window says which paper the bypass tray holds. Both windows come from the
// layout "AutomaticPaperTraySelection"; the bypass flag decides which of its
// option controls are bound and shown. The controls are ordinary option
// controls: the panel registers them with the constraint engine.
//
// The static members are the panel's side: moving the windows' values
// between a PrintOption and the controls, opening a window for a button and
// handing the server's custom paper types to both windows.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "panes/PanePlugInMgr.h"
#include "platform/Bundle.h"
#include "platform/Value.h"
#include "platform/ui/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutOwner.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "rvsl/RVSLUI.h"

namespace ComTavRinKZ2M4_Plugin {

// The joined bypass paper-type key; the option conversion splits it.
inline constexpr const char* kPaperTypeBypassKey =
    "PaperTypeBypass_MediaTypeTabbedBypass_MediaTypeCoatingMaterialBypass_MediaTypePreprintedBypass_"
    "MediaTypeDrilledBypass_PaperTypeCustomNumberBypass";
// What the panel's buttons call when a tray window closes.
inline constexpr const char* kTrayWindowDidEndSelector = "automaticPapaerTraySelectionDidEnd";

class PdeAutomaticPaperTraySelection : public platform::ui::LayoutOwner {
 public:
  PdeAutomaticPaperTraySelection();
  ~PdeAutomaticPaperTraySelection() override;
  PdeAutomaticPaperTraySelection(const PdeAutomaticPaperTraySelection&) = delete;
  PdeAutomaticPaperTraySelection& operator=(const PdeAutomaticPaperTraySelection&) = delete;

  // Keeps the bundle and the flag, takes the description file's path from
  // the manager and loads the layout, which binds the controls. Always true;
  // a layout that is missing or broken leaves a window without controls.
  bool initializePanel(std::shared_ptr<platform::Bundle> plugInBundle, bool bypassFlag,
                       PanePlugInMgr& manager);
  void initCtrl();
  // Option key -> bound control of this window.
  const RVSLUIDictionary& getListRVSLUI() const { return _rvsluiList; }
  // The paper-type pop-up keeps its value and lists these (title, value)
  // pairs after its own choices.
  void setPaperTypeCustomList(const platform::Value& list);
  // The entry fields' texts by option key.
  platform::Dictionary getTextFieldStringDictionary();
  // Runs the window modally; when it closes, the parent's action named by
  // the selector runs. Answers the modal session's code.
  long modalWindow(platform::ui::ActionTarget* parent, std::string selector);
  void clickButtonClose(platform::ui::View* sender);

  bool bypassFlag() const { return _bypassFlag; }
  const std::shared_ptr<platform::ui::Window>& window() const { return _window; }
  const std::shared_ptr<platform::ui::Button>& closeButton() const { return _close; }
  const std::shared_ptr<platform::ui::View>& separator() const { return _separator; }
  // The control bound under an option key; none when it is not bound.
  std::shared_ptr<RVSLUI> control(std::string_view key) const;

  // ---- The panel's side ----

  static bool _autoTraySettingToBypassExist(const platform::Dictionary& dictionary);
  static void _restoreValuesToAutomaticPane(PanePlugInMgr& manager, const platform::Dictionary& printOption);
  static void _gatherValuesFromAutomaticPane(PanePlugInMgr& manager, PdeAutomaticPaperTraySelection& window,
                                             platform::Dictionary& printOption);
  static void _restoreValuesToBypassPane(PanePlugInMgr& manager, const platform::Dictionary& printOption);
  static void _gatherValuesFromBypassPane(PanePlugInMgr& manager, PdeAutomaticPaperTraySelection& window,
                                          platform::Dictionary& printOption);
  // A window made and initialised for the panel, its controls registered
  // with the manager's constraint engine.
  static std::shared_ptr<PdeAutomaticPaperTraySelection> makeRegistered(
      std::shared_ptr<platform::Bundle> plugInBundle, bool bypassFlag, PanePlugInMgr& manager);
  // The tray buttons: a non-zero tag opens the bypass window, 0 the automatic
  // one; closing calls the panel's automaticPapaerTraySelectionDidEnd.
  static void clickedSelectPaperTraySelectionButton(platform::ui::View* sender,
                                                    PdeAutomaticPaperTraySelection* automatic,
                                                    PdeAutomaticPaperTraySelection* bypass,
                                                    platform::ui::ActionTarget* panel);
  // When the panel is shown: the server's custom paper types join both
  // paper-type pop-ups (nothing when the list is missing or empty).
  static void setPrePostDeviceList(PanePlugInMgr& manager, PdeAutomaticPaperTraySelection* automatic,
                                   PdeAutomaticPaperTraySelection* bypass);

 private:
  void awakeFromLayout() override;
  void _initCtrlAutomatic();
  void _initCtrlBypass();
  void _resizeWindow();
  std::optional<platform::Dictionary> _descriptions() const;
  // Gives the control its description and builds it, and lists it under the key.
  void _bind(const std::shared_ptr<RVSLUI>& control, const platform::Dictionary& descriptions,
             const std::string& key);
  std::shared_ptr<RVSLUI> _paperTypeControl() const;
  std::string _localized(std::string_view key) const;

  std::shared_ptr<platform::ui::Window> _window;
  std::shared_ptr<platform::ui::View> _View;
  bool _bypassFlag = false;
  std::shared_ptr<RVSLUI> _rvsl_PaperType_MediaTypeTabbed;
  std::shared_ptr<RVSLUI>
      _rvsl_PaperType_MediaTypeTabbed_MediaTypeCoatingMaterial_MediaTypePreprinted_MediaTypeDrilled_PaperTypeCustomNumber;
  std::shared_ptr<RVSLUI> _rvsl_PaperTypeCustomName;
  std::shared_ptr<RVSLUI> _rvsl_MediaTypeSequence;
  std::shared_ptr<RVSLUI> _rvsl_PaperColor;
  std::shared_ptr<RVSLUI> _rvsl_PaperColorCustomName;
  std::shared_ptr<RVSLUI> _rvsl_MediaTypeWeightValue;
  std::shared_ptr<RVSLUI> _rvsl_MediaTypeWeight;
  std::shared_ptr<RVSLUI> _rvsl_MediaTypeCoatingMaterial, _rvsl_MediaTypeDrilled, _rvsl_MediaTypeGlossFine,
      _rvsl_MediaTypePreprinted;
  std::shared_ptr<RVSLUI>
      _rvsl_PaperTypeBypass_MediaTypeTabbedBypass_MediaTypeCoatingMaterialBypass_MediaTypePreprintedBypass_MediaTypeDrilledBypass_PaperTypeCustomNumberBypass;
  std::shared_ptr<RVSLUI> _rvsl_MediaTypeSequenceBypass, _rvsl_PaperColorBypass, _rvsl_MediaTypeWeightBypass;
  std::shared_ptr<platform::ui::View> _separator;
  std::shared_ptr<platform::ui::Button> _close;
  std::shared_ptr<platform::Bundle> _plugInBundle;
  std::string _parentDidEndSelector;
  platform::ui::ActionTarget* _parentPnaeController = nullptr;
  std::optional<std::string> _uiFilePath;
  RVSLUIDictionary _rvsluiList;
  bool _running = false;
};

}  // namespace ComTavRinKZ2M4_Plugin
