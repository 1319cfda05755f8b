#pragma once
// The print dialog's callback object, as a panel sees it: the job's print
// settings, the print session, the dialog's open PPD, and the hand-over of PPD
// choices. The dialog (a host or a test) builds it and keeps it alive while
// its panels live.
//
// A dialog "in ticket mode" does not answer willChangePPDOptionKeyValue; a
// panel asks answersWillChangePPDOptionKeyValue() before using it.

#include <cups/ppd.h>

#include <memory>
#include <string_view>

#include "platform/print/PrintSession.h"
#include "platform/print/PrintSettings.h"

namespace platform::print {

class PrintDialogCallback {
 public:
  PrintDialogCallback() = default;
  // ppd is borrowed: the dialog keeps it open (for example in a PpdHandle)
  // for as long as this object hands it out.
  PrintDialogCallback(std::shared_ptr<PrintSettings> settings, std::shared_ptr<PrintSession> session,
                      ppd_file_t* ppd, bool answersWillChangePPDOptionKeyValue = true)
      : settings_(std::move(settings)),
        session_(std::move(session)),
        ppd_(ppd),
        answersWillChange_(answersWillChangePPDOptionKeyValue) {}
  virtual ~PrintDialogCallback() = default;
  PrintDialogCallback(const PrintDialogCallback&) = delete;
  PrintDialogCallback& operator=(const PrintDialogCallback&) = delete;

  // Each may be none.
  virtual std::shared_ptr<PrintSettings> printSettings() const { return settings_; }
  virtual std::shared_ptr<PrintSession> printSession() const { return session_; }
  virtual ppd_file_t* ppdFile() const { return ppd_; }

  virtual bool answersWillChangePPDOptionKeyValue() const { return answersWillChange_; }

  // Marks the choice of the main keyword in the PPD and records it in the
  // print settings under the main keyword. Answers whether it did: false (and
  // nothing changes) in ticket mode, for an empty keyword or choice, and when
  // the open PPD has no such option or choice ("Custom." choices count when
  // the option takes custom values). Without a PPD only the settings change.
  virtual bool willChangePPDOptionKeyValue(std::string_view mainKeyword, std::string_view choice);

  void setPrintSettings(std::shared_ptr<PrintSettings> settings) { settings_ = std::move(settings); }
  void setPrintSession(std::shared_ptr<PrintSession> session) { session_ = std::move(session); }
  void setPpdFile(ppd_file_t* ppd) { ppd_ = ppd; }
  void setAnswersWillChangePPDOptionKeyValue(bool answers) { answersWillChange_ = answers; }

 private:
  std::shared_ptr<PrintSettings> settings_;
  std::shared_ptr<PrintSession> session_;
  ppd_file_t* ppd_ = nullptr;
  bool answersWillChange_ = true;
};

}  // namespace platform::print
