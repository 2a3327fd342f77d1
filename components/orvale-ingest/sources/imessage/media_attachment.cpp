/*
 * Classifies Messages attachments as video or still and passes that to the generic live-photo
 * filter, which needs only each attachment's source id, name and video flag.
 */
#include "orvale-ingest/sources/imessage/media_attachment.hpp"

#include "orvale-ingest/sources/imessage/live_photos.hpp"
#include "orvale-ingest/text/file_kind.hpp"

namespace orvale::ingest {

bool attachment_is_video(const MediaAttachment& a) {
  if (a.from_gif_app || a.is_sticker) return false;
  if (a.mime.starts_with("video/")) return true;
  // Quoting the identifier keeps a shorter identifier from matching inside a longer one, since the
  // list holds each identifier between quotes.
  if (!a.uti.empty() && kVideoTypeList.find("'" + a.uti + "'") != std::string_view::npos) return true;
  if (!a.mime.empty()) return false;
  return is_video_file_name(a.name);
}

void drop_live_photo_videos(std::vector<MediaAttachment>& attachments) {
  drop_live_photo_videos(attachments, [](const MediaAttachment& a) {
    return LivePhotoPart{a.source_id, a.name, attachment_is_video(a)};
  });
}

}  // namespace orvale::ingest
