#pragma once
// The job-name dialog: the print server names the job itself ("Auto") or
// takes the name the user types ("Input"). The field keeps its value escaped
// (backslash, double quote and line breaks as backslash sequences) and shows
// it plain; it takes at most 255 characters. One controller serves the
// process: the panel's "Job name..." button, pane plug-ins and host
// applications (through ShowJobNameModalDialog) all use it.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/LayoutOwner.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ComTavRinKZ2M4_Plugin {

inline constexpr const char* kJobNameAuto = "Auto";
inline constexpr const char* kJobNameInput = "Input";
inline constexpr unsigned kJobNameMaxLength = 255;

class JobNameWinController : public platform::ui::LayoutOwner {
 public:
  // The one controller, made on first use and kept for the process.
  static std::shared_ptr<JobNameWinController> sharedInstance();

  JobNameWinController();
  ~JobNameWinController() override;
  JobNameWinController(const JobNameWinController&) = delete;
  JobNameWinController& operator=(const JobNameWinController&) = delete;

  // Selects the radio row that represents the mode (the selection stays when
  // none does) and gives the field the escaped name as its value.
  void restoreValues(const std::optional<std::string>& specificJobName,
                     const std::optional<std::string>& escapedJobName);
  // Runs the dialog modally: 1 after OK, 0 after Cancel (another code when
  // the session was ended from outside).
  long showAsModalDialog();
  // Shows the dialog as a sheet on the parent's window. After OK the
  // parent's action named by the selector runs (the sender is none); Cancel
  // puts back what the dialog showed when the sheet opened.
  void showSheet(platform::ui::ActionTarget* parent, platform::ui::Window& parentWindow,
                 std::string didEndSelector);

  // The actions of the layout.
  void selectRatio(platform::ui::View* sender);
  void sheetOk(platform::ui::View* sender);
  void sheetCancel(platform::ui::View* sender);
  void _sheetDidEnd(platform::ui::Window* window, long returnCode, platform::ui::ActionTarget* contextInfo);

  // "Auto" or "Input".
  std::string specificJobName() const;
  // The field's value: its text escaped.
  std::string escapedJobName() const;
  // The field's text as shown.
  std::string jobName() const;

  const std::shared_ptr<platform::ui::Window>& window() const { return _window; }
  const std::shared_ptr<platform::ui::Button>& okButton() const { return _okButton; }
  const std::shared_ptr<platform::ui::Button>& cancelButton() const { return _cancelButton; }
  const std::shared_ptr<platform::ui::TextField>& jobNameCaption() const { return _JobNameCaption; }
  const std::shared_ptr<platform::ui::TextField>& jobNameEdit() const { return _JobNameEdit; }
  const std::shared_ptr<platform::ui::Matrix>& specificJobNameRadio() const { return _SpecificJobNameRadio; }

 private:
  // Loads the layout once the plug-in's bundle is known; true when there is a window.
  bool _loadWindow();
  void awakeFromLayout() override;
  // What Cancel puts back: the text and the selected tag as the dialog opens.
  void _backUp();
  // Ends the sheet, or the modal session, with the code.
  void _endWithCode(long code);

  std::shared_ptr<platform::ui::Window> _window;
  std::shared_ptr<platform::ui::Button> _okButton;
  std::shared_ptr<platform::ui::Button> _cancelButton;
  std::shared_ptr<platform::ui::TextField> _JobNameCaption;
  std::shared_ptr<platform::ui::TextField> _JobNameEdit;
  std::shared_ptr<platform::ui::Matrix> _SpecificJobNameRadio;
  std::optional<std::string> jobNameBackup;
  long tagBackup = 0;
  std::string _didEndSelector;
  bool _running = false;
};

// For pane plug-ins and host applications: runs the dialog from the mode and
// the job name (the field's value, escaped). After OK each given place gets
// the dialog's value (the escaped name's place may be absent) and the answer
// is true; after Cancel nothing changes.
bool ShowJobNameModalDialog(std::string* specificJobName, std::string* escapedJobName, std::string* jobName);

}  // namespace ComTavRinKZ2M4_Plugin
