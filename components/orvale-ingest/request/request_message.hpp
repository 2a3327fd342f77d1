#pragma once
// The messages and participants of one conversation of the analysis request, as far as the
// statistics read them.
#include <cstdint>
#include <optional>
#include <string>

#include "orvale-ingest/base/vocab.hpp"

namespace orvale::ingest {

struct RequestParticipant {
  std::string participant_id{};
};

struct RequestMessage {
  std::string text{};  // redacted and normalised
  MessageKind kind = MessageKind::text;
  std::string sender_participant_id{};
  std::string sent_at{};  // "%Y-%m-%dT%H:%M:%SZ", written from a UtcSecond
  std::optional<DatePrecision> at_precision{};  // journal entries only
  std::optional<std::uint64_t> start_ms{};      // recordings only: the utterance within the recording
  std::optional<std::uint64_t> end_ms{};
  std::optional<bool> overlaps_previous{};  // recordings only
};

}  // namespace orvale::ingest
