#pragma once
// The hosts that link previews treat apart: one file-sharing host whose audio and video files are
// named, hosts whose links are never previewed, and the services that answer oEmbed requests.
#include <array>
#include <string_view>

namespace orvale::ingest::links {

// Audio and video file links of this host are previewed by their file name; it leads the skip
// list so that none of its other links is ever fetched.
inline constexpr std::string_view kFileSharingHost = "dropbox.com";

// Private documents, payments, invitations, bookings and sign-in walls: a fetched page would say
// nothing about what was shared, or would tell the host that someone looked.
inline constexpr std::array<std::string_view, 39> kSkippedHosts{
    // file sharing, photos and cloud documents
    kFileSharingHost, "drive.google.com", "docs.google.com", "photos.google.com", "onedrive.live.com", "1drv.ms",
    "icloud.com", "wetransfer.com", "box.com", "imgur.com", "flickr.com",
    // maps and short links
    "maps.google.com", "goo.gl",
    // video meetings and scheduling
    "zoom.us", "meet.google.com", "teams.microsoft.com", "calendly.com",
    // referral offers
    "join.robinhood.com",
    // payments
    "paypal.com", "paypal.me", "venmo.com", "cash.app",
    // messaging invitations
    "chat.whatsapp.com", "wa.me", "t.me",
    // rides, shopping and travel
    "uber.com", "lyft.com", "amazon.com", "ebay.com", "etsy.com", "booking.com", "airbnb.com", "expedia.com",
    // social networks
    "facebook.com", "instagram.com", "linkedin.com", "twitter.com", "x.com", "snapchat.com"};

// One oEmbed service: the domain that identifies it, an optional short-link host (matched exactly),
// and its endpoint prefix (HTTPS origin, path and query up to the encoded address).
struct OEmbedService {
  std::string_view domain;
  std::string_view short_link_host;  // empty when the service has none
  std::string_view endpoint;
};

// In the order they are tried: the main video service, music streaming, the second video service,
// audio sharing, short videos, the discussion forum.
inline constexpr std::array<OEmbedService, 6> kOEmbedServices{{
    {"youtube.com", "youtu.be", "https://www.youtube.com/oembed?format=json&url="},
    {"spotify.com", "spotify.link", "https://open.spotify.com/oembed?url="},
    {"vimeo.com", "", "https://vimeo.com/api/oembed.json?url="},
    {"soundcloud.com", "", "https://soundcloud.com/oembed?format=json&url="},
    {"tiktok.com", "", "https://www.tiktok.com/oembed?url="},
    {"reddit.com", "", "https://www.reddit.com/oembed?url="},
}};

// The main video service's watch address, before the video id.
inline constexpr std::string_view kWatchAddress = "https://www.youtube.com/watch?v=";

}  // namespace orvale::ingest::links
