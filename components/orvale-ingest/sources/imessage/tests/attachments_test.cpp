/*
 * Tests reading and counting the picture and video attachments of one conversation from a chat
 * database built by the fixture. It covers which rows count as media, the fields of each
 * MediaAttachment, how the date window clips them, how stored names resolve on a Mac home folder
 * or inside a phone backup, and how counts split by file availability. Each test writes its rows
 * first and opens the source after them. Errors from the conversation lookup and from the database
 * are expected back with their own kind and text.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/imessage/attachments.hpp"
#include "orvale-ingest/sources/imessage/backup.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/tests/chat_db_fixture.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;
using testing::AttachmentRow;
using testing::ChatDb;
using testing::MessageRow;
using test::TempFolder;

// Seconds from the Unix epoch to the Apple reference moment that Messages dates count from; at()
// subtracts it, so a Unix time becomes a stored date in seconds.
constexpr std::int64_t kAppleEpoch = 978'307'200;
constexpr std::int64_t kT = 1'700'000'000;
std::int64_t at(std::int64_t t) { return t - kAppleEpoch; }
// The nanosecond form of a stored date, with 999,999,999 added so the value sits just under the
// next second. The tests expect it to read back as the whole second: nanos_at(kT + 5) gives kT +
// 5.
std::int64_t nanos_at(std::int64_t t) { return (t - kAppleEpoch) * 1'000'000'000 + 999'999'999; }

// The stored file name starts with ~/Library/Messages/Attachments, so on a Mac-style source it
// resolves into home().
AttachmentRow media(std::optional<std::string> mime, std::string name, std::optional<std::string> uti = std::nullopt) {
  AttachmentRow a{std::move(mime), name, "~/Library/Messages/Attachments/" + name};
  a.uti = std::move(uti);
  return a;
}

// Ann (handle 1) in one-to-one chat 1; a home folder holding some of the attachment files.
class Attachments : public ::testing::Test {
 protected:
  // The schema parameter lets a derived fixture build an older table layout. Chat 1 has the single
  // member handle 1.
  explicit Attachments(testing::MessagesSchema schema = {}) : db_(dir_ / "chat.db", schema) {
    db_.handle(1, "+15550001111").chat(1, 45, {1});
  }
  MessagesSource open() {
    auto source = load_messages_index(db_.path(), {}, "US");
    EXPECT_TRUE(source) << display_error_text(source.error());
    return std::move(*source);
  }
  // Flattens each attachment to source_id/name so expected lists show both the message and the
  // file. A failed read records a test failure and returns an empty list.
  std::vector<std::string> names(const DateRange& window = {}) {
    auto source = open();
    auto read = read_media_attachments(source, ConversationRef::of_chat(1), window, home());
    EXPECT_TRUE(read) << display_error_text(read.error());
    std::vector<std::string> out;
    if (read) {
      for (const auto& a : *read) out.push_back(a.source_id + "/" + a.name);
    }
    return out;
  }
  fs::path home() const { return dir_ / "home"; }

  TempFolder dir_;
  ChatDb db_;
};

// The still and the video of one message share the base name IMG_0001, and only the still comes
// back. The same names split across two messages both stay, as does a video known only by its UTI.
TEST_F(Attachments, LivePhotosKeepTheirStillAndVideosAloneStay) {
  db_.message(1, {.guid = "one", .handle_id = 1, .date = at(kT),
                  .attachments = {media("image/heic", "IMG_0001.HEIC"), media("video/quicktime", "IMG_0001.MOV")}});
  db_.message(1, {.guid = "two-a", .handle_id = 1, .date = at(kT + 1), .attachments = {media("image/heic", "IMG_0002.HEIC")}});
  db_.message(1, {.guid = "two-b", .handle_id = 1, .date = at(kT + 2), .attachments = {media("video/quicktime", "IMG_0002.MOV")}});
  db_.message(1, {.guid = "alone", .handle_id = 1, .date = at(kT + 3),
                  .attachments = {media(std::nullopt, "clip.mov", "com.apple.quicktime-movie")}});
  EXPECT_EQ(names(), (std::vector<std::string>{"imessage:one/IMG_0001.HEIC", "imessage:two-a/IMG_0002.HEIC",
                                               "imessage:two-b/IMG_0002.MOV", "imessage:alone/clip.mov"}));
}

// Of eight messages, four rows count: a sticker (even an MP4 one), a payload sent through a GIF
// app balloon, an image known only by UTI, and a UTI sticker whose UTI comes back lowercased. The
// URL balloon payload, the PDF, the hidden image and the row with associated_type 2000 are left
// out.
TEST_F(Attachments, WhichRowsArePicturesOrVideos) {
  auto sticker = media("video/mp4", "sticker.mp4");
  sticker.is_sticker = 1;
  auto payload = media(std::nullopt, "Foo.PluginPayloadAttachment");
  auto hidden = media("image/png", "hidden.png");
  hidden.hide = 1;
  db_.message(1, {.guid = "sticker", .handle_id = 1, .date = at(kT), .attachments = {sticker}});
  db_.message(1, {.guid = "app", .handle_id = 1, .date = at(kT + 1), .attachments = {payload},
                  .balloon = "com.apple.messages.URLBalloonProvider"});
  db_.message(1, {.guid = "gif", .handle_id = 1, .date = at(kT + 2), .attachments = {payload},
                  .balloon = "com.apple.messages.MSMessageExtensionBalloonPlugin:X:com.Giphy.ios"});
  db_.message(1, {.guid = "pdf", .handle_id = 1, .date = at(kT + 3), .attachments = {media("application/pdf", "plan.pdf")}});
  db_.message(1, {.guid = "hidden", .handle_id = 1, .date = at(kT + 4), .attachments = {hidden}});
  db_.message(1, {.guid = "by-uti", .handle_id = 1, .date = at(kT + 5),
                  .attachments = {media(std::nullopt, "noext", "public.jpeg")}});
  db_.message(1, {.guid = "uti-sticker", .handle_id = 1, .date = at(kT + 6),
                  .attachments = {media("application/octet-stream", "s", "com.apple.Sticker")}});
  db_.message(1, {.guid = "tapback", .handle_id = 1, .date = at(kT + 7), .attachments = {media("image/png", "t.png")},
                  .associated_type = 2000});

  auto source = open();
  const auto read = read_media_attachments(source, ConversationRef::of_chat(1), {}, home());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 4u);
  EXPECT_EQ((*read)[0].source_id, "imessage:sticker");
  EXPECT_TRUE((*read)[0].is_sticker);
  EXPECT_FALSE(attachment_is_video((*read)[0])) << "a sticker is never a video";
  EXPECT_EQ((*read)[1].source_id, "imessage:gif");
  EXPECT_TRUE((*read)[1].from_gif_app);
  EXPECT_EQ((*read)[2].source_id, "imessage:by-uti");
  EXPECT_EQ((*read)[2].uti, "public.jpeg");
  EXPECT_EQ((*read)[3].source_id, "imessage:uti-sticker");
  EXPECT_TRUE((*read)[3].is_sticker);
  EXPECT_EQ((*read)[3].uti, "com.apple.sticker");
}

// The MIME type comes back lowercased. A file present under home() gets its full path, while a
// missing one gets nullopt. A null transfer name falls back to the last component of the file
// name, a null size stays nullopt, and the first field is nullopt for the user's own message but 1
// for Ann's.
TEST_F(Attachments, FieldsOfOneAttachment) {
  testing::write_file(home() / "Library/Messages/Attachments/here.jpg", "jpg");
  auto here = media("IMAGE/JPEG", "here.jpg");
  here.total_bytes = 1234;
  AttachmentRow unnamed{"image/png", std::nullopt, "/var/folders/x/Pasted.png"};
  db_.message(1, {.guid = "mine", .handle_id = 1, .from_me = true, .date = at(kT), .attachments = {here}});
  db_.message(1, {.guid = "theirs", .handle_id = 1, .date = nanos_at(kT + 5), .attachments = {unnamed}});
  auto source = open();
  const auto read = read_media_attachments(source, ConversationRef::of_chat(1), {}, home());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  const MediaAttachment mine{std::nullopt, "imessage:mine", "image/jpeg", "", "here.jpg",
                             home() / "Library/Messages/Attachments/here.jpg", kT, 1234, false, false};
  const MediaAttachment theirs{1, "imessage:theirs", "image/png", "", "Pasted.png", std::nullopt, kT + 5,
                               std::nullopt, false, false};
  EXPECT_EQ((*read)[0], mine);
  EXPECT_EQ((*read)[1], theirs);
}

// The window is half-open. A date one second before the start is dropped, a date inside the start
// second (nanosecond form) is kept, and a date exactly at the end is dropped.
TEST_F(Attachments, TheWindowTakesItsStartAndNotItsEnd) {
  db_.message(1, {.guid = "before", .handle_id = 1, .date = at(kT - 1), .attachments = {media("image/png", "a.png")}});
  db_.message(1, {.guid = "start", .handle_id = 1, .date = nanos_at(kT), .attachments = {media("image/png", "b.png")}});
  db_.message(1, {.guid = "end", .handle_id = 1, .date = at(kT + 10), .attachments = {media("image/png", "c.png")}});
  EXPECT_EQ(names({kT, kT + 10}), std::vector<std::string>{"imessage:start/b.png"});
}

// A Mac source expands only a leading ~ that stands alone or is followed by a slash, so ~other
// stays as it is. A backup source maps names under Library/SMS, whether they start with ~ or
// /var/mobile, to the hashed MediaDomain file. Other names, and Library/SMS with nothing after it,
// stay unchanged.
TEST(ResolveAttachmentPath, HomeAndBackupNames) {
  const fs::path home = "/home/ann";
  MessagesSource mac{};
  MessagesSource phone{};
  phone.backup = PhoneBackup{std::nullopt, "/backups/F", std::nullopt, false};
  const auto hashed = backup_file_path(*phone.backup, "MediaDomain", "Library/SMS/Attachments/ab/01/IMG_0001.HEIC");
  const struct {
    const MessagesSource* source;
    std::string name;
    fs::path path;
  } cases[] = {
      {&mac, "~/Library/Messages/Attachments/a.jpg", "/home/ann/Library/Messages/Attachments/a.jpg"},
      {&mac, "~", "/home/ann"},
      {&mac, "~other/a.jpg", "~other/a.jpg"},
      {&mac, "/abs/a.jpg", "/abs/a.jpg"},
      {&phone, "~/Library/SMS/Attachments/ab/01/IMG_0001.HEIC", hashed},
      {&phone, "/var/mobile/Library/SMS/Attachments/ab/01/IMG_0001.HEIC", hashed},
      {&phone, "~/Library/Other/a.jpg", "~/Library/Other/a.jpg"},
      {&phone, "~/Library/SMS", "~/Library/SMS"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_attachment_path(*c.source, c.name, home), c.path) << c.name;
  // With a trailing slash the name still maps, to the hashed path of the folder itself.
  EXPECT_EQ(backup_attachment_path(*phone.backup, "~/Library/SMS/"), backup_file_path(*phone.backup, "MediaDomain", "Library/SMS/"));
}

// A plugin payload name matches case-insensitively on the whole extension only, not when it
// appears mid-name. A GIF app bundle matches by a case-insensitive substring such as giphy, tenor,
// gif or jellyfish, and the empty bundle matches nothing.
TEST(AttachmentNames, PluginPayloadsAndGifApps) {
  EXPECT_TRUE(is_plugin_payload_name("x/Y.PLUGINPAYLOADATTACHMENT"));
  EXPECT_FALSE(is_plugin_payload_name("a.pluginpayloadattachment.png"));
  for (const char* bundle : {"com.giphy.x", "TENOR", "x.GIF.y", "JellyFish"}) EXPECT_TRUE(is_gif_app_bundle(bundle)) << bundle;
  for (const char* bundle : {"", "com.apple.messages.URLBalloonProvider", "gi f"}) EXPECT_FALSE(is_gif_app_bundle(bundle)) << bundle;
}

// Counts the eight media rows of message a (the PDF is not media). They give 7 images and 1 video,
// and the GIF is counted both as an image and as a gif. The four availability buckets add up to
// those 8: only on-disk.png has its file, and gone.png shares its transfer state 5 but has no
// file. Message b adds nothing, and message c lies outside the window.
TEST_F(Attachments, CountsByAvailability) {
  testing::write_file(home() / "Library/Messages/Attachments/on-disk.png", "png");
  auto state = [](std::string name, std::optional<std::int64_t> transfer, std::string mime = "image/png") {
    auto a = media(mime, std::move(name));
    a.transfer_state = transfer;
    return a;
  };
  AttachmentRow no_file{"image/png", "x.png", std::nullopt};
  auto gif = media(std::nullopt, "g.gif", "com.compuserve.gif");
  db_.message(1, {.guid = "a", .handle_id = 1, .date = at(kT),
                  .attachments = {state("on-disk.png", 5), state("later.png", 0), state("gone.png", 5),
                                  state("null.png", std::nullopt), state("other.png", 3), no_file, gif,
                                  state("v.mov", 0, "video/quicktime"), state("doc.pdf", 0, "application/pdf")}});
  // The same picture again in a later message, and one outside the window: each counted once, at its
  // earliest message.
  const AttachmentRow again{.mime_type = {}, .transfer_name = {}, .filename = {}, .rowid = 2};
  db_.message(1, {.guid = "b", .handle_id = 1, .date = at(kT + 100), .attachments = {again}});
  db_.message(1, {.guid = "c", .handle_id = 1, .date = at(kT + 200), .attachments = {state("late.png", 0)}});
  auto source = open();
  const auto counts = messages_media_counts(source, ConversationRef::of_chat(1), {kT, kT + 150}, home());
  ASSERT_TRUE(counts) << display_error_text(counts.error());
  EXPECT_EQ(*counts, (MediaCounts{.images = 7, .videos = 1, .gifs = 1, .on_disk = 1, .downloadable = 3, .removed = 1,
                                  .unavailable = 3}));
}

// Builds the tables without the balloon, UTI, flag, size and transfer-state columns.
class OldAttachmentTable : public Attachments {
 protected:
  OldAttachmentTable()
      : Attachments({.balloon_column = false, .attachment_uti = false, .attachment_flags = false,
                     .attachment_size = false, .transfer_state = false}) {}
};

// Reading media still works on this layout, but counting does not: it fails with a Database error.
TEST_F(OldAttachmentTable, ReadingFallsBackAndCountingFails) {
  db_.message(1, {.guid = "a", .handle_id = 1, .date = at(kT), .attachments = {media("image/png", "a.png")}});
  EXPECT_EQ(names(), std::vector<std::string>{"imessage:a/a.png"});
  auto source = open();
  const auto counts = messages_media_counts(source, ConversationRef::of_chat(1), {}, home());
  ASSERT_FALSE(counts);
  EXPECT_EQ(counts.error().kind(), IngestError::Kind::Database);
}

// An unknown chat id or contact key fails both the read and the count with the lookup's own error.
// The error text names the chat, and an unknown contact keeps the UnknownContact kind.
TEST_F(Attachments, ConversationErrorsPassUnchanged) {
  auto source = open();
  const auto unknown = read_media_attachments(source, ConversationRef::of_chat(99), {}, home());
  ASSERT_FALSE(unknown);
  EXPECT_EQ(display_error_text(unknown.error()), "unknown chat 99");
  const auto contact = messages_media_counts(source, ConversationRef::of_contact("nobody"), {}, home());
  ASSERT_FALSE(contact);
  EXPECT_EQ(contact.error().kind(), IngestError::Kind::UnknownContact);
}

// Text stored in total_bytes fails the whole read as a Database error, rather than skipping the
// row or reading it as zero.
TEST_F(Attachments, AColumnOfTheWrongTypeFailsTheRead) {
  db_.message(1, {.guid = "a", .handle_id = 1, .date = at(kT), .attachments = {media("image/png", "a.png")}});
  db_.sql().exec("UPDATE attachment SET total_bytes = 'many'");
  auto source = open();
  const auto read = read_media_attachments(source, ConversationRef::of_chat(1), {}, home());
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind(), IngestError::Kind::Database);
}

}  // namespace
}  // namespace orvale::ingest
