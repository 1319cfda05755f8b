#pragma once
// `kzprint-host --serve` runs the panel behind an HTTP server in a module of
// its own (kzprint-host-web.so, next to the host), loaded only for that
// command: the HTTP library brings TLS and compression libraries that opening
// a panel on the command line never needs. The host hands the module what it
// knows of the dialog through ServedPanel.

#include <optional>
#include <string>

#include "host/PrintDialogHost.h"

namespace platform::ui {
class PopUpButton;
class Window;
}  // namespace platform::ui

namespace kzhost {

struct ServeOptions {
  std::string address = "127.0.0.1";
  int port = 0;                  // 0: any free port
  bool namedAddress = false;     // the user gave the address
  double idleSeconds = 30 * 60;  // a session nobody uses for this long ends
  std::string assetsFolder;      // the page, its script and its style sheet
};

// Parses --serve's [ADDRESS:]PORT ("8080", "127.0.0.1:8080", "[::1]:8080",
// "localhost:0"); none when it is not of that form.
inline std::optional<ServeOptions> parseServeAddress(const std::string& text) {
  ServeOptions options;
  std::string port = text;
  const std::size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    std::string address = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
      address = address.substr(1, address.size() - 2);
    if (address.empty() || address.find_first_of("[]/ ") != std::string::npos) return std::nullopt;
    options.address = address == "localhost" ? "127.0.0.1" : address;
    options.namedAddress = true;
  }
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  options.port = std::stoi(port);
  if (options.port > 65535) return std::nullopt;
  return options;
}

// The dialog as the server drives it; every call is made on the main thread.
class ServedPanel {
 public:
  virtual ~ServedPanel() = default;
  // Loads the panel (in the user's languages, set before) and shows it in
  // the dialog's window, with the command line's changes applied.
  virtual HostResult open() = 0;
  // Saves as the dialog's Save button does; `saved` gets the settings, one
  // "KEY = VALUE" a line, as the command line prints them.
  virtual HostResult save(std::string& saved) = 0;
  // Opens the panel's favorites save dialog (manager: the favorites
  // manager), which the page then works; returns when it has ended.
  virtual HostResult showFavorites(bool manager) = 0;
  // The panel's favorites pop-up, hidden in the dialog, and its row's label
  // (in the panel's language); null when the panel has none.
  virtual platform::ui::PopUpButton* favoritePopUp(std::string& label) = 0;
  // Chooses the pop-up's item at `index` as a user's choice there does.
  virtual HostResult chooseFavorite(int index) = 0;
  // Whether the command line named a queue and files to print.
  virtual bool prints() const = 0;
  // Saves as save() does, then submits the command line's files (never any
  // the browser names) to its queue; `job` gets "QUEUE-N".
  virtual HostResult print(std::string& saved, std::string& job) = 0;
  // The print dialog's window (valid after open).
  virtual platform::ui::Window* dialogWindow() = 0;
};

// What the module exports: serves until the page closes or the session goes
// idle; the result is the host's exit code.
using ServeEntry = int (*)(const ServeOptions& options, ServedPanel& panel);
inline constexpr const char* kServeModule = "kzprint-host-web.so";
inline constexpr const char* kServeEntry = "kzhostServe";

}  // namespace kzhost
