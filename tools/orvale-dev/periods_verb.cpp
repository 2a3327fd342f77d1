// orvale-dev periods CONVERSATION.json [--tz ZONE]: the request statistics of a conversation (its
// totals, the speech figures of a recording and the period statistics in ZONE, the system's zone
// without it), the participants named p0 (the user), p1, ... in place of the request's ids.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/request/stats.hpp"
#include "orvale-ingest/testing/stats_fields.hpp"
#include "orvale-ingest/time/export_time.hpp"
#include "orvale-ingest/timeline/periods.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

using namespace orvale::ingest;

// The participants and messages in the form the statistics functions take.
struct Request {
  std::vector<RequestParticipant> participants;
  std::vector<RequestMessage> messages;
};

// The user's own participant first, then the others in their order; messages in time order.
Request request_of(const Conversation& conversation) {
  // order starts as 0..m-1, and stable_partition moves the self participants to the front while
  // keeping relative order, so position k is named "p{k}". Example: [A, B(self), C] gives order
  // [1, 0, 2], so B becomes p0, A p1 and C p2.
  const std::size_t m = conversation.participants.size();
  std::vector<std::size_t> order(m);
  for (std::size_t j = 0; j < m; ++j) order[j] = j;
  std::stable_partition(order.begin(), order.end(), [&](std::size_t j) { return conversation.participants[j].is_self; });
  std::vector<std::string> id_of(m);
  Request request;
  for (std::size_t k = 0; k < m; ++k) {
    id_of[order[k]] = fmt::format("p{}", k);
    request.participants.push_back({id_of[order[k]]});
  }
  std::vector<const Message*> messages;
  for (const Message& message : conversation.messages) messages.push_back(&message);
  // A stable sort, so messages with equal sent_at keep their file order.
  std::stable_sort(messages.begin(), messages.end(), [](const Message* a, const Message* b) { return a->sent_at < b->sent_at; });
  for (const Message* message : messages) {
    RequestMessage r;
    r.text = message->text;
    r.kind = message->kind;
    // A sender index outside the participant list becomes "unknown" instead of indexing out of
    // range.
    r.sender_participant_id = message->sender < m ? id_of[message->sender] : "unknown";
    r.sent_at = format_utc_seconds(message->sent_at);
    // Precision and start and end times are copied only when the message has them.
    if (message->entry) r.at_precision = message->entry->precision;
    if (message->span_ms) {
      r.start_ms = message->span_ms->start;
      r.end_ms = message->span_ms->end;
    }
    request.messages.push_back(std::move(r));
  }
  return request;
}

int run_periods(Args args) {
  std::optional<std::string_view> path;
  std::string zone_name = system_time_zone_name();
  for (std::size_t i = 0; i < args.size(); ++i) {
    // --tz must be followed by a value and at most one path is taken. A trailing --tz, a second
    // path or any other option falls through to the usage error.
    if (args[i] == "--tz" && i + 1 < args.size()) {
      zone_name = std::string(args[++i]);
    } else if (!path && !args[i].starts_with("--")) {
      path = args[i];
    } else {
      return usage_error("periods");
    }
  }
  if (!path) return usage_error("periods");
  // The zone is resolved before the file is read, so an unknown name fails with a TimeZone error
  // whatever the file holds.
  const std::optional<TimeZone> zone = find_time_zone(zone_name);
  if (!zone) return fail(display_error_text(IngestError(IngestError::TimeZone{zone_name})));
  const auto conversation = parse_conversation_json(read_file(*path));
  if (!conversation) return fail(std::string(*path) + ": " + conversation.error().text());
  const Request request = request_of(*conversation);
  ConversationStats stats = conversation_totals(request.participants, request.messages);
  // Speech figures are computed only for recordings.
  if (conversation->source == SourceKind::recording) stats.speech = speech_stats(request.participants, request.messages);
  // compute_periods gets the stats only after the totals and any speech figures are set, along
  // with the zone and its name.
  compute_periods(stats, conversation->source, request.participants, request.messages, *zone, zone_name);
  std::cout << json::to_json(stats, 2) << '\n';
  return 0;
}

// Registered at static initialisation, like the other verbs.
const bool registered =
    register_verb({"periods", "periods CONVERSATION.json [--tz ZONE]   (the system's time zone without --tz)", run_periods});

}  // namespace
}  // namespace orvale::dev
