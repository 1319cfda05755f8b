#pragma once
// The About panel: the host application's image, the plug-in's version and
// copyright notice, shown modally until the user clicks or closes it.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutOwner.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ComTavRinKZ2M4_Plugin {

class AboutPanelController : public platform::ui::LayoutOwner, public platform::ui::WindowDelegate {
 public:
  AboutPanelController();
  ~AboutPanelController() override;

  // Creates a controller and runs it; the modal result.
  static long runModal();
  // Runs this controller's window modally; the modal result (-1000 after a
  // click, -1001 when the window was closed); abort when there is no window.
  long run();

  const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
  const std::shared_ptr<platform::ui::TextField>& versionText() const { return versionText_; }
  const std::shared_ptr<platform::ui::TextField>& noticeText() const { return noticeText_; }
  const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }

  void awakeFromLayout() override;
  void windowWillClose(platform::ui::Window& window) override;

 private:
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ImageView> imageView_;
  std::shared_ptr<platform::ui::TextField> versionText_;
  std::shared_ptr<platform::ui::TextField> noticeText_;
  bool running_ = false;
};

}  // namespace ComTavRinKZ2M4_Plugin
