/*
 * Builds the key that matches one person's address across sources. Each address is classed as
 * e-mail, phone or other by its shape. Each class gets a prefix and its own normal form, with
 * phones going through the libphonenumber singleton.
 */
#include "orvale-ingest/text/handle_key.hpp"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <algorithm>

#include "orvale-ingest/text/addresses.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

std::string e164_or_plain(const std::string& digits, std::string_view region) {
  using i18n::phonenumbers::PhoneNumber;
  using i18n::phonenumbers::PhoneNumberUtil;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  PhoneNumber number;
  // A failed parse keeps the separator-free text as the number.
  if (util.Parse(digits, std::string(region), &number) != PhoneNumberUtil::NO_PARSING_ERROR) return digits;
  std::string formatted;
  util.Format(number, PhoneNumberUtil::E164, &formatted);
  return formatted;
}

}  // namespace

HandleClass classify_handle(std::string_view address) {
  if (address.find('@') != std::string_view::npos) return HandleClass::email;
  const std::string stripped = strip_phone_separators(address);
  std::string_view rest = stripped;
  if (rest.starts_with('+')) rest.remove_prefix(1);
  const bool digits = std::all_of(rest.begin(), rest.end(), is_ascii_digit);
  // Only digits after the optional plus are counted: "+15550100199" has 11 and is a phone, while
  // six digits or an empty text is other.
  return digits && rest.size() >= 7 && rest.size() <= 15 ? HandleClass::phone : HandleClass::other;
}

std::string handle_key(std::string_view address, std::string_view default_region) {
  switch (classify_handle(address)) {
    case HandleClass::email: return "mailto:" + unicode::to_lower(unicode::trim(address));
    case HandleClass::phone: return "tel:" + e164_or_plain(strip_phone_separators(address), default_region);
    case HandleClass::other: break;
  }
  return "name:" + unicode::to_nfc(unicode::trim(address));
}

}  // namespace orvale::ingest
