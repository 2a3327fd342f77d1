#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvale-ingest/redact/url.hpp"
#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {
namespace {

using Labels = std::map<std::string, std::string, std::less<>>;

struct Row {
  const char* name;
  Labels kinds;
  bool files;
  std::optional<std::string> fallback;
};

// The 48 rows in order, without their hosts.
const std::vector<Row>& expected_rows() {
  static const std::vector<Row> rows = {
      {"Spotify", {{"track", "song"}, {"album", "album"}, {"playlist", "playlist"}, {"artist", "artist"}, {"episode", "podcast episode"}, {"show", "podcast"}}, false, "link"},
      {"Spotify", {}, false, "link"},
      {"Apple Music", {{"album", "album"}, {"song", "song"}, {"playlist", "playlist"}, {"artist", "artist"}}, false, "link"},
      {"Apple Podcasts", {}, false, "episode"},
      {"SoundCloud", {{"sets", "playlist"}}, false, "track"},
      {"YouTube", {}, false, "video"},
      {"YouTube Music", {{"watch", "song"}, {"playlist", "playlist"}}, false, "link"},
      {"YouTube", {{"watch", "video"}, {"shorts", "Short"}, {"playlist", "playlist"}, {"live", "live stream"}, {"channel", "channel"}}, false, "link"},
      {"Vimeo", {}, false, "video"},
      {"TikTok", {{"video", "video"}, {"photo", "post"}}, false, "video"},
      {"Instagram", {{"p", "post"}, {"reel", "reel"}, {"reels", "reel"}, {"stories", "story"}}, false, "link"},
      {"X", {{"status", "post"}}, false, "link"},
      {"X", {{"status", "post"}}, false, "link"},
      {"Facebook", {}, false, "video"},
      {"Facebook", {{"events", "event"}, {"groups", "group"}, {"watch", "video"}, {"videos", "video"}, {"photo", "photo"}, {"photos", "photo"}}, false, "link"},
      {"Reddit", {{"comments", "post"}}, false, "link"},
      {"LinkedIn", {{"posts", "post"}, {"in", "profile"}, {"jobs", "job"}}, false, "link"},
      {"WhatsApp", {}, false, "group invite"},
      {"WhatsApp", {}, false, "chat link"},
      {"Telegram", {}, false, "link"},
      {"Google", {{"document", "Doc"}, {"spreadsheets", "Sheet"}, {"presentation", "Slides deck"}, {"forms", "Form"}}, false, "Docs link"},
      {"Google Drive", {}, false, "file"},
      {"Google Photos", {}, false, "album"},
      {"Google Photos", {}, false, "album"},
      {"Google Maps", {}, false, "place"},
      {"Google Maps", {}, false, "place"},
      {"Google Meet", {}, false, "call invite"},
      {"Google", {{"maps", "Maps place"}, {"search", "search"}}, false, std::nullopt},
      {"iCloud", {{"photos", "shared photos"}, {"sharedalbum", "shared album"}, {"iclouddrive", "Drive file"}}, false, "link"},
      {"Dropbox", {}, true, "file"},
      {"WeTransfer", {}, false, "files"},
      {"WeTransfer", {}, false, "files"},
      {"Zoom", {{"j", "meeting invite"}, {"my", "meeting invite"}}, false, "link"},
      {"Microsoft Teams", {}, false, "meeting invite"},
      {"Airbnb", {{"rooms", "listing"}}, false, "link"},
      {"Airbnb", {{"rooms", "listing"}}, false, "link"},
      {nullptr, {{"hotel", "hotel"}}, false, "link"},  // its name is its domain
      {"Amazon", {{"dp", "product"}, {"gp", "product"}, {"hz", "wish list"}}, false, "link"},
      {"Amazon", {{"dp", "product"}, {"gp", "product"}, {"hz", "wish list"}}, false, "link"},
      {"Amazon", {}, false, "product"},
      {"Amazon", {}, false, "product"},
      {"", {}, false, "referral link"},
      {"Eventbrite", {}, false, "event"},
      {"Eventbrite", {}, false, "event"},
      {"Uber", {}, false, "trip link"},
      {"PayPal", {}, false, "payment link"},
      {"Monzo", {}, false, "payment link"},
      {"Venmo", {}, false, "payment link"},
  };
  return rows;
}

bool is_under(const std::string& host, const std::string& parent) {
  return host == parent || (host.size() > parent.size() && host.ends_with("." + parent));
}

TEST(UrlSites, TheRowsInOrder) {
  const UrlSites& table = url_sites();
  const auto& rows = expected_rows();
  ASSERT_EQ(table.sites.size(), 48U);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const UrlSite& site = table.sites[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + " " + site.host);
    if (rows[i].name != nullptr) {
      EXPECT_EQ(site.name, rows[i].name);
    } else {
      EXPECT_EQ(lower_ascii(site.name), site.host);
    }
    EXPECT_EQ(site.kinds, rows[i].kinds);
    EXPECT_EQ(site.files, rows[i].files);
    EXPECT_EQ(site.default_label, rows[i].fallback);
  }
}

