#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orvale::ingest::links {

// An oEmbed request address (fetched as JSON).
struct OEmbed {
  std::string url;
  bool operator==(const OEmbed&) const = default;
};
// The canonical page address (fetched as HTML).
struct Page {
  std::string url;
  bool operator==(const Page&) const = default;
};
// The name of a shared audio or video file, without its extension (nothing is fetched).
struct MediaFile {
  std::string name;
  bool operator==(const MediaFile&) const = default;
};
using LinkPreviewTarget = std::variant<OEmbed, Page, MediaFile>;

// How a link as written in a message is previewed, or nothing when it is not: only https:// and
// www. links of public host names on the default port, never skipped hosts, never pages whose path
// looks like an identifier.
std::optional<LinkPreviewTarget> link_preview_target(std::string_view url);

// The oEmbed request for `address` at one endpoint prefix.
LinkPreviewTarget oembed_target(std::string_view endpoint, std::string_view address);

// Whether `site` is `domain` or a name under it.
bool host_matches(std::string_view site, std::string_view domain);

// Whether a lower-case host name looks public: two or more valid DNS labels, not an address
// literal, a top-level label of letters (or an IDN "xn--" label) that is not a local or special-use
// name. It checks the name only; whoever connects must check the address it resolves to.
bool is_public_host(std::string_view host);

// Whether a path segment looks like an account or document identifier: seven or more digits, or
// more than 15 bytes mixing letters and digits.
bool has_identifier_segment(std::string_view path);

}  // namespace orvale::ingest::links
