/*
 * Reads a conversation's pictures and videos from the Messages database and counts them by where
 * their files are. read_media_attachments probes for optional columns, builds the media statement
 * from those fragments and binds the conversation's chat ids. It then turns each row into a
 * MediaAttachment through read_media_row. messages_media_counts runs a grouped statement with one
 * row per attachment and tallies each row through count_row. Both map stored names to files with
 * resolve_attachment_path.
 */
#include "orvale-ingest/sources/imessage/attachments.hpp"

#include <algorithm>
#include <string>

#include "orvale-ingest/sources/imessage/apple_time.hpp"
#include "orvale-ingest/sources/imessage/backup.hpp"
#include "orvale-ingest/sources/imessage/file_system.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/statements.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/file_kind.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

// The columns an older database may lack, each read as a constant then. The fragments come from this
// table only, never from the database.
struct Fragments {
  // Each default is a SQL literal that stands where the column would be, so the statement's
  // COALESCE and lower calls still work. Without a uti column the type reads lower(COALESCE(NULL,
  // '')), which is an empty string.
  const char* type = "NULL";
  const char* sticker = "0";
  const char* size = "0";
  const char* hidden = "0";
  const char* balloon = "NULL";
};

bool has(const std::vector<std::string>& columns, std::string_view name) {
  return std::find(columns.begin(), columns.end(), name) != columns.end();
}

// A failure to list either table's columns fails the probe, and with it the whole read.
IngestResult<Fragments> probe_fragments(const MessagesSource& source) {
  auto attachment = table_columns(source, "attachment");
  if (!attachment) return std::unexpected(attachment.error());
  auto message = table_columns(source, "message");
  if (!message) return std::unexpected(message.error());
  Fragments f;
  if (has(*attachment, "uti")) f.type = "a.uti";
  if (has(*attachment, "is_sticker")) f.sticker = "a.is_sticker";
  if (has(*attachment, "total_bytes")) f.size = "a.total_bytes";
  if (has(*attachment, "hide_attachment")) f.hidden = "a.hide_attachment";
  if (has(*message, "balloon_bundle_id")) f.balloon = "m.balloon_bundle_id";
  return f;
}

// The select list's order must match MediaRow's Column enum, so a column added here needs its
// place there too.
std::string media_statement(const Fragments& f, std::size_t chat_count) {
  std::string sql = "SELECT m.guid, COALESCE(m.date, 0), a.filename, lower(COALESCE(a.mime_type, '')),\n";
  sql += std::string("lower(COALESCE(") + f.type + ", '')), COALESCE(a.transfer_name, ''), COALESCE(" + f.sticker + ", 0),\n";
  sql += std::string("COALESCE(") + f.size + ", 0), COALESCE(m.is_from_me, 0), COALESCE(m.handle_id, 0),\n";
  sql += std::string("COALESCE(") + f.balloon + ", '')\n";
  sql += "FROM message m\n";
  sql += "JOIN message_attachment_join maj ON maj.message_id = m.ROWID\n";
  sql += "JOIN attachment a ON a.ROWID = maj.attachment_id\n";
  // in_chats is given only the chat count, and prepare_for_chats binds the ids later, so both must
  // be built from the same chat list.
  sql += in_chats(chat_count);
  // Hidden attachments and rows failing kPlainMessageFilter never reach read_media_row.
  sql += std::string("AND ") + kPlainMessageFilter + " AND COALESCE(" + f.hidden + ", 0) = 0\n";
  sql += "ORDER BY m.ROWID, a.ROWID";
  return sql;
}

// One row of the media statement.
class MediaRow {
 public:
  // Holds a reference to the row, so a MediaRow must not outlive the for_each_row callback that
  // builds it.
  explicit MediaRow(const sqlite::Row& row) noexcept : row_(row) {}
  sqlite::Result<std::string_view> guid() const { return row_.strict_text(kGuid); }
  sqlite::Result<std::int64_t> date() const { return row_.integer(kDate); }
  // Text columns turn NULL into an empty string. Numeric and flag columns return a Result, so a
  // bad value can fail the read.
  std::string filename() const { return row_.optional_text(kFilename).value_or(""); }
  std::string mime() const { return row_.optional_text(kMime).value_or(""); }
  std::string uti() const { return row_.optional_text(kUti).value_or(""); }
  std::string transfer_name() const { return row_.optional_text(kTransferName).value_or(""); }
  sqlite::Result<bool> sticker() const { return row_.flag(kSticker); }
  sqlite::Result<std::int64_t> total_bytes() const { return row_.integer(kTotalBytes); }
  sqlite::Result<bool> from_me() const { return row_.flag(kFromMe); }
  sqlite::Result<std::int64_t> handle_id() const { return row_.integer(kHandle); }
  std::string balloon() const { return row_.optional_text(kBalloon).value_or(""); }

