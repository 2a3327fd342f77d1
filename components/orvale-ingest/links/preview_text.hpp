#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest::links {

// The preview of a fetched page: its og:title (else its title element), between double quotes,
// then ", about: " and its og:description (else description) cut to 140 characters when it has one.
std::optional<std::string> preview_from_html(std::string_view html);

// The content of the first meta tag whose property or name is `name` (lower case, double quotes
// only), entities decoded; nothing when that tag has no double-quoted content.
std::optional<std::string> meta_content(std::string_view html, std::string_view name);

// The character references of a page's title and meta values, decoded once: lt, gt, amp, quot,
// apos, nbsp (as a plain space) and numeric ones that name a Unicode scalar value, at most 9 bytes
// between "&" and ";". Everything else stays as written.
std::string decode_preview_entities(std::string_view text);

// The preview of an oEmbed answer: its "title" between double quotes, then " by " and its
// "author_name" when that is a non-blank string.
std::optional<std::string> preview_from_oembed(std::string_view body);

// At most `max_chars` characters; a longer text is cut at its last space within them (when there is
// one) and ends with "…".
std::string shorten_text(std::string_view text, std::size_t max_chars);

// The text with runs of white space as single spaces and no white space at either end.
std::string collapse_white_space(std::string_view text);

// The title a link's placeholder carries: the preview collapsed, redacted (`redact_text` for the
// user's phone region, with no link notes), square brackets made round (so no placeholder can be
// forged inside another), cut to 220 characters and trimmed; nothing when it is empty.
std::optional<std::string> clean_link_title(std::string_view preview, std::string_view region);

}  // namespace orvale::ingest::links
