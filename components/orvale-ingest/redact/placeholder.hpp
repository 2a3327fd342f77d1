#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// The kinds of personal data that the redaction rules find, in their declared order.
enum class RedactionKind : std::uint8_t { url, email, bank, gov_id, card, phone, address, secret, medical };

// One piece of personal data found in a text: its kind, the text it replaced and what stands there.
struct RedactionMatch {
  RedactionKind kind = RedactionKind::url;
  std::string original;
  std::string placeholder;
  bool operator==(const RedactionMatch&) const = default;
};

// The site description of a matched link, from the redaction rules' site table.
using DescribeRedactedUrl = std::function<std::string(std::string_view url)>;

// The text that stands for one match: "[url: SITE]" or "[url: SITE LABEL]" for a link (the
// label is the link's preview title when the caller has one), "[email]", "[bank]" and so on for
// the other kinds. The matched text itself never appears in it.
std::string redaction_placeholder(RedactionKind kind, std::string_view matched, std::optional<std::string_view> url_label,
                                  const DescribeRedactedUrl& describe_redacted_url);

}  // namespace orvale::ingest
