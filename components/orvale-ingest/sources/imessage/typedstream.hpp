#pragma once
// The two texts that Messages keeps in the typedstream `attributedBody` of a message: the visible
// text and a voice message's transcript. The archive is not parsed as a whole: fixed class names
// and byte patterns are found and one length-prefixed string behind them is read.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// The message text behind the first "NSMutableString" or "NSString" that has one, untrimmed.
std::optional<std::string> attributed_body_text(std::string_view blob);

// The transcript behind the first "IMAudioTranscription", trimmed; nothing when it is empty.
std::optional<std::string> typedstream_audio_transcription(std::string_view blob);

// For each pattern that occurs in `blob`, in pattern order, the offset just behind its first
// occurrence. Patterns must not be empty.
std::vector<std::size_t> first_match_ends(std::string_view blob, std::initializer_list<std::string_view> patterns);

}  // namespace orvale::ingest