 private:
  enum Column { kGuid, kDate, kFilename, kMime, kUti, kTransferName, kSticker, kTotalBytes, kFromMe, kHandle, kBalloon };
  const sqlite::Row& row_;
};

// Quotes the identifier before searching, so only whole list entries match. public.png is found in
// kImageTypeList, but public.pn is not, because 'public.pn' followed by its closing quote is no
// substring of the list. An empty identifier is never a member.
bool quoted_in(std::string_view list, std::string_view uti) {
  if (uti.empty()) return false;
  std::string quoted;
  quoted.reserve(uti.size() + 2);
  quoted += '\'';
  quoted += uti;
  quoted += '\'';
  return list.find(quoted) != std::string_view::npos;
}

// Keeps what follows the last slash, so ~/Library/SMS/Attachments/0a/IMG_1.heic gives IMG_1.heic.
// A name with no slash comes back whole.
std::string_view last_component(std::string_view name) {
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name;
}

// An empty file name gives no path without touching the file system. A path that is not a regular
// file is reported as absent too.
std::optional<fs::path> existing_file(const MessagesSource& source, std::string_view filename, const fs::path& home) {
  if (filename.empty()) return std::nullopt;
  auto path = resolve_attachment_path(source, filename, home);
  if (!regular_file_exists(path)) return std::nullopt;
  return path;
}

// The row as an attachment, or nothing when it is outside the window or neither picture nor video.
IngestResult<std::optional<MediaAttachment>> read_media_row(const MediaRow& row, const MessagesSource& source,
                                                            const DateRange& window, const fs::path& home) {
  auto date = row.date();
  if (!date) return std::unexpected(date.error());
  const UtcSecond sent_at = apple_time_to_unix(*date);
  // The window test needs only the date, so rows outside the window are dropped before any other
  // column is read.
  if (!window.contains(sent_at)) return std::nullopt;

  MediaAttachment a;
  const std::string filename = row.filename();
  a.mime = row.mime();
  a.uti = row.uti();
  const std::string transfer_name = row.transfer_name();
  auto sticker = row.sticker();
  if (!sticker) return std::unexpected(sticker.error());
  // The uti is already lower-cased by the statement, so the search for "sticker" needs no case
  // folding.
  a.is_sticker = *sticker || a.uti.find("sticker") != std::string::npos;
  a.from_gif_app = is_gif_app_bundle(row.balloon());

  // Message-app payload files are skipped unless a GIF keyboard sent them; such payloads then
  // count as images through from_gif_app.
  if ((is_plugin_payload_name(transfer_name) || is_plugin_payload_name(filename)) && !a.from_gif_app) return std::nullopt;
  // One sign is enough. A transfer name ending in .mov keeps a row whose mime and uti are both
  // empty.
  const bool image_like = a.mime.starts_with("image/") || quoted_in(kImageTypeList, a.uti) ||
                          is_image_file_name(transfer_name) || is_image_file_name(filename) || a.is_sticker ||
                          a.from_gif_app;
  const bool video_like = a.mime.starts_with("video/") || quoted_in(kVideoTypeList, a.uti) ||
                          is_video_file_name(transfer_name) || is_video_file_name(filename);
  if (!image_like && !video_like) return std::nullopt;

  // A file that is missing or cannot be resolved leaves path empty, but the attachment is still
  // kept.
  a.path = existing_file(source, filename, home);
  // These columns are read only for kept rows, so a bad value in a skipped row never fails the
  // read.
  auto guid = row.guid();
  if (!guid) return std::unexpected(guid.error());
  auto from_me = row.from_me();
  if (!from_me) return std::unexpected(from_me.error());
  auto handle = row.handle_id();
  if (!handle) return std::unexpected(handle.error());
  auto size = row.total_bytes();
  if (!size) return std::unexpected(size.error());
  a.source_id = "imessage:";
  a.source_id += *guid;
  // Only messages from others record a sender. The user's own messages leave sender unset.
  if (!*from_me) a.sender = *handle;
  a.name = transfer_name.empty() ? std::string(last_component(filename)) : transfer_name;
  a.sent_at = sent_at;
  // A zero or negative byte count, which is what the defaulted column reads as, leaves size
  // unknown.
  if (*size >= 1) a.size = static_cast<std::uint64_t>(*size);
  return a;
}

