#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "orvale-ingest/links/hosts.hpp"
#include "orvale-ingest/links/link_target.hpp"

namespace orvale::ingest::links {
namespace {

// One link and its expected target; nullopt means no preview at all.
struct Case {
  const char* link;
  std::optional<LinkPreviewTarget> expected;
};

TEST(LinkPreviewTarget, PagesAndRefusals) {
  const Case cases[] = {
      {"", std::nullopt},
      {"http://example.com/a", std::nullopt},
      {"ftp://example.com/a", std::nullopt},
      {"example.com/a", std::nullopt},
      {"https://user@example.com/", std::nullopt},
      {"https://[2001:db8::1]/", std::nullopt},
      {"https://example.com:8443/a", std::nullopt},
      {"https://example.com:/a", std::nullopt},
      {"https://example.com:443/a", Page{"https://example.com/a"}},
      {"https://example.com", Page{"https://example.com"}},
      {"www.example.com/news?x=1#top", Page{"https://example.com/news"}},
      {"HTTPS://WWW.M.Example.COM/Path/To?q=1", Page{"https://example.com/Path/To"}},
      {"https://m.www.example.com/a", Page{"https://www.example.com/a"}},
      {"https://example.com./a#frag", Page{"https://example.com/a"}},
      {"https://example.com?q=1", Page{"https://example.com"}},
      {"https://intranet/", std::nullopt},
      {"https://192.168.1.10/admin", std::nullopt},
      {"https://example.c0m/", std::nullopt},
      {"https://printer.local/", std::nullopt},
      {"https://nas.lan/", std::nullopt},
      {"https://router.home/", std::nullopt},
      {"https://db.internal/", std::nullopt},
      {"https://localhost/", std::nullopt},
      {"https://1.0.0.127.in-addr.arpa/", std::nullopt},
      {"https://hidden.onion/", std::nullopt},
      {"https://example.com/user/1234567", std::nullopt},
      {"https://example.com/a/abcdefghij123456", std::nullopt},
      {"https://example.com/a/abcdefghij12345", Page{"https://example.com/a/abcdefghij12345"}},
      {"https://example.com/2024/06/06/story", Page{"https://example.com/2024/06/06/story"}},
      {"https://chat.whatsapp.com/AbCdEf", std::nullopt},
      {"https://www.amazon.com/dp/B0", std::nullopt},
      {"https://smile.amazon.com/", std::nullopt},
      {"https://notamazon.com/", Page{"https://notamazon.com/"}},
  };
  for (const Case& c : cases) EXPECT_EQ(link_preview_target(c.link), c.expected) << c.link;
}

// Each expected address is the endpoint plus the percent-encoded link with other query parameters
// and the fragment gone; only the v parameter of a watch link survives, and short links keep their
// own host.
TEST(LinkPreviewTarget, OEmbedServices) {
  const Case cases[] = {
      {"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=10",
       OEmbed{"https://www.youtube.com/oembed?format=json&url=https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3DdQw4w9WgXcQ"}},
      {"https://m.youtube.com/watch?feature=share&v=abc#t",
       OEmbed{"https://www.youtube.com/oembed?format=json&url=https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3Dabc"}},
      {"https://youtu.be/dQw4w9WgXcQ?t=1",
       OEmbed{"https://www.youtube.com/oembed?format=json&url=https%3A%2F%2Fyoutu.be%2FdQw4w9WgXcQ"}},
      {"https://www.youtube.com/channel/UC1234567890abcdef",
       OEmbed{"https://www.youtube.com/oembed?format=json&url=https%3A%2F%2Fyoutube.com%2Fchannel%2FUC1234567890abcdef"}},
      {"https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC?si=x",
       OEmbed{"https://open.spotify.com/oembed?url=https%3A%2F%2Fopen.spotify.com%2Ftrack%2F4uLU6hMCjMI75M1A2tKUQC"}},
      {"https://spotify.link/AbC", OEmbed{"https://open.spotify.com/oembed?url=https%3A%2F%2Fspotify.link%2FAbC"}},
      {"https://vimeo.com/76979871", OEmbed{"https://vimeo.com/api/oembed.json?url=https%3A%2F%2Fvimeo.com%2F76979871"}},
      {"https://soundcloud.com/artist/song",
       OEmbed{"https://soundcloud.com/oembed?format=json&url=https%3A%2F%2Fsoundcloud.com%2Fartist%2Fsong"}},
      {"https://www.tiktok.com/@a/video/7234567890123456789",  // an "@" in the path is no user part
       OEmbed{"https://www.tiktok.com/oembed?url=https%3A%2F%2Ftiktok.com%2F%40a%2Fvideo%2F7234567890123456789"}},
      {"https://www.reddit.com/r/cpp/comments/abc/",
       OEmbed{"https://www.reddit.com/oembed?url=https%3A%2F%2Freddit.com%2Fr%2Fcpp%2Fcomments%2Fabc%2F"}},
  };
  for (const Case& c : cases) EXPECT_EQ(link_preview_target(c.link), c.expected) << c.link;
}

// The name is the last path segment, percent-decoded with "+" as a space and a bad byte as U+FFFD,
// without its last extension in any case; a non-media extension, no extension or no file gives
// nothing.
TEST(LinkPreviewTarget, FilesOnTheFileSharingHost) {
  const Case cases[] = {
      {"https://www.dropbox.com/s/abc/Voice%20note.M4A?dl=0", MediaFile{"Voice note"}},
      {"https://dl.dropbox.com/s/x/a+b.c.mp3", MediaFile{"a b.c"}},
      {"https://www.dropbox.com/s/x/caf%C3%A9%FF.wav", MediaFile{"caf\u00e9\uFFFD"}},
      {"https://www.dropbox.com/s/abc/report.pdf", std::nullopt},
      {"https://www.dropbox.com/s/abc/", std::nullopt},
      {"https://www.dropbox.com", std::nullopt},
      {"https://www.dropbox.com/s/abc/noextension", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(link_preview_target(c.link), c.expected) << c.link;
}

// Labels are 1 to 63 bytes and the whole name at most 253: 63+1+63+1+63+1+57+4 is 253 and passes,
// one more "d" fails. Upper case is refused, so hosts must be lowered first; "--" in a label's
// third and fourth bytes is refused except in the "xn--" prefix, as "ab--cd" against "a-b--c"
// shows.
TEST(PublicHost, NameRules) {
  const std::pair<std::string, bool> cases[] = {
      {"example.com", true},
      {"a.b.example.co.uk", true},
      {"xn--bcher-kva.example", true},
      {"example.xn--p1ai", true},
      {"com", false},
      {"", false},
      {"example..com", false},
      {".example.com", false},
      {"EXAMPLE.com", false},
      {"exa_mple.com", false},
      {"-a.com", false},
      {"a-.com", false},
      {"ab--cd.com", false},
      {"a-b--c.com", true},
      {std::string(63, 'a') + ".com", true},
      {std::string(64, 'a') + ".com", false},
      {std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(57, 'd') + ".com", true},
      {std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(58, 'd') + ".com", false},
      {"1.2.3.4", false},
      {"::1", false},
      {"example.123", false},
      {"example.c0m", false},
      {"my.localhost", false},
  };
  for (const auto& [host, expected] : cases) EXPECT_EQ(is_public_host(host), expected) << host;
}

// Digits are counted across the whole segment with hyphens ignored, so "12-34-56-7" has seven;
// "abcdefghijklmno1" is 16 mixed bytes and counts, one byte less does not, and letters alone never
// do.
TEST(IdentifierSegments, DigitsAndMixedLongSegments) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},
      {"/", false},
      {"/a/123456", false},
      {"/a/1234567", true},
      {"/a/12-34-56-7", true},
      {"/abcdefghijklmno1", true},
      {"/abcdefghijklmn1", false},
      {"/abcdefghijklmnopqrstu", false},
      {"/1234567890-----", true},
      {"//x//", false},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(has_identifier_segment(path), expected) << path;
}

// Matching is by whole labels: "badexample.com" shares the suffix text but is not under
// "example.com".
TEST(HostMatches, DomainFamily) {
  EXPECT_TRUE(host_matches("example.com", "example.com"));
  EXPECT_TRUE(host_matches("a.example.com", "example.com"));
  EXPECT_FALSE(host_matches("badexample.com", "example.com"));
  EXPECT_FALSE(host_matches("example.com", "a.example.com"));
}

// Pins the skipped list at 39 distinct public names with the file-sharing host first. No oEmbed
// domain lies under a skipped host or holds one, and no short-link host lies under one, so no link
// can fall in both tables; exactly two services have a short-link host.
TEST(HostTable, KindsCountsAndNoOverlapWithOEmbed) {
  EXPECT_EQ(kSkippedHosts.size(), 39U);
  EXPECT_EQ(kSkippedHosts.front(), kFileSharingHost);
  EXPECT_EQ(std::set<std::string_view>(kSkippedHosts.begin(), kSkippedHosts.end()).size(), kSkippedHosts.size());
  std::size_t short_links = 0;
  for (const OEmbedService& service : kOEmbedServices) {
    EXPECT_TRUE(is_public_host(service.domain)) << service.domain;
    EXPECT_TRUE(service.endpoint.starts_with("https://")) << service.endpoint;
    if (!service.short_link_host.empty()) ++short_links;
    for (const std::string_view skipped : kSkippedHosts) {
      EXPECT_FALSE(host_matches(service.domain, skipped)) << service.domain << " under " << skipped;
      EXPECT_FALSE(host_matches(skipped, service.domain)) << skipped << " under " << service.domain;
      if (!service.short_link_host.empty()) {
        EXPECT_FALSE(host_matches(service.short_link_host, skipped));
      }
    }
  }
  EXPECT_EQ(short_links, 2U);
  for (const std::string_view skipped : kSkippedHosts) EXPECT_TRUE(is_public_host(skipped)) << skipped;
}

}  // namespace
}  // namespace orvale::ingest::links
