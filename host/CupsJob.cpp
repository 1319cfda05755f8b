/*
 * Turns print settings into a CUPS job on the local server. The constructor sorts each settings
 * entry into ticket entries or PPD choices, then adds copies, collate, sides and the queue's saved
 * options that the PPD does not cover. submit reads these lists: it opens every file, sends
 * Create-Job, then streams each file as one document of that job. It cancels the job if a document
 * cannot be sent.
 */
#include "host/CupsJob.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "host/PrintDialogWindow.h"
#include "platform/FileDescriptor.h"

// The host hands the job libcups' PPD choices, as the print dialog does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace kzhost {

namespace ps = platform::print;

namespace {

// Keys with this prefix go into the job as text attributes, not as options.
constexpr std::string_view kCustomPrefix = "jp.co.tavrin.print.PrintSettingsTicket.";

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// True only when the PPD exists and has an option named key with that choice.
bool isChoice(ppd_file_t* ppd, const std::string& key, const std::string& choice) {
  return ppd && ppdFindChoice(ppdFindOption(ppd, key.c_str()), choice.c_str());
}

// Any mode other than the two tumble settings gives one-sided, including a failed PMGetDuplex,
// which leaves mode at None.
std::string sides(const ps::PrintSettings& settings) {
  std::int32_t mode = ps::kPMDuplexNone;
  ps::PMGetDuplex(&settings, &mode);
  if (mode == ps::kPMDuplexNoTumble) return "two-sided-long-edge";
  if (mode == ps::kPMDuplexTumble) return "two-sided-short-edge";
  return "one-sided";
}

}  // namespace

CupsJob::CupsJob(const ps::PrintSettings& settings, ppd_file_t* ppd, const CupsQueue& queue)
    : queue_(queue.name()) {
  // Each entry lands in at most one list: prefixed keys become ticket entries, and other values
  // only count if they name a PPD choice; everything else is dropped.
  for (const auto& [key, value] : settings.entries()) {
    const std::string text = value.toText();
    if (std::string_view(key).starts_with(kCustomPrefix))
      ticketEntries_.emplace_back(key, text);
    else if (isChoice(ppd, key, text))
      options_.set(key, text);
  }
  platform::Value copies;
  // A copy count of zero, a negative count or a non-number leaves "copies" unset.
  if (ps::PMPrintSettingsGetValue(&settings, kPMCopiesKey, &copies) == ps::noErr && copies.isNumber() &&
      copies.intValue() > 0)
    options_.set("copies", std::to_string(copies.intValue()));
  bool collate = true;
  // Collate is sent only when the settings give it.
  if (ps::PMGetCollate(&settings, &collate) == ps::noErr) options_.set("collate", collate ? "true" : "false");
  options_.set("sides", sides(settings));
  // The destination's other saved options go with the job as lp sends
  // them; what the dialog shows (PPD choices, copies) it has already said.
  for (int i = 0; i < queue.optionCount(); ++i) {
    const cups_option_t& option = queue.options()[i];
    // Options the PPD knows are skipped because their choice came from the settings above; a null
    // value goes out as empty text.
    if (!ppd || !ppdFindOption(ppd, option.name)) options_.add(option.name, option.value ? option.value : "");
  }
}

std::optional<int> CupsJob::submit(const std::vector<std::string>& files, const std::string& title,
                                   std::string* error) const {
  std::vector<platform::FileDescriptor> documents;
  for (const std::string& file : files) {
    // Every file is opened before the job is created, so an unreadable file fails without leaving
    // a job on the server.
    platform::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
      *error = "cannot read " + file;
      return std::nullopt;
    }
    documents.push_back(std::move(fd));
  }
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue_.c_str());
  const std::string resource = "/printers/" + queue_;
  ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  // The same options are encoded for both groups; each call keeps only the attributes of its
  // group.
  cupsEncodeOptions2(request, options_.count(), options_.data(), IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, options_.count(), options_.data(), IPP_TAG_JOB);
  for (const auto& [key, value] : ticketEntries_)
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_TEXT, key.c_str(), nullptr, value.c_str());
  // cupsDoRequest frees the request; the response is freed when it goes out of scope.
  IppMessage response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, resource.c_str()));
  ipp_attribute_t* id = response ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
  // A status above OK_CONFLICTING counts as a refusal even when a job id came back.
  if (!id || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    *error = std::string("the print server refused the job: ") + cupsLastErrorString();
    return std::nullopt;
  }
  const int jobId = ippGetInteger(id, 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string name = std::filesystem::path(files[i]).filename().string();
    // The last file is marked as last so the job is complete after it.
    const bool last = i + 1 == files.size();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue_.c_str(), jobId, name.c_str(), CUPS_FORMAT_AUTO, last) !=
        HTTP_STATUS_CONTINUE) {
      *error = "the print server does not take " + files[i] + ": " + cupsLastErrorString();
      return std::nullopt;
    }
    char buffer[65536];
    ssize_t n = 0;
    bool sent = true;
    // The loop stops at end of file (n 0), on a read error (n -1) or on a failed write; the check
    // below tells these apart.
    while (sent && (n = ::read(documents[i].get(), buffer, sizeof buffer)) > 0)
      sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, static_cast<std::size_t>(n)) ==
             HTTP_STATUS_CONTINUE;
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str()) <= IPP_STATUS_OK_CONFLICTING;
    if (!sent || n < 0 || !finished) {
      *error = "cannot send " + files[i] + ": " + cupsLastErrorString();
      // Cancels the created job so that no partly sent job stays queued.
      cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), jobId, 0);
      return std::nullopt;
    }
  }
  return jobId;
}

}  // namespace kzhost

#pragma GCC diagnostic pop
