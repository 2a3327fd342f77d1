/*
 * Decides what a WhatsApp message text stands for. interpret_chat_text first tries the markers of
 * the export form: dash exports mark files with a trailing suffix or a whole omitted-media line,
 * while bracketed exports use an attached tag, fixed omitted lines, or a leading left-to-right
 * mark on notices. It then checks the deleted-message notices, and anything left is text. Attached
 * file names are classified as image, voice or other attachment.
 */
#include "orvale-ingest/sources/whatsapp/chat_markers.hpp"

#include <array>
#include <utility>

#include "orvale-ingest/text/file_kind.hpp"
#include "orvale-ingest/text/invisible_chars.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

using What = ChatTextMeaning::What;

// The leading space belongs to the marker.
constexpr std::string_view kFileAttached = " (file attached)";
constexpr std::string_view kAttachedOpen = "<attached: ";

// What the bracketed form writes in place of a medium it left out of the export.
constexpr std::array<std::pair<std::string_view, MessageKind>, 6> kOmitted{{
    {"GIF omitted", MessageKind::image},
    {"image omitted", MessageKind::image},
    {"video omitted", MessageKind::attachment},
    {"audio omitted", MessageKind::voice},
    {"sticker omitted", MessageKind::image},
    {"document omitted", MessageKind::attachment},
}};

ChatTextMeaning media(MessageKind kind) { return {What::media, kind, std::nullopt}; }

// The image test wins over the audio test. A blank name still means media, but with no attachment
// name.
ChatTextMeaning named_media(std::string_view name) {
  const MessageKind kind = is_image_file_name(name)   ? MessageKind::image
                           : is_audio_file_name(name) ? MessageKind::voice
                                                      : MessageKind::attachment;
  const std::string_view trimmed = unicode::trim(name);
  return {What::media, kind, trimmed.empty() ? std::nullopt : std::optional(trimmed)};
}

std::optional<ChatTextMeaning> dash_marker(std::string_view plain) {
  // A text that is exactly the 16-byte suffix also counts, giving media without a name.
  if (plain.size() >= 16 && plain.ends_with(kFileAttached)) {
    return named_media(plain.substr(0, plain.size() - kFileAttached.size()));
  }
  // The dash form gives no kind for omitted media, so it becomes a generic attachment.
  if (plain == "<Media omitted>") return media(MessageKind::attachment);
  return std::nullopt;
}

std::optional<ChatTextMeaning> bracketed_marker(std::string_view text, std::string_view plain) {
  // "<attached: >" passes this test and gives media without a name.
  if (plain.starts_with(kAttachedOpen) && plain.size() > kAttachedOpen.size() && plain.ends_with('>')) {
    return named_media(plain.substr(kAttachedOpen.size(), plain.size() - kAttachedOpen.size() - 1));
  }
  // Matches the whole text only, so any extra words leave it as text.
  for (const auto& [marker, kind] : kOmitted) {
    if (plain == marker) return media(kind);
  }
  // iOS puts a left-to-right mark before the notices it writes itself (security codes, calls,
  // "Messages and calls are end-to-end encrypted"); people's texts do not start with one.
  if (text.starts_with(kLeftToRightMark)) return ChatTextMeaning{What::dropped, MessageKind::text, std::nullopt};
  return std::nullopt;
}

}  // namespace

// Compares the whole text exactly, so trailing words leave a message kept.
bool is_deleted_notice(std::string_view plain) {
  return plain == "This message was deleted." || plain == "This message was deleted" ||
         plain == "You deleted this message";
}

ChatTextMeaning interpret_chat_text(std::string_view text, std::string_view plain, bool dash_form) {
  // Form markers come first, so a media marker never counts as a deleted notice.
  if (auto marker = dash_form ? dash_marker(plain) : bracketed_marker(text, plain)) return *marker;
  if (is_deleted_notice(plain)) return {What::dropped, MessageKind::text, std::nullopt};
  return {What::text, MessageKind::text, std::nullopt};
}

}  // namespace orvale::ingest
