#include "orvale-ingest/links/link_target.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/links/hosts.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/pieces.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest::links {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_ascii_letter(char c) { return is_ascii_lower(c) || (c >= 'A' && c <= 'Z'); }

// `inet_pton` needs a NUL-terminated string, hence the copy. Dotted IPv4 and IPv6 text are both
// refused as hosts.
bool is_address_literal(std::string_view host) {
  const std::string text(host);
  std::array<unsigned char, 16> address{};
  return inet_pton(AF_INET, text.c_str(), address.data()) == 1 || inet_pton(AF_INET6, text.c_str(), address.data()) == 1;
}

// A label is 1 to 63 lower-case letters, digits or hyphens and may not start or end with a hyphen.
// "ab--c" is refused and "xn--abc" accepted.
bool is_valid_label(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (const char c : label) {
    if (!is_ascii_lower(c) && !is_ascii_digit(c) && c != '-') return false;
  }
  // Labels with "--" in third and fourth place are reserved for encodings; only "xn--" is one.
  return !(label.size() >= 4 && label[2] == '-' && label[3] == '-' && !label.starts_with("xn--"));
}

// "%" and two hexadecimal digits as that byte, "+" as a space, read as lossy UTF-8.
std::string percent_decode(std::string_view text) {
  // When `%` is followed by two hex digits, the byte is taken and both digits are skipped. A `%`
  // without them stays literal. The assembled bytes may be invalid UTF-8, so they are repaired
  // lossily at the end.
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool not_hex = false;
    const auto byte = text[i] == '%' ? hex_pair_byte(text, i + 1, not_hex) : std::nullopt;
    if (byte) {
      bytes.push_back(static_cast<char>(*byte));
      i += 2;
    } else {
      bytes.push_back(text[i] == '+' ? ' ' : text[i]);
    }
  }
  return utf8::to_valid_lossy(bytes);
}

// Only the last path segment counts: "/s/x/My%20Song.MP3" decodes to "My Song.MP3", its extension
// lower-cases to "mp3", and the result is MediaFile "My Song". A name without a dot gives no
// target.
std::optional<LinkPreviewTarget> media_file_target(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = percent_decode(slash == std::string_view::npos ? path : path.substr(slash + 1));
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  constexpr std::array<std::string_view, 11> kMediaExtensions{"mp3", "m4a", "wav", "aac", "ogg",  "mp4",
                                                              "mov", "m4v", "flac", "aiff", "webm"};
  const std::string extension = lower_ascii(std::string_view(name).substr(dot + 1));
  for (const std::string_view media : kMediaExtensions) {
    if (extension == media) return MediaFile{name.substr(0, dot)};
  }
  return std::nullopt;
}

// The main video service hands on its watch address when the query names a video.
std::string video_address(std::string_view site, std::string_view query, const std::string& canonical,
                          const OEmbedService& service) {
  // A short link already carries the video, so it stays canonical. Otherwise the query is split at
  // `&` and the first `v=` piece is used: "t=10&v=abc" gives the watch address followed by "abc".
  if (site == service.short_link_host) return canonical;
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view part = query.substr(start, end - start);
    if (part.starts_with("v=")) return std::string(kWatchAddress) + std::string(part.substr(2));
    start = end + 1;
  }
  return canonical;
}

}  // namespace

// Matches the domain itself or any subdomain at a dot boundary: "m.youtube.com" matches
// "youtube.com", but "notyoutube.com" does not.
bool host_matches(std::string_view site, std::string_view domain) {
  return site == domain ||
         (site.size() > domain.size() && site.ends_with(domain) && site[site.size() - domain.size() - 1] == '.');
}

