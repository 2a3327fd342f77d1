#pragma once
// What a message's attachments make of it: a photo, a voice message or another attachment.
#include <optional>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/vocab.hpp"
#include "orvale-ingest/sources/imessage/attachment_summary.hpp"

namespace orvale::ingest {

// Some attachment is an image by its media type or its name.
bool has_image_attachment(const std::vector<AttachmentSummary>& attachments);

// The first attachment that is audio by its media type or its name.
const AttachmentSummary* find_audio_attachment(const std::vector<AttachmentSummary>& attachments);

// An audio attachment makes a voice message when Messages flags it so, or when it stands alone.
bool is_voice_attachment(const std::vector<AttachmentSummary>& attachments, bool audio_flag);

// The kind of a message with attachments; `audio` receives the voice message's audio record.
MessageKind attachment_message_kind(const std::vector<AttachmentSummary>& attachments, bool audio_flag,
                                    const AttachmentSummary** audio);

}  // namespace orvale::ingest
