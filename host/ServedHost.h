#pragma once
// The host as the served panel drives it (host/web/ServeCommand.h): the
// module knows the host only through this interface.

#include "host/PrintDialogHost.h"
#include "host/web/ServeCommand.h"

namespace kzhost {

class ServedHost : public ServedPanel {
 public:
  explicit ServedHost(PrintDialogHost& host) : host_(host) {}
  HostResult open() override { return host_.open(); }
  HostResult save(std::string& saved) override;
  HostResult showFavorites(bool manager) override {
    return host_.showFavoriteDialog(manager ? FavoriteDialog::Manager : FavoriteDialog::Save);
  }
  platform::ui::PopUpButton* favoritePopUp(std::string& label) override { return host_.favoritePopUp(label); }
  HostResult chooseFavorite(int index) override { return host_.chooseFavorite(index); }
  bool prints() const override { return host_.printsFiles(); }
  HostResult print(std::string& saved, std::string& job) override;
  platform::ui::Window* dialogWindow() override;

 private:
  PrintDialogHost& host_;
};

}  // namespace kzhost
