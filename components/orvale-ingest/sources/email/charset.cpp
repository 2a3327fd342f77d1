/*
 * Decodes bytes by their MIME charset label. A missing label goes to lossy UTF-8 and a Latin-1
 * family label to windows-1252. Any other label opens an ICU converter by its trimmed, lower-cased
 * name, with a callback that writes U+FFFD for unreadable input. The converter's UTF-16 output is
 * rebuilt into UTF-8 one buffer at a time. A label ICU does not know, or one it resolves to UTF-8,
 * falls back to lossy UTF-8.
 */
#include "orvale-ingest/sources/email/charset.hpp"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#include <array>
#include <cstring>
#include <memory>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/text/windows_1252.hpp"

namespace orvale::ingest {
namespace {

constexpr std::array<std::string_view, 6> kLatin1Labels{"latin1",     "cp1252",     "us-ascii",
                                                        "iso8859-1",  "iso-8859-1", "windows-1252"};

struct ConverterClose {
  void operator()(UConverter* c) const noexcept { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// ICU's own substitute for a single-byte charset is U+001A; an unreadable byte must read as U+FFFD
// here as it does for UTF-8.
void substitute_replacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                            UConverterCallbackReason reason, UErrorCode* status) {
  // In ICU's reason enum, unassigned, illegal and irregular come before reset, close and clone.
  // Only the first three are conversion errors needing a substitute.
  if (reason > UCNV_IRREGULAR) return;  // reset, close and clone need nothing
  *status = U_ZERO_ERROR;
  const UChar replacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// Nothing when ICU knows no converter of that name, or when it names UTF-8 (which goes through
// the project's own lossy decoder).
Converter open_converter(const std::string& label) {
  // c_str() would end the name at an embedded NUL and open a different converter, so such labels
  // are refused.
  if (label.empty() || label.find('\0') != std::string::npos) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(label.c_str(), &status));
  if (U_FAILURE(status) || !converter) return nullptr;
  const char* name = ucnv_getName(converter.get(), &status);
  // Comparing ICU's canonical name catches every UTF-8 alias, so they all use the project's own
  // decoder.
  if (U_FAILURE(status) || name == nullptr || std::strcmp(name, "UTF-8") == 0) return nullptr;
  ucnv_setToUCallBack(converter.get(), substitute_replacement, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

// pending_high carries a lead surrogate across buffer boundaries. A lead followed by a trail joins
// into one code point, so D83D DE00 gives U+1F600. A lead followed by anything else yields U+FFFD,
// and the new unit is then handled afresh. A lone trail yields U+FFFD.
void append_utf16(std::string& out, const UChar* units, std::size_t count, UChar& pending_high) {
  for (std::size_t i = 0; i < count; ++i) {
    const UChar u = units[i];
    if (pending_high != 0) {
      const UChar high = pending_high;
      pending_high = 0;
      if (U16_IS_TRAIL(u)) {
        utf8::append(out, static_cast<char32_t>(U16_GET_SUPPLEMENTARY(high, u)));
        continue;
      }
      utf8::append(out, 0xFFFD);
    }
    if (U16_IS_LEAD(u)) {
      pending_high = u;
    } else if (U16_IS_TRAIL(u)) {
      utf8::append(out, 0xFFFD);
    } else {
      utf8::append(out, u);
    }
  }
}

std::string convert(UConverter* converter, std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::array<UChar, 4096> buffer{};
  const char* source = bytes.data();
  const char* const source_end = bytes.data() + bytes.size();
  UChar pending_high = 0;
  for (;;) {
    UChar* target = buffer.data();
    UErrorCode status = U_ZERO_ERROR;
    // The whole input is passed at once with flush true. The loop repeats only while ICU reports a
    // full buffer, resuming from the advanced `source`.
    ucnv_toUnicode(converter, &target, buffer.data() + buffer.size(), &source, source_end, nullptr, true, &status);
    append_utf16(out, buffer.data(), static_cast<std::size_t>(target - buffer.data()), pending_high);
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
  }
  // A lead surrogate left at the very end has no partner and becomes U+FFFD.
  if (pending_high != 0) utf8::append(out, 0xFFFD);
  return out;
}

}  // namespace

std::string decode_with_charset(std::string_view bytes, std::optional<std::string_view> label) {
  if (!label) return utf8::to_valid_lossy(bytes);
  const std::string key = lower_ascii(unicode::trim(*label));
  for (const std::string_view latin1 : kLatin1Labels) {
    if (key == latin1) return decode_windows_1252(bytes);
  }
  if (const Converter converter = open_converter(key)) return convert(converter.get(), bytes);
  return utf8::to_valid_lossy(bytes);
}

}  // namespace orvale::ingest
