#pragma once
// The tag scanner of Android SMS backups. Backups run to several GB, nearly all of it the base64
// media of MMS parts, so the file is read as a flat run of tags straight off its bytes rather than
// with an XML parser: text content and "data" values are passed over with memchr, and attribute
// values stay views into the file until a rule reads them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

struct SmsAttribute {
  std::string_view name;   // as written
  std::string_view value;  // the bytes between the quotes, references still undecoded
};

// One tag met in the file.
struct SmsElement {
  std::string_view name;  // as written, no case folding
  bool end_tag = false;   // written "</name"
  std::vector<SmsAttribute> attributes;  // in order; values of "data" are never kept

  // The decoded value of the first attribute named `attribute`; a view into the file, or into
  // `buffer` when references or invalid UTF-8 had to be decoded.
  std::optional<std::string_view> first(std::string_view attribute, std::string& buffer) const;
  // The same, none also when the value is empty or exactly "null" (how the backup app writes an
  // absent value).
  std::optional<std::string_view> present(std::string_view attribute, std::string& buffer) const;
};

class SmsTagScanner {
 public:
  explicit SmsTagScanner(std::string_view bytes) noexcept : bytes_(bytes) {}
  // The next tag in file order, written into `element` (whose storage is reused); false once the
  // data ends, or at a comment or declaration left open (what came before it stands).
  bool next(SmsElement& element);

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// An attribute value with its character references decoded (the five XML names, decimal and
// hexadecimal numbers, UTF-16 surrogate pairs written as two references) and invalid UTF-8 as
// U+FFFD. A view into `raw` when nothing needed decoding, else into `buffer`.
std::string_view decode_sms_attribute_value(std::string_view raw, std::string& buffer);

}  // namespace orvale::ingest