// Groups by attachment and takes MIN over its messages' dates, so an attachment shared by several
// messages is counted once, at its earliest date. The image and video tests here look only at mime
// and uti, not at file names.
std::string counts_statement(std::size_t chat_count) {
  std::string sql = "SELECT a.ROWID,\n";
  sql += "(lower(COALESCE(a.mime_type, '')) LIKE 'image/%' OR lower(COALESCE(a.uti, '')) IN (";
  sql += kImageTypeList;
  sql += ")),\n";
  sql += "a.filename,\n";
  sql += "MIN(COALESCE(m.date, 0)),\n";
  sql += "(lower(COALESCE(a.mime_type, '')) = 'image/gif' OR lower(COALESCE(a.uti, '')) = 'com.compuserve.gif'),\n";
  // A NULL state reads as -1, which count_row counts as unavailable unless the file is on disk.
  sql += "COALESCE(a.transfer_state, -1),\n";
  sql += "(lower(COALESCE(a.mime_type, '')) LIKE 'video/%' OR lower(COALESCE(a.uti, '')) IN (";
  sql += kVideoTypeList;
  sql += "))\n";
  sql += "FROM attachment a\n";
  sql += "JOIN message_attachment_join maj ON maj.attachment_id = a.ROWID\n";
  sql += "JOIN message m ON m.ROWID = maj.message_id\n";
  sql += in_chats(chat_count);
  sql += "GROUP BY a.ROWID";
  return sql;
}

// One row of the counting statement: one attachment.
class CountRow {
 public:
  explicit CountRow(const sqlite::Row& row) noexcept : row_(row) {}
  sqlite::Result<bool> is_image() const { return row_.flag(kIsImage); }
  std::string filename() const { return row_.optional_text(kFilename).value_or(""); }
  sqlite::Result<std::int64_t> earliest_date() const { return row_.integer(kEarliestDate); }
  sqlite::Result<bool> is_gif() const { return row_.flag(kIsGif); }
  sqlite::Result<std::int64_t> transfer_state() const { return row_.integer(kTransferState); }  // -1 when NULL
  sqlite::Result<bool> is_video() const { return row_.flag(kIsVideo); }

 private:
  // kRowId is unused but keeps every later position aligned with the select list.
  enum Column { kRowId, kIsImage, kFilename, kEarliestDate, kIsGif, kTransferState, kIsVideo };
  const sqlite::Row& row_;
};

IngestResult<void> count_row(const CountRow& row, const MessagesSource& source, const DateRange& window,
                             const fs::path& home, MediaCounts& counts) {
  auto date = row.earliest_date();
  if (!date) return std::unexpected(date.error());
  if (!window.contains(apple_time_to_unix(*date))) return {};
  auto image = row.is_image();
  if (!image) return std::unexpected(image.error());
  auto gif = row.is_gif();
  if (!gif) return std::unexpected(gif.error());
  auto video = row.is_video();
  if (!video) return std::unexpected(video.error());
  auto state = row.transfer_state();
  if (!state) return std::unexpected(state.error());
  const std::string filename = row.filename();

  // Image is checked before video, so a row flagged as both counts only as an image. A row that is
  // neither adds nothing.
  if (*image) {
    ++counts.images;
    if (*gif) ++counts.gifs;
  } else if (*video) {
    ++counts.videos;
  } else {
    return {};
  }
  // Each counted attachment lands in exactly one place bucket, tested in this order. A file on
  // disk wins over any state. State 5 counts as removed. Any other non-zero state, -1 included, is
  // unavailable. State 0 is downloadable with a file name and unavailable without one.
  constexpr std::int64_t kRemoved = 5;
  if (existing_file(source, filename, home)) {
    ++counts.on_disk;
  } else if (*state == kRemoved) {
    ++counts.removed;
  } else if (*state != 0) {
    ++counts.unavailable;
  } else if (!filename.empty()) {
    ++counts.downloadable;
  } else {
    ++counts.unavailable;
  }
  return {};
}

}  // namespace

