#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// The kinds of personal data that the redaction rules find, in their declared order.
enum class RedactionKind : std::uint8_t { url, email, bank, gov_id, card, phone, address, secret, medical };

// The snake_case name of a kind, its JSON form.
std::string_view redaction_kind_name(RedactionKind kind) noexcept;

// One piece of personal data taken out of a text, in text order among the others.
struct RedactionHit {
  std::string original;              // the exact text removed
  RedactionKind kind = RedactionKind::url;
  std::optional<std::string> note;   // a link's caller-supplied note (its preview), links only
  bool operator==(const RedactionHit&) const = default;
};

// The text that stands for a hit: "[url: DESCRIPTION]" or "[url: DESCRIPTION NOTE]" for a link
// (described by `describe_url`), "[email]", "[bank]" and so on for the other kinds. The removed
// text itself never appears in it.
std::string redaction_placeholder(const RedactionHit& hit);

}  // namespace orvale::ingest
