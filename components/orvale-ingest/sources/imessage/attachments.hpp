#pragma once
// The picture and video attachments of one Messages conversation, and their counts for photo
// tagging. Both read one statement over all the conversation's chats and step its rows.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "orvale-ingest/error/ingest_result.hpp"
#include "orvale-ingest/model/conversation_ref.hpp"
#include "orvale-ingest/sources/imessage/conversation.hpp"
#include "orvale-ingest/sources/imessage/media_attachment.hpp"
#include "orvale-ingest/sources/imessage/messages_source.hpp"

namespace orvale::ingest {

// The type identifiers of still images, as the statements list them and as a quoted identifier is
// looked up in code.
inline constexpr std::string_view kImageTypeList =
    "'public.jpeg','public.png','public.heic','public.heif','com.compuserve.gif','org.webmproject.webp','public.tiff'";

// How many pictures and videos a conversation holds, and where they are. `gifs` is part of `images`;
// the last four divide `images` + `videos` between them.
struct MediaCounts {
  std::uint64_t images = 0;
  std::uint64_t videos = 0;
  std::uint64_t gifs = 0;
  std::uint64_t on_disk = 0;
  std::uint64_t downloadable = 0;
  std::uint64_t removed = 0;
  std::uint64_t unavailable = 0;
  bool operator==(const MediaCounts&) const = default;
};

// The photos, stickers, GIFs and videos of the conversation inside `window`, in message order and
// within a message in attachment order, the video half of each live photo left out. `home` stands
// for "~" in the stored file names. Columns an older database lacks are read as their defaults.
IngestResult<std::vector<MediaAttachment>> read_media_attachments(const MessagesSource& source,
                                                                  const ConversationRef& conversation,
                                                                  const DateRange& window,
                                                                  const std::filesystem::path& home);

// The counts of the conversation's images and videos inside `window`, each attachment once, at the
// time of its earliest message. Needs the `uti` and `transfer_state` columns.
IngestResult<MediaCounts> messages_media_counts(const MessagesSource& source, const ConversationRef& conversation,
                                                const DateRange& window, const std::filesystem::path& home);

// The file of a stored attachment name: inside the iPhone backup the source was read from, else with
// "~" standing for `home`; otherwise the name as it stands.
std::filesystem::path resolve_attachment_path(const MessagesSource& source, std::string_view filename,
                                              const std::filesystem::path& home);

// The backup's file of a name under the phone's SMS folder ("~/Library/SMS/…" or
// "/var/mobile/Library/SMS/…"); nothing for any other name.
std::optional<std::filesystem::path> backup_attachment_path(const PhoneBackup& backup, std::string_view filename);

// A message app's payload file: the name ends with ".pluginpayloadattachment", in any case.
bool is_plugin_payload_name(std::string_view name);
// A GIF keyboard's bundle: its id holds "jellyfish", "giphy", "tenor" or "gif", in any case.
bool is_gif_app_bundle(std::string_view bundle_id);

}  // namespace orvale::ingest
