#pragma once
// The job a print dialog sends once the panel has saved: the files with
// every PPD choice of the print settings, the dialog's copies, collation and
// two-sided setting, the destination's other saved options, and each custom
// print-settings entry, so the job carries the panel's whole ticket.

#include <cups/ppd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/CupsOptions.h"
#include "host/CupsQueue.h"
#include "platform/print/PrintSettings.h"

namespace kzhost {

class CupsJob {
 public:
  using Entry = std::pair<std::string, std::string>;

  CupsJob(const platform::print::PrintSettings& settings, ppd_file_t* ppd, const CupsQueue& queue);

  // Creates the job on the queue and sends each file (typed by the server);
  // the job's id, or none with the server's reason in *error.
  std::optional<int> submit(const std::vector<std::string>& files, const std::string& title,
                            std::string* error) const;

  const CupsOptions& options() const { return options_; }
  // A job option the print system itself applies (page-ranges).
  void setJobOption(const std::string& name, const std::string& value) { options_.set(name, value); }
  // The custom entries, sent as text attributes: an option's value would be
  // guessed a boolean from "true" or "false" and lose its spelling.
  const std::vector<Entry>& ticketEntries() const { return ticketEntries_; }

 private:
  std::string queue_;
  CupsOptions options_;
  std::vector<Entry> ticketEntries_;
};

}  // namespace kzhost
