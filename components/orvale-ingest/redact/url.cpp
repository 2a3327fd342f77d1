#include "orvale-ingest/redact/url.hpp"

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {

std::string_view built_in_url_sites_text() noexcept;

namespace {

std::string_view without_scheme(std::string_view link) noexcept {
  for (const std::string_view prefix : {"https://", "http://", "www."}) {
    if (starts_with_ascii_lower(link, prefix)) return link.substr(prefix.size());
  }
  return link;
}

bool is_token_segment(std::string_view segment) noexcept {
  if (segment.size() < 16) return false;
  bool letter = false;
  bool digit = false;
  for (const char c : segment) {
    if (is_ascii_letter(c)) {
      letter = true;
    } else if (is_ascii_digit(c)) {
      digit = true;
    } else if (c != '_' && c != '-') {
      return false;
    }
  }
  return letter && digit;
}

std::size_t ascii_digit_count(std::string_view text) noexcept {
  std::size_t n = 0;
  for (const char c : text) n += is_ascii_digit(c) ? 1 : 0;
  return n;
}

bool is_host_char(char c) noexcept { return (c >= 'a' && c <= 'z') || is_ascii_digit(c) || c == '-' || c == '.'; }

std::optional<std::map<std::string, std::string, std::less<>>> string_map(const json::JsonValue* value) {
  std::map<std::string, std::string, std::less<>> out;
  if (value == nullptr) return out;
  const auto* object = value->as_object();
  if (object == nullptr) return std::nullopt;
  for (const auto& [key, member] : *object) {
    const auto* text = member.as_string();
    if (text == nullptr) return std::nullopt;
    out.emplace(std::string(key), std::string(*text));
  }
  return out;
}

std::optional<UrlSite> parse_site(const json::JsonValue& value) {
  const auto* host = value.find("host");
  const auto* name = value.find("name");
  if (host == nullptr || host->as_string() == nullptr || name == nullptr || name->as_string() == nullptr) return std::nullopt;
  UrlSite site{std::string(*host->as_string()), std::string(*name->as_string()), {}, false, std::nullopt};
  auto kinds = string_map(value.find("kinds"));
  if (!kinds) return std::nullopt;
  site.kinds = std::move(*kinds);
  if (const auto* files = value.find("files")) {
    if (files->as_bool() == nullptr) return std::nullopt;
    site.files = *files->as_bool();
  }
  if (const auto* fallback = value.find("default")) {
    if (fallback->as_string() == nullptr) return std::nullopt;
    site.default_label = std::string(*fallback->as_string());
  }
  return site;
}

}  // namespace

std::optional<UrlSites> parse_url_sites(std::string_view json_text) {
  auto document = json::parse_json_value_text(json_text);
  if (!document) return std::nullopt;
  const auto* sites = document->find("sites");
  if (sites == nullptr || sites->as_array() == nullptr) return std::nullopt;
  UrlSites table;
  for (const json::JsonValue& row : *sites->as_array()) {
    auto site = parse_site(row);
    if (!site) return std::nullopt;
    table.sites.push_back(std::move(*site));
  }
  const auto* file_types = document->find("file_types");
  if (file_types == nullptr) return std::nullopt;
  auto types = string_map(file_types);
  if (!types) return std::nullopt;
  table.file_types = std::move(*types);
  return table;
}

const UrlSites& url_sites() {
  static const UrlSites table = [] {
    auto parsed = parse_url_sites(built_in_url_sites_text());
    if (!parsed) stop_program("url-sites.json parses");
    return std::move(*parsed);
  }();
  return table;
}

std::size_t url_link_length(std::string_view match) noexcept {
  std::size_t n = match.size();
  while (n > 0 && std::string_view(",.:;!?'\")]*").find(match[n - 1]) != std::string_view::npos) --n;
  return n;
}

bool url_has_token(std::string_view link) noexcept {
  const std::string_view rest = without_scheme(link);
  if (rest.find_first_of("#=?@") != std::string_view::npos) return true;
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    const std::size_t slash = std::min(rest.find('/', pos), rest.size());
    const std::string_view segment = rest.substr(pos, slash - pos);
    if (!segment.empty() && (ascii_digit_count(segment) > 6 || is_token_segment(segment))) return true;
    pos = slash + 1;
  }
  return false;
}

std::string describe_url(std::string_view original) {
  const std::string lowered = lower_ascii(original);
  std::string_view link = lowered;
  if (link.starts_with("https://")) {
    link.remove_prefix(8);
  } else if (link.starts_with("http://")) {
    link.remove_prefix(7);
  }
  const std::size_t authority_end = std::min(link.find_first_of("/?#"), link.size());
  std::string_view host = link.substr(0, authority_end);
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  host = host.substr(0, host.find(':'));
  if (host.starts_with("www.")) host.remove_prefix(4);
  if (host.starts_with("m.")) host.remove_prefix(2);
  bool host_ok = !host.empty() && host.size() <= 64;
  for (const char c : host) host_ok = host_ok && is_host_char(c);
  if (!host_ok) host = {};

  std::string_view path = link.substr(authority_end);
  path = path.substr(0, path.find_first_of("?#"));
  std::vector<std::string_view> segments;
  for (std::size_t pos = 0; pos < path.size();) {
    const std::size_t slash = std::min(path.find('/', pos), path.size());
    if (slash > pos) segments.push_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }

  const UrlSites& table = url_sites();
  std::optional<std::string_view> file_kind;
  if (!segments.empty()) {
    const std::string_view last = segments.back();
    if (const std::size_t dot = last.rfind('.'); dot != std::string_view::npos) {
      if (const auto it = table.file_types.find(last.substr(dot + 1)); it != table.file_types.end()) file_kind = it->second;
    }
  }

  if (!host.empty()) {
    for (const UrlSite& site : table.sites) {
      const bool matches = host == site.host || (host.size() > site.host.size() && host.ends_with(site.host) &&
                                                 host[host.size() - site.host.size() - 1] == '.');
      if (!matches) continue;
      std::optional<std::string> label;
      for (std::size_t i = 0; i < segments.size() && i < 3 && !label; ++i) {
        if (const auto it = site.kinds.find(segments[i]); it != site.kinds.end()) label = it->second;
      }
      if (!label && site.files && file_kind) label = std::string(*file_kind) + " file";
      if (!label) label = site.default_label;
      if (label) return (site.name.empty() ? std::string(host) : site.name) + " " + *label;
      break;
    }
  }
  if (file_kind && !host.empty()) return std::string(*file_kind) + " file on " + std::string(host);
  if (file_kind) return std::string(*file_kind) + " file";
  if (!host.empty()) return std::string(host);
  return "link";
}

}  // namespace orvale::ingest
