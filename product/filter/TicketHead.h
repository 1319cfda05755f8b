#pragma once
// The job ticket at the head of a job stream: the print-settings entries the
// panel wrote as custom entries, which CUPS keeps with the job as job options
// but no other filter hands to the printer. The head is a PJL block the
// printer reads before the document:
//
//   ESC%-12345X@PJL<CR><LF>
//   @PJL COMMENT KZTICKET BEGIN<CR><LF>
//   @PJL COMMENT KZCHOICE <keyword>=<choice><CR><LF> (one line per PPD option)
//   @PJL COMMENT KZTICKET <key>=<value><CR><LF>     (one line per entry)
//   @PJL COMMENT KZTICKET END<CR><LF>
//   @PJL ENTER LANGUAGE=<PDF|POSTSCRIPT><CR><LF>
//
// Keys and values are percent-encoded (escape) so that a line holds any
// bytes. docs/JOB-TICKET.md describes the form for the printer's side.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kzfilter {

class TicketHead {
 public:
  using Entry = std::pair<std::string, std::string>;

  // Option names that are ticket entries begin with this.
  static constexpr std::string_view kEntryPrefix = "jp.co.tavrin.print.PrintSettingsTicket.";
  // Ends the document after the head's language switch.
  static constexpr std::string_view kUniversalExit = "\x1b%-12345X";

  // Every byte outside '!'..'~', and '%', '"', '\\' and '=', becomes "%XX"
  // (two upper-case hexadecimal digits); every other byte stays.
  static std::string escape(std::string_view bytes);
  // The inverse of escape; none for a text escape cannot have written (a
  // byte it would have encoded, or '%' without two hexadecimal digits).
  static std::optional<std::string> unescape(std::string_view text);

  // The ticket entries among a job's options as CUPS hands them to a filter
  // (its fifth argument), in libcups' order of option names.
  static std::vector<Entry> entriesFromOptions(const char* options);

  // What a head carries: the job's PPD choices (keyword, choice) and its
  // ticket entries (key, value).
  struct Content {
    std::vector<Entry> choices;
    std::vector<Entry> entries;
  };

  // The head; language is the PJL name of the document's language ("PDF",
  // "POSTSCRIPT").
  static std::string write(const Content& content, std::string_view language);
  // What a head that write made carries, with the length of the head in
  // *length; none when the bytes do not begin with such a head.
  static std::optional<Content> read(std::string_view bytes, std::size_t* length = nullptr);
};

}  // namespace kzfilter
