/*
 * Decides how a message with attachments is shown. Any image makes it a photo. Otherwise the first
 * audio attachment makes it a voice message when the audio flag is set or the message has exactly
 * one attachment. Anything else is a plain attachment. attachment_message_kind calls the other
 * three in that order and hands back the audio record through its out-parameter.
 */
#include "orvale-ingest/sources/imessage/attachment_kind.hpp"

#include <algorithm>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/file_kind.hpp"

namespace orvale::ingest {
namespace {

// An absent display name becomes an empty view, so the name tests take a plain string instead of
// an optional.
std::string_view name_of(const AttachmentSummary& a) { return a.display_name ? std::string_view(*a.display_name) : std::string_view(); }

}  // namespace

bool has_image_attachment(const std::vector<AttachmentSummary>& attachments) {
  return std::any_of(attachments.begin(), attachments.end(), [](const AttachmentSummary& a) {
    return starts_with_ascii_lower(a.mime, "image/") || is_image_file_name(name_of(a));
  });
}

const AttachmentSummary* find_audio_attachment(const std::vector<AttachmentSummary>& attachments) {
  for (const auto& a : attachments) {
    if (starts_with_ascii_lower(a.mime, "audio/") || is_audio_file_name(name_of(a))) return &a;
  }
  return nullptr;
}

bool is_voice_attachment(const std::vector<AttachmentSummary>& attachments, bool audio_flag) {
  // Only the flag and the count matter, not which attachment is audio: with a single attachment,
  // it must be the audio one that was found.
  return audio_flag || attachments.size() == 1;
}

MessageKind attachment_message_kind(const std::vector<AttachmentSummary>& attachments, bool audio_flag,
                                    const AttachmentSummary** audio) {
  *audio = nullptr;
  // Images are tested first, so a message holding both a picture and a sound file is an image.
  if (has_image_attachment(attachments)) return MessageKind::image;
  if (const auto* found = find_audio_attachment(attachments); found && is_voice_attachment(attachments, audio_flag)) {
    *audio = found;
    return MessageKind::voice;
  }
  return MessageKind::attachment;
}

}  // namespace orvale::ingest
