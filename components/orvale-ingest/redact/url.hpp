#pragma once
// Web links in redacted text: which links carry something private, and what a redacted link says
// about itself.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// One known service of the built-in URL site table; the first row whose host matches wins.
struct UrlSite {
  std::string host;                                          // lower case; matches its subdomains too
  std::string name;                                          // empty: the link's own host is shown
  std::map<std::string, std::string, std::less<>> kinds;     // path word -> label
  bool files = false;                                        // a file extension gives the label
  std::optional<std::string> default_label;
};

struct UrlSites {
  std::vector<UrlSite> sites;
  std::map<std::string, std::string, std::less<>> file_types;  // lower-case extension -> label
};

// The table from its JSON text; nothing when the text is not a well-formed table.
std::optional<UrlSites> parse_url_sites(std::string_view json_text);

// The built-in table (contracts/redact/url-sites.json), parsed once on first use; a table that does
// not parse stops the program with "url-sites.json parses".
const UrlSites& url_sites();

// How long the link of a web-link match is: the match without its trailing run of ",", ".", ":",
// ";", "!", "?", "'", "\"", ")", "]" and "*" (what a sentence puts after a link).
std::size_t url_link_length(std::string_view match) noexcept;

// Whether a link carries something that could identify or unlock something: a query, fragment or
// credentials ("#", "=", "?", "@"), a path segment of more than 6 digits, or a token-like segment
// (at least 16 of letters, digits, "_" and "-", with a letter and a digit).
bool url_has_token(std::string_view link) noexcept;

// What a redacted link says about itself: "Spotify song", "video file on example.org",
// "example.org" or "link".
std::string describe_url(std::string_view link);

}  // namespace orvale::ingest