TEST(UrlSites, HostsAreUsableAndNoneHiddenByAnEarlierRow) {
  const auto& sites = url_sites().sites;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const std::string& host = sites[i].host;
    SCOPED_TRACE(host);
    // A host that describe_url could produce: it must describe itself.
    EXPECT_FALSE(host.empty());
    EXPECT_LE(host.size(), 64U);
    EXPECT_EQ(host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-."), std::string::npos);
    EXPECT_FALSE(host.starts_with("www.") || host.starts_with("m."));
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(is_under(host, sites[j].host)) << "below row " << j + 1;
  }
  const auto under = [&](std::size_t row, std::size_t parent) { return is_under(sites[row - 1].host, sites[parent - 1].host); };
  EXPECT_TRUE(under(7, 8));
  for (const std::size_t row : {21, 22, 24, 26, 27}) EXPECT_TRUE(under(row, 28)) << row;
}

TEST(UrlSites, FileTypes) {
  const Labels expected = {
      {"mp3", "audio"}, {"m4a", "audio"}, {"wav", "audio"}, {"aac", "audio"}, {"flac", "audio"}, {"ogg", "audio"},
      {"aiff", "audio"}, {"mp4", "video"}, {"mov", "video"}, {"m4v", "video"}, {"avi", "video"}, {"mkv", "video"},
      {"webm", "video"}, {"jpg", "image"}, {"jpeg", "image"}, {"png", "image"}, {"gif", "image"}, {"heic", "image"},
      {"webp", "image"}, {"pdf", "PDF"}, {"doc", "document"}, {"docx", "document"}, {"pages", "document"},
      {"txt", "document"}, {"rtf", "document"}, {"xls", "spreadsheet"}, {"xlsx", "spreadsheet"},
      {"csv", "spreadsheet"}, {"numbers", "spreadsheet"}, {"ppt", "presentation"}, {"pptx", "presentation"},
      {"key", "presentation"}, {"zip", "archive"}};
  EXPECT_EQ(url_sites().file_types, expected);
}

TEST(UrlSites, MalformedTablesAreRefused) {
  EXPECT_TRUE(parse_url_sites(R"({"sites": [{"host": "a.b", "name": ""}], "file_types": {}, "_comment": 1})"));
  for (const char* broken : {"", "[]", R"({"file_types": {}})", R"({"sites": [], "file_types": 1})",
                             R"({"sites": [{"name": "x"}], "file_types": {}})",
                             R"({"sites": [{"host": "a", "name": "x", "files": "yes"}], "file_types": {}})",
                             R"({"sites": [{"host": "a", "name": "x", "kinds": {"a": 1}}], "file_types": {}})",
                             R"({"sites": [{"host": "a", "name": "x", "default": null}], "file_types": {}})"}) {
    EXPECT_FALSE(parse_url_sites(broken)) << broken;
  }
}