// The whole name is lower-cased, so IMG.PluginPayloadAttachment matches too.
bool is_plugin_payload_name(std::string_view name) { return lower_ascii(name).ends_with(".pluginpayloadattachment"); }

bool is_gif_app_bundle(std::string_view bundle_id) {
  if (bundle_id.empty()) return false;
  // These are plain substring tests on the lower-cased id, so com.example.GIFKeyboard counts
  // because it contains gif.
  static constexpr std::string_view kWords[] = {"jellyfish", "giphy", "tenor", "gif"};
  const std::string lower = lower_ascii(bundle_id);
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

std::optional<fs::path> backup_attachment_path(const PhoneBackup& backup, std::string_view filename) {
  // The first matching prefix is replaced by Library/SMS/ inside MediaDomain. For example,
  // ~/Library/SMS/Attachments/ab/x.jpg becomes the MediaDomain file
  // Library/SMS/Attachments/ab/x.jpg.
  for (const std::string_view prefix : {std::string_view("~/Library/SMS/"), std::string_view("/var/mobile/Library/SMS/")}) {
    if (!filename.starts_with(prefix)) continue;
    std::string relative = "Library/SMS/";
    relative += filename.substr(prefix.size());
    return backup_file_path(backup, "MediaDomain", relative);
  }
  return std::nullopt;
}

fs::path resolve_attachment_path(const MessagesSource& source, std::string_view filename, const fs::path& home) {
  if (source.backup) {
    // Inside a backup, a name outside the SMS folder is used as stored, and ~ is never expanded
    // against home.
    if (auto inside = backup_attachment_path(*source.backup, filename)) return std::move(*inside);
    return fs::path(filename);
  }
  // Only ~ and ~/ are expanded. ~/Pictures/a.png becomes home/Pictures/a.png, while ~other/a.png
  // stays as it is.
  if (filename == "~") return home;
  if (filename.starts_with("~/")) return home / filename.substr(2);
  return fs::path(filename);
}

IngestResult<std::vector<MediaAttachment>> read_media_attachments(const MessagesSource& source,
                                                                  const ConversationRef& conversation,
                                                                  const DateRange& window, const fs::path& home) {
  auto chats = resolve_conversation_chats(source, conversation);
  if (!chats) return std::unexpected(chats.error());
  auto fragments = probe_fragments(source);
  if (!fragments) return std::unexpected(fragments.error());
  auto stmt = prepare_for_chats(source.connection.get(), media_statement(*fragments, chats->size()), *chats);
  if (!stmt) return std::unexpected(stmt.error());
  std::vector<MediaAttachment> attachments;
  auto read = sqlite::for_each_row(*stmt, [&](const sqlite::Row& row) -> IngestResult<void> {
    auto attachment = read_media_row(MediaRow(row), source, window, home);
    if (!attachment) return std::unexpected(attachment.error());
    // Rows that read_media_row turns down come back empty and are skipped. An error in any row
    // stops the walk and fails the call without returning a partial list.
    if (*attachment) attachments.push_back(std::move(**attachment));
    return {};
  });
  if (!read) return std::unexpected(read.error());
  // Runs once on the complete list, after the statement has finished.
  drop_live_photo_videos(attachments);
  return attachments;
}

IngestResult<MediaCounts> messages_media_counts(const MessagesSource& source, const ConversationRef& conversation,
                                                const DateRange& window, const fs::path& home) {
  auto chats = resolve_conversation_chats(source, conversation);
  if (!chats) return std::unexpected(chats.error());
  // There is no column probe here, so the statement names uti and transfer_state directly.
  auto stmt = prepare_for_chats(source.connection.get(), counts_statement(chats->size()), *chats);
  if (!stmt) return std::unexpected(stmt.error());
  MediaCounts counts;
  auto counted = sqlite::for_each_row(
      *stmt, [&](const sqlite::Row& row) { return count_row(CountRow(row), source, window, home, counts); });
  if (!counted) return std::unexpected(counted.error());
  return counts;
}

}  // namespace orvale::ingest