bool is_public_host(std::string_view host) {
  if (host.size() > 253 || is_address_literal(host)) return false;
  std::size_t labels = 0;
  std::string_view last;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = host.find('.', start);
    last = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (!is_valid_label(last)) return false;
    ++labels;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // A single label such as "intranet" is refused. The top-level label must be letters only, unless
  // it is an "xn--" label, and must not be a special-use name.
  if (labels < 2) return false;
  if (!last.starts_with("xn--")) {
    for (const char c : last) {
      if (!is_ascii_lower(c)) return false;
    }
  }
  constexpr std::array<std::string_view, 7> kSpecialUse{"localhost", "local", "internal", "lan", "home", "arpa", "onion"};
  for (const std::string_view special : kSpecialUse) {
    if (last == special) return false;
  }
  return true;
}

// Catches segments that look like identifiers: seven or more digits, or more than 15 characters
// mixing digits and letters, such as "abcdefghijklmnop1". Such pages are not previewed.
bool has_identifier_segment(std::string_view path) {
  for (const std::string_view segment : non_empty_pieces(path, '/')) {
    std::size_t digits = 0;
    bool letter = false;
    for (const char c : segment) {
      digits += is_ascii_digit(c) ? 1 : 0;
      letter = letter || is_ascii_letter(c);
    }
    if (digits >= 7 || (segment.size() > 15 && digits > 0 && letter)) return true;
  }
  return false;
}

LinkPreviewTarget oembed_target(std::string_view endpoint, std::string_view address) {
  // The whole address is percent-encoded and appended to the endpoint prefix, which ends in its
  // query parameter.
  return OEmbed{std::string(endpoint) + percent_encode(address)};
}

std::optional<LinkPreviewTarget> link_preview_target(std::string_view url) {
  if (url.empty()) return std::nullopt;
  const std::string folded = lower_ascii(url);
  std::size_t host_start = 0;
  if (folded.starts_with("https://")) {
    host_start = 8;
  } else if (!folded.starts_with("www.")) {
    return std::nullopt;
  }
  const std::string_view rest = url.substr(host_start);
  const std::size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string authority = lower_ascii(rest.substr(0, authority_end));
  // `@` would put user info before the host, and brackets an IPv6 literal; both are refused.
  if (authority.find_first_of("@[]") != std::string::npos) return std::nullopt;
  std::string_view host = authority;
  if (const std::size_t colon = authority.find(':'); colon != std::string::npos) {
    if (std::string_view(authority).substr(colon + 1) != "443") return std::nullopt;
    host = host.substr(0, colon);
  }
  // A fully qualified "example.com." is checked as "example.com".
  if (host.ends_with('.')) host.remove_suffix(1);
  if (!is_public_host(host)) return std::nullopt;

  const std::string_view after = rest.substr(authority_end);
  const std::size_t path_end = std::min(after.find_first_of("?#"), after.size());
  const std::string_view path = after.substr(0, path_end);
  std::string_view query;
  // The query runs from `?` up to any `#`. The canonical address is built from site and path
  // alone, so the query and fragment are dropped.
  if (path_end < after.size() && after[path_end] == '?') {
    query = after.substr(path_end + 1);
    query = query.substr(0, query.find('#'));
  }
  std::string_view site = host;
  if (site.starts_with("www.")) site.remove_prefix(4);
  if (site.starts_with("m.")) site.remove_prefix(2);
  const std::string canonical = "https://" + std::string(site) + std::string(path);

  // This host is also first in the skip list, so it must be checked first: only its media files
  // get a target.
  if (host_matches(site, kFileSharingHost)) return media_file_target(path);
  for (const std::string_view skipped : kSkippedHosts) {
    if (host_matches(site, skipped)) return std::nullopt;
  }
  for (std::size_t i = 0; i < kOEmbedServices.size(); ++i) {
    const OEmbedService& service = kOEmbedServices[i];
    const bool short_link = !service.short_link_host.empty() && site == service.short_link_host;
    if (!short_link && !host_matches(site, service.domain)) continue;
    // Only the first service, the main video service, rewrites the address to its watch form.
    return oembed_target(service.endpoint, i == 0 ? video_address(site, query, canonical, service) : canonical);
  }
  if (has_identifier_segment(path)) return std::nullopt;
  return Page{canonical};
}

}  // namespace orvale::ingest::links
