// The panel served to a browser: kzprint-host --serve spoken to over HTTP.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <regex>

#include "web/ServedPanel.h"

namespace {

// Reads an attribute of the kz-state element, where the page reports its state such as
// data-modal-depth and data-alert.
std::string stateOf(const std::string& html, const std::string& name) {
  return attribute(elementTag(html, "kz-state"), name);
}

// Each test gets its own host process; SetUp stops the test when the host printed no address or
// /view does not answer 200.
class PanelServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(host.base().empty()) << "the host printed no address: " << host.url();
    ASSERT_EQ(host.get("/view").status, 200);
  }
  // Opens the detailed-settings dialog from the panel's button.
  std::string openDetailedSettings() {
    // Finds the button by its action in the current view, clicks it and requires the dialog to
    // raise the modal depth to 1; returns the page answered to the click.
    const std::string button =
        idWith(host.get("/view").body, "data-action", "clickedShowDetailedSettingsButton:");
    HttpAnswer opened = host.act(button, "click");
    EXPECT_EQ(opened.status, 200);
    EXPECT_EQ(stateOf(opened.body, "data-modal-depth"), "1");
    return opened.body;
  }
  // The id of the first modal window in the page, or empty when none is open, which is how the
  // tests see a dialog close.
  std::string dialogId(const std::string& html) {
    std::smatch m;
    return std::regex_search(html, m, std::regex("<section class=\"window modal\" id=\"([^\"]+)\""))
               ? m.str(1)
               : std::string();
  }
  // The data-arg of the tab with the given identifier, the argument a tab op needs to show that
  // pane.
  std::string tabWith(const std::string& html, const std::string& identifier) {
    return attribute(elementTag(html, idWith(html, "data-identifier", identifier)), "data-arg");
  }

  ServedPanelProcess host;
};

TEST(PanelServerSecurity, TokenIsRequiredInTheAddressThenInTheCookie) {
  ServedPanelProcess host;
  ASSERT_FALSE(host.base().empty());
  // The token is 32 characters. Without the cookie, a wrong token of the same length, an asset
  // path, or the real token on a path other than the entry address is refused.
  EXPECT_EQ(host.token().size(), 32u);
  EXPECT_EQ(ServedPanelProcess::request(host.base() + "/view", "GET", {}).status, 403);
  EXPECT_EQ(ServedPanelProcess::request(host.base() + "/?token=" + std::string(32, '0'), "GET", {}).status,
            403);
  EXPECT_EQ(ServedPanelProcess::request(host.base() + "/assets/panel.js", "GET", {}).status, 403);
  // A token in the address is only good for the page itself.
  EXPECT_EQ(ServedPanelProcess::request(host.base() + "/view?token=" + host.token(), "GET", {}).status, 403);

  // The entry address answers 303 and sets the session cookie, HttpOnly and SameSite=Strict, after
  // which the cookie alone opens the page, its assets and the view.
  HttpAnswer entry = ServedPanelProcess::request(host.url(), "GET", {});
  EXPECT_EQ(entry.status, 303);
  EXPECT_NE(entry.headers.find("Set-Cookie: " + host.cookie() + "; Path=/; HttpOnly; SameSite=Strict"),
            std::string::npos)
      << entry.headers;
  EXPECT_EQ(host.get("/").status, 200);
  EXPECT_EQ(host.get("/assets/panel.js").status, 200);
  EXPECT_EQ(host.get("/view").status, 200);
  // A cookie of another session is no key.
  EXPECT_EQ(ServedPanelProcess::request(host.base() + "/view", "GET",
                                        {"Cookie: kz_session_1=" + std::string(32, 'a')})
                .status,
            403);
}

TEST_F(PanelServerTest, PostsFromOtherOriginsOrWithoutTheTokenAreRefused) {
  const std::string button =
      idWith(host.get("/view").body, "data-action", "clickedShowDetailedSettingsButton:");
  ASSERT_FALSE(button.empty());
  // The body carries target, op and token, so each case below lacks only the part its name gives
  // or adds a foreign header.
  const std::string body =
      ServedPanelProcess::encode({{"target", button}, {"op", "click"}, {"token", host.token()}});
  const std::string hostHeader = host.base().substr(7);
  struct Case {
    const char* what;
    std::vector<std::string> headers;
    std::string body;
  } cases[] = {
      {"other origin", {"Cookie: " + host.cookie(), "Origin: http://evil.example"}, body},
      {"cross-site fetch", {"Cookie: " + host.cookie(), "Sec-Fetch-Site: cross-site"}, body},
      {"same-site fetch", {"Cookie: " + host.cookie(), "Sec-Fetch-Site: same-site"}, body},
      {"rebound host name", {"Cookie: " + host.cookie(), "Host: evil.example"}, body},
      {"no cookie", {}, body},
      {"no token in the body",
       {"Cookie: " + host.cookie(), "Origin: http://" + hostHeader},
       ServedPanelProcess::encode({{"target", button}, {"op", "click"}})},
  };
  // Every case is refused with 403: even a same-site fetch fails, and only the same-origin request
  // at the end passes.
  for (const Case& c : cases)
    EXPECT_EQ(ServedPanelProcess::request(host.base() + "/action", "POST", c.headers, c.body).status, 403)
        << c.what;
  EXPECT_EQ(stateOf(host.get("/view").body, "data-modal-depth"), "0") << "a refused click was carried out";
  // The page's own request passes.
  EXPECT_EQ(
      ServedPanelProcess::request(
          host.base() + "/action", "POST",
          {"Cookie: " + host.cookie(), "Origin: http://" + hostHeader, "Sec-Fetch-Site: same-origin"}, body)
          .status,
      200);
}

