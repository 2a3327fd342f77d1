#pragma once
// One picture or video attachment of a Messages conversation, and how a video is told from a still.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/message.hpp"

namespace orvale::ingest {

struct MediaAttachment {
  std::optional<std::int64_t> sender;  // the handle row id; absent for the user's own messages
  std::string source_id;               // "imessage:" and the message's guid
  std::string mime;                    // lower-cased; empty when the database has none
  std::string uti;                     // lower-cased uniform type identifier; may be empty
  std::string name;                    // the transfer name, else the file name's last component
  std::optional<std::filesystem::path> path;
  UtcSecond sent_at = 0;
  std::optional<std::uint64_t> size;
  bool is_sticker = false;
  bool from_gif_app = false;
  bool operator==(const MediaAttachment&) const = default;
};

// The type identifiers of video, as the statements list them and as a quoted identifier is looked
// up in code.
inline constexpr std::string_view kVideoTypeList =
    "'public.movie','public.mpeg-4','com.apple.quicktime-movie','public.avi'";

// Whether the attachment is a video: never a sticker or a GIF app's file (GIF apps deliver MP4s);
// otherwise by a "video/" mime type, a video type identifier, or, only when the mime type is empty,
// a video file name.
bool attachment_is_video(const MediaAttachment& attachment);

// Drops the video half of every live photo: a video whose message also holds a still of the same
// name stem. The rest keep their order.
void drop_live_photo_videos(std::vector<MediaAttachment>& attachments);

}  // namespace orvale::ingest