TEST(UrlHasToken, WhatMakesALinkPrivate) {
  const std::pair<const char*, bool> cases[] = {
      {"https://x.org/a?b", true},          {"https://x.org/#top", true},        {"https://x.org/a=b", true},
      {"https://u:p@x.org", true},          {"https://x.org/1234567", true},     {"https://x.org/123456", false},
      {"https://x.org/abcdefghijklmn12", true},  // 16 bytes, letters and digits
      {"https://x.org/abcd_efgh-ijkl-1", true},  {"https://x.org/abcdefghijklm12", false},  // 15
      {"https://x.org/abcdefghijklmnop", false}, {"https://x.org/1234-5678-9012-ab", true},
      {"https://x.org/abcdefghijklmn12!", false}, {"https://x.org/1234567890123456", true},
      {"www.x.org/page", false},            {"https://www.x.org/page", false},   {"HTTP://X.ORG/A?", true},
      // Only the first prefix is removed: "www." stays part of the host segment.
      {"https://www.1234567.org", true},
  };
  for (const auto& [link, expected] : cases) EXPECT_EQ(url_has_token(link), expected) << link;
}

TEST(UrlLinkLength, TrailingPunctuationStaysInTheText) {
  EXPECT_EQ(url_link_length("https://x.org/a?b=1)."), 19U);
  EXPECT_EQ(url_link_length("https://x.org/a?b=1*]'\"!?;:,"), 19U);
  EXPECT_EQ(url_link_length("https://x.org/(a)b"), 18U);
}

TEST(DescribeUrl, SitesLabelsFilesAndHosts) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://open.spotify.com/track/1?si=2", "Spotify song"},
      {"https://open.spotify.com/a/b/c/track/1?si=2", "Spotify link"},  // "track" is the fourth segment
      {"https://www.youtube.com/watch?v=1", "YouTube video"},
      {"https://youtu.be/abc?t=1", "YouTube video"},
      {"https://m.youtube.com/shorts/abc?x=1", "YouTube Short"},
      {"https://music.youtube.com/watch?v=1", "YouTube Music song"},
      {"https://www.dropbox.com/s/x/report.PDF?dl=0", "Dropbox PDF file"},
      {"https://www.dropbox.com/s/x/report?dl=0", "Dropbox file"},
      {"https://docs.google.com/document/d/x/edit?usp=1", "Google Doc"},
      {"https://www.google.com/maps/place?q=1", "Google Maps place"},
      {"https://www.google.com/other/x?q=1", "google.com"},  // row 28 has no default
      {"https://calendar.google.com/x?q=1", "calendar.google.com"},
      {"https://join.robinhood.com/x?y=1", "join.robinhood.com referral link"},
      {"https://www.booking.com/hotel/gb/x.html?aid=1", "Booking.com hotel"},
      {"https://example.org/a?b=1", "example.org"},
      {"https://example.org/clip.mp4?b=1", "video file on example.org"},
      {"https://example.org/clip.unknown?b=1", "example.org"},
      {"HTTPS://WWW.Example.ORG:8080/x?b", "example.org"},
      {"https://bob:pw@Example.org/", "example.org"},
      {"https://notyoutube.com/watch?v=1", "notyoutube.com"},  // not a subdomain
      {"https://\xC3\xA9xample.org/a.mp3?x", "audio file"},       // an unusable host
      {"https://\xC3\xA9xample.org/a?x", "link"},
      {"https://a_b.org/?x", "link"},
      {"www./?x", "link"},
  };
  for (const auto& [link, expected] : cases) EXPECT_EQ(describe_url(link), expected) << link;
  EXPECT_EQ(describe_url("https://" + std::string(64, 'a') + "/?x"), std::string(64, 'a'));
  EXPECT_EQ(describe_url("https://" + std::string(65, 'a') + "/?x"), "link");
}

}  // namespace
}  // namespace orvale::ingest