TEST_F(PanelServerTest, AConnectionKeptAliveHoldsUpNoOther) {
  // A browser keeps its first connection open and opens more beside it.
  const std::string base = host.base().substr(7);
  // The port follows the last colon of host:port.
  const int port = std::stoi(base.substr(base.rfind(':') + 1));
  int kept = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Connects straight to the loopback port, so the test itself decides when this connection
  // closes.
  ASSERT_EQ(::connect(kept, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string request = "GET /assets/panel.css HTTP/1.1\r\nHost: " + base +
                              "\r\nCookie: " + host.cookie() + "\r\nConnection: keep-alive\r\n\r\n";
  ASSERT_EQ(::send(kept, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  char buffer[512];
  // Reading the first bytes of the answer shows the server took up this connection; the rest is
  // left unread and the connection stays open.
  ASSERT_GT(::recv(kept, buffer, sizeof buffer, 0), 0);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(host.get("/view").status, 200);
  // While the kept connection is open, another request must be answered within three seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ::close(kept);
}

TEST_F(PanelServerTest, GetRequestsNeverChangeTheState) {
  const std::string before = host.get("/view").body;
  const std::string button = idWith(before, "data-action", "clickedShowDetailedSettingsButton:");
  // Each state-changing path is tried as a GET with the token in the query; none may answer 200,
  // and the view must come back byte for byte the same.
  EXPECT_NE(host.get("/action?op=click&target=" + button + "&token=" + host.token()).status, 200);
  EXPECT_NE(host.get("/save?token=" + host.token()).status, 200);
  EXPECT_NE(host.get("/close?token=" + host.token()).status, 200);
  EXPECT_EQ(host.get("/view").body, before);
}

TEST_F(PanelServerTest, RendersEveryControlWithItsStateAndLabel) {
  const std::string html = openDetailedSettings();
  // The dialog shows its panes as tabs, each tab a button of the tab list.
  const std::string job = tabWith(html, "Job");
  ASSERT_FALSE(job.empty());
  // The tab's data-target is the tab list, the target the tab op goes to; tabWith gives the
  // argument.
  const std::string tabs = attribute(elementTag(html, idWith(html, "data-identifier", "Job")), "data-target");
  const std::string pane = host.act(tabs, "tab", job).body;
  const std::string notify = partOf(pane, "MailNotifyJobEnd", "label");
  const std::string tag = elementTag(pane, notify);
  // The notify checkbox is expected as an enabled Button holding 0, with checkboxAction: as its
  // action.
  EXPECT_EQ(attribute(tag, "data-class"), "Button");
  EXPECT_EQ(attribute(tag, "data-value"), "0");
  EXPECT_EQ(attribute(tag, "data-enabled"), "true");
  EXPECT_EQ(attribute(tag, "data-action"), "checkboxAction:");
  // A field without a title of its own is labelled by the label beside it.
  const std::string address = partOf(pane, "MailAddress", "input");
  // aria-labelledby holds the id of the label element, whose data-value is the label's text.
  const std::string label = attribute(elementTag(pane, address), "aria-labelledby");
  ASSERT_FALSE(label.empty());
  EXPECT_EQ(attribute(elementTag(pane, label), "data-value"), "Mail Address");
}

TEST_F(PanelServerTest, AClickRunsTheControlsActionAndTheEngineCascadeShows) {
  const std::string html = openDetailedSettings();
  const std::string tabs = attribute(elementTag(html, idWith(html, "data-identifier", "Job")), "data-target");
  const std::string pane = host.act(tabs, "tab", tabWith(html, "Job")).body;
  const std::string notify = partOf(pane, "MailNotifyJobEnd", "label");
  const std::string address = partOf(pane, "MailAddress", "input");
  // The address starts disabled; only the notify click below enables it.
  EXPECT_EQ(attribute(elementTag(pane, address), "data-enabled"), "false");
  // Typing into a disabled field is refused and changes nothing.
  HttpAnswer early = host.act(address, "type", "ops@example.com");
  EXPECT_EQ(early.status, 409);
  EXPECT_EQ(attribute(elementTag(early.body, address), "data-value"), "");

  HttpAnswer clicked = host.act(notify, "click");
  EXPECT_EQ(clicked.status, 200);
  EXPECT_EQ(attribute(elementTag(clicked.body, notify), "data-value"), "1");
  // The engine's condition rule enabled the mail address.
  EXPECT_EQ(attribute(elementTag(clicked.body, address), "data-enabled"), "true");
  HttpAnswer typed = host.act(address, "type", "ops@example.com");
  EXPECT_EQ(typed.status, 200);
  EXPECT_EQ(attribute(elementTag(typed.body, address), "data-value"), "ops@example.com");
  // Controls behind the modal dialog take no input meanwhile.
  const std::string copies = idWith(typed.body, "data-action", "copiesChanged:");
  // copies belongs to the panel behind the dialog, so typing there is refused with 409 while the
  // dialog is open.
  EXPECT_EQ(host.act(copies, "type", "3").status, 409);
}

TEST_F(PanelServerTest, TheModalDialogEndsThroughItsButtons) {
  // Runs once per button, opening the dialog afresh each time since the previous turn closed it.
  for (const char* action : {"cancelButton:", "okButton:"}) {
    const std::string html = openDetailedSettings();
    const std::string dialog = dialogId(html);
    ASSERT_FALSE(dialog.empty());
    std::smatch m;
    // Button ids are the dialog id followed by a dotted numeric path, so the regex takes the id of
    // the element in this dialog with the wanted action.
    ASSERT_TRUE(
        std::regex_search(html, m,
                          std::regex("id=\"(" + dialog + "\\.[0-9.]+)\"[^>]*data-action=\"" +
                                     std::regex_replace(std::string(action), std::regex(":"), ":") + "\"")))
        << action;
    HttpAnswer closed = host.act(m.str(1), "click");
    EXPECT_EQ(closed.status, 200) << action;
    // Either button ends the dialog: the depth goes back to 0 and no modal window is left in the
    // page.
    EXPECT_EQ(stateOf(closed.body, "data-modal-depth"), "0") << action;
    EXPECT_TRUE(dialogId(closed.body).empty()) << action;
  }
}

TEST_F(PanelServerTest, AnAlertRaisedByAnActionIsAnsweredFromThePage) {
  // A second host started with an envelope media type, so choosing Booklet on the Layout tab leads
  // to a conflict alert.
  ServedPanelProcess envelope({"--set", "TNMediaType=Envelope"});
  ASSERT_EQ(envelope.get("/view").status, 200);
  const std::string button =
      idWith(envelope.get("/view").body, "data-action", "clickedShowDetailedSettingsButton:");
  const std::string html = envelope.act(button, "click").body;
  const std::string tabs =
      attribute(elementTag(html, idWith(html, "data-identifier", "Layout")), "data-target");
  const std::string pane =
      envelope
          .act(tabs, "tab",
               attribute(elementTag(html, idWith(html, "data-identifier", "Layout")), "data-arg"))
          .body;
  const std::string mode = partOf(pane, "ImpositionMode_ImpositionCustomMode", "select");
  ASSERT_FALSE(mode.empty());
  std::smatch m;
  // Searches only from the mode select onward, taking the first Booklet option after it.
  const std::string select = pane.substr(pane.find("id=\"" + mode + "\""));
  ASSERT_TRUE(std::regex_search(select, m, std::regex("<option value=\"([0-9]+)\"[^>]*>Booklet</option>")));
  HttpAnswer asked = envelope.act(mode, "choose", m.str(1));
  EXPECT_EQ(asked.status, 200);
  // The choice is answered 200, yet it raises an alert: data-alert turns true and an alert element
  // appears.
  EXPECT_EQ(stateOf(asked.body, "data-alert"), "true");
  EXPECT_NE(asked.body.find("id=\"alert\""), std::string::npos);
  // While the alert waits nothing else takes input.
  EXPECT_EQ(envelope.act(mode, "choose", "0").status, 409);
  EXPECT_EQ(envelope.post("/save", {}).status, 409);
  // Yes repairs the conflict.
  HttpAnswer answered =
      envelope.act("alert", "alert", attribute(elementTag(asked.body, "alert.b0"), "data-arg"));
  EXPECT_EQ(answered.status, 200);
  EXPECT_EQ(stateOf(answered.body, "data-alert"), "false");
  EXPECT_EQ(attribute(elementTag(answered.body, mode), "data-title"), "Booklet");
  EXPECT_EQ(envelope.act("alert", "alert", "1000").status, 409) << "no alert waits any more";
}

TEST_F(PanelServerTest, SaveAnswersTheSavedSettingsAndClosingEndsWithoutSaving) {
  const std::string view = host.get("/view").body;
  HttpAnswer saved = host.post("/save", {});
  EXPECT_EQ(saved.status, 200) << saved.body;
  // Save answers 200 with the saved settings in a kz-saved pre element, ColorModel among them.
  EXPECT_NE(saved.body.find("<pre id=\"kz-saved\">"), std::string::npos);
  EXPECT_NE(saved.body.find("ColorModel = "), std::string::npos);
  // Not while a modal dialog runs.
  openDetailedSettings();
  EXPECT_EQ(host.post("/save", {}).status, 409);

  // Close is answered 200 and the host process then exits with code 0.
  EXPECT_EQ(host.post("/close", {}).status, 200);
  ASSERT_TRUE(host.waitExit(true));
  EXPECT_EQ(host.exitCode(), 0);
}

}  // namespace
