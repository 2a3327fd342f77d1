#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvale::ingest {

// What an address text looks like.
enum class HandleClass : std::uint8_t { email, phone, other };

// `email` when the text holds "@"; `phone` when, without phone separators and one leading "+",
// it is 7 to 15 ASCII digits; `other` otherwise.
HandleClass classify_handle(std::string_view address);

// The participant address key that matches one person across sources:
//   "mailto:" and the e-mail address trimmed and fully lower-cased;
//   "tel:" and the number in E.164 as parsed for `default_region` (a two-letter region such as
//   "US"), or the separator-free text when the phone-number library cannot parse it;
//   "name:" and the text trimmed and in NFC.
// Never fails; safe from any thread.
std::string handle_key(std::string_view address, std::string_view default_region);

}  // namespace orvale::ingest
