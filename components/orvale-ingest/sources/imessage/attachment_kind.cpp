#include "orvale-ingest/sources/imessage/attachment_kind.hpp"

#include <algorithm>

#include "orvale-ingest/text/file_kind.hpp"

namespace orvale::ingest {
namespace {

bool media_type_is(std::string_view mime, std::string_view family) {
  if (mime.size() < family.size()) return false;
  for (std::size_t i = 0; i < family.size(); ++i) {
    char c = mime[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != family[i]) return false;
  }
  return true;
}

std::string_view name_of(const AttachmentSummary& a) { return a.display_name ? std::string_view(*a.display_name) : std::string_view(); }

}  // namespace

bool has_image_attachment(const std::vector<AttachmentSummary>& attachments) {
  return std::any_of(attachments.begin(), attachments.end(), [](const AttachmentSummary& a) {
    return media_type_is(a.mime, "image/") || is_image_file_name(name_of(a));
  });
}

const AttachmentSummary* find_audio_attachment(const std::vector<AttachmentSummary>& attachments) {
  for (const auto& a : attachments) {
    if (media_type_is(a.mime, "audio/") || is_audio_file_name(name_of(a))) return &a;
  }
  return nullptr;
}

bool is_voice_attachment(const std::vector<AttachmentSummary>& attachments, bool audio_flag) {
  return audio_flag || attachments.size() == 1;
}

MessageKind attachment_message_kind(const std::vector<AttachmentSummary>& attachments, bool audio_flag,
                                    const AttachmentSummary** audio) {
  *audio = nullptr;
  if (has_image_attachment(attachments)) return MessageKind::image;
  if (const auto* found = find_audio_attachment(attachments); found && is_voice_attachment(attachments, audio_flag)) {
    *audio = found;
    return MessageKind::voice;
  }
  return MessageKind::attachment;
}

}  // namespace orvale::ingest
