/*
 * Tests how attachment_is_video decides among the MIME type, the type identifier and the file
 * name, with the sticker and GIF-app flags forcing false. It also tests how drop_live_photo_videos
 * removes the video half of a live photo. The attachment helper builds records whose source_id
 * carries an "imessage:" prefix, and names strips that prefix so a list can be compared as
 * "message:name" strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/sources/imessage/media_attachment.hpp"

namespace orvale::ingest {
namespace {

// The uti defaults to empty, so most cases give only a MIME type and a name.
MediaAttachment attachment(std::string message, std::string name, std::string mime, std::string uti = "") {
  MediaAttachment a;
  a.source_id = "imessage:" + message;
  a.name = std::move(name);
  a.mime = std::move(mime);
  a.uti = std::move(uti);
  return a;
}

TEST(AttachmentIsVideo, FollowsMimeTypeIdentifierThenName) {
  struct Case { const char* name; MediaAttachment a; bool video; };
  MediaAttachment sticker = attachment("m", "s.mp4", "video/mp4");
  sticker.is_sticker = true;
  MediaAttachment gif_app = attachment("m", "g.mp4", "video/mp4");
  gif_app.from_gif_app = true;
  // The cases show the rules. A video MIME type, even a bare "video/", or a whole known identifier
  // gives true. A known identifier wins over a non-video MIME type. A non-video MIME type is not
  // overridden by a video-looking name. Only without a MIME type does the extension decide,
  // ignoring case and trailing spaces.
  const Case cases[] = {
      {"video mime", attachment("m", "a.bin", "video/quicktime"), true},
      {"bare video/ prefix", attachment("m", "a", "video/"), true},
      {"movie identifier", attachment("m", "a.bin", "", "com.apple.quicktime-movie"), true},
      {"identifier beats another mime", attachment("m", "a.bin", "application/octet-stream", "public.mpeg-4"), true},
      {"partial identifier is no match", attachment("m", "a.bin", "", "public.mpeg"), false},
      {"image mime with a video name", attachment("m", "a.mov", "image/jpeg"), false},
      {"name only without mime", attachment("m", "IMG_1.MOV", ""), true},
      {"name with spaces after the extension", attachment("m", "clip.mp4 ", ""), true},
      {"a still by name", attachment("m", "IMG_1.HEIC", ""), false},
      {"mkv is not in the list", attachment("m", "a.mkv", ""), false},
      {"a sticker with a video mime", sticker, false},
      {"a GIF app's MP4", gif_app, false},
  };
  for (const auto& c : cases) EXPECT_EQ(attachment_is_video(c.a), c.video) << c.name;
}

std::vector<std::string> names(const std::vector<MediaAttachment>& list) {
  std::vector<std::string> out;
  // substr(9) drops the nine characters of "imessage:". For example, "imessage:1" with
  // "IMG_0001.HEIC" becomes "1:IMG_0001.HEIC".
  for (const auto& a : list) out.push_back(a.source_id.substr(9) + ":" + a.name);
  return out;
}

TEST(DropLivePhotoVideos, MediaAttachments) {
  std::vector<MediaAttachment> list{attachment("1", "IMG_0001.HEIC", "image/heic"), attachment("1", "IMG_0001.MOV", "video/quicktime"),
                                    attachment("2", "IMG_0001.MOV", "video/quicktime"), attachment("3", "IMG_0002.MOV", "video/quicktime"),
                                    attachment("4", "IMG_5.MOV", "", "public.movie"), attachment("4", "img_5.jpg", "")};
  drop_live_photo_videos(list);
  // Message 1's MOV goes because the same message holds a HEIC with the same stem. Message 2's MOV
  // stays because its still is in another message. Message 4's MOV goes, matched by identifier
  // alone and to "img_5.jpg" despite the different case.
  EXPECT_EQ(names(list), (std::vector<std::string>{"1:IMG_0001.HEIC", "2:IMG_0001.MOV", "3:IMG_0002.MOV", "4:img_5.jpg"}));
}

}  // namespace
}  // namespace orvale::ingest
