// The ticket filter reads a job's options as cupsd hands them over (any
// bytes a user's job options can carry) and writes them into the head of the
// job stream, which the printer's side reads back. Every option text must
// give a head that reads back to exactly the entries it came from; any bytes
// must escape to a text that unescapes to them; and reading a head from any
// bytes must refuse or give a head that writes back the same way.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "product/filter/TicketHead.h"

using kzfilter::TicketHead;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::asText(data, size);

  const std::string escaped = TicketHead::escape(bytes);
  fuzz::check(TicketHead::unescape(escaped) == std::string(bytes), "unescape(escape(x)) != x", escaped);
  for (char c : escaped)
    fuzz::check(c > ' ' && c < 0x7f && c != '"' && c != '\\' && c != '=',
                "an escaped text holds a byte it must not", escaped);
  // One escaped form per text: what unescapes escapes to the same text again.
  if (auto read = TicketHead::unescape(bytes))
    fuzz::check(TicketHead::escape(*read) == bytes, "a text unescaped and escaped again differs");

  // The job's options: cupsParseOptions stops at a NUL byte, as cupsd's
  // argument does.
  if (!fuzz::hasNulByte(bytes)) {
    const std::string options(bytes);
    TicketHead::Content content;
    content.entries = TicketHead::entriesFromOptions(options.c_str());
    content.choices = {{"Option", std::string(bytes.substr(0, 16))}};
    const std::string head = TicketHead::write(content, "PDF");
    std::size_t length = 0;
    auto back = TicketHead::read(head + options, &length);
    fuzz::check(back.has_value(), "a written head does not read back");
    fuzz::check(length == head.size(), "a head's length is not where the document begins");
    fuzz::check(back->entries == content.entries && back->choices == content.choices,
                "a head reads back other entries than it was written with");
  }

  // Any bytes as a job stream.
  std::size_t length = 0;
  if (auto content = TicketHead::read(bytes, &length)) {
    fuzz::check(length <= bytes.size(), "a head longer than the stream");
    auto again = TicketHead::read(TicketHead::write(*content, "PDF"));
    fuzz::check(again && again->entries == content->entries && again->choices == content->choices,
                "a head read from a stream does not write back the same");
  }
  return 0;
}
