/*
 * Folds WhatsApp conversations into an Apple Messages conversation. merge_conversations first
 * checks every input: the source kinds, a one-to-one target with both a user and a partner, and no
 * WhatsApp group. It then collects the WhatsApp messages once per source id, with senders remapped
 * to the target's indices, and sorts both lists by time before interleaving them. Edit counters
 * are summed. All checks and collection happen before `target` is modified, so any failure leaves
 * it as it was.
 */
#include "orvale-ingest/sources/merge/merge.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/order/model_order.hpp"
#include "orvale-ingest/time/calendar.hpp"

namespace orvale::ingest {
namespace {

// Whole minutes, rounding toward negative infinity so that times before 1970 group correctly.
std::int64_t minute_of(UtcSecond t) noexcept { return floor_div(t, 60); }

// Counts participants who are not the user; a count of two or more marks a group chat.
std::size_t count_others(const std::vector<Person>& participants) {
  return static_cast<std::size_t>(std::ranges::count(participants, false, &Person::is_self));
}

// Indices of the user and the partner in the target's participants, which become the new sender
// values.
struct SelfAndPartner {
  std::uint64_t user;
  std::uint64_t partner;
};

// The order of the checks decides the error. An empty list is SourceShape, more than one other is
// GroupChat, a missing user is SourceShape, and only the user is NoOtherParticipant. The first
// non-user becomes the partner.
std::expected<SelfAndPartner, IngestError> check_target(const Conversation& target) {
  if (target.participants.empty()) return std::unexpected(IngestError::SourceShape{});
  if (count_others(target.participants) >= 2) return std::unexpected(IngestError::GroupChat{});
  const auto& people = target.participants;
  const auto self = std::ranges::find(people, true, &Person::is_self);
  if (self == people.end()) return std::unexpected(IngestError::SourceShape{});
  const auto partner = std::ranges::find(people, false, &Person::is_self);
  if (partner == people.end()) return std::unexpected(IngestError::NoOtherParticipant{});
  return SelfAndPartner{static_cast<std::uint64_t>(self - people.begin()),
                        static_cast<std::uint64_t>(partner - people.begin())};
}

// The WhatsApp messages of all `others`, each source id once, with senders mapped onto the target.
std::expected<std::vector<Message>, IngestError> collect_whatsapp(std::span<const Conversation> others,
                                                                  SelfAndPartner people) {
  std::vector<Message> collected;
  std::unordered_set<std::string_view> seen;
  for (const Conversation& other : others) {
    if (count_others(other.participants) >= 2) return std::unexpected(IngestError::GroupChat{});
    for (const Message& message : other.messages) {
      // The first copy of a repeated id wins, taken from the earliest conversation in `others`.
      // Target ids are never in `seen`, so they block nothing.
      if (!seen.insert(message.source_id).second) continue;
      // A sender index outside the participant list counts as not from the user, so it maps to the
      // partner.
      const bool from_user = message.sender < other.participants.size() && other.participants[message.sender].is_self;
      Message& moved = collected.emplace_back(message);
      moved.sender = from_user ? people.user : people.partner;
    }
  }
  return collected;
}

// Interleaves two time-ordered lists. A WhatsApp time on a whole minute is only as precise as the
// export's clock, which shows no seconds, so it is compared by minute; such a message never lands
// before a message of that minute already placed, and takes its time instead.
std::vector<Message> interleave(std::vector<Message> whatsapp, std::vector<Message> messages) {
  std::vector<Message> out;
  out.reserve(whatsapp.size() + messages.size());
  std::size_t w = 0;
  std::size_t m = 0;
  // On equal keys the list that gave the previous message continues. This starts false, so a first
  // tie goes to Messages.
  bool last_from_whatsapp = false;
  while (w < whatsapp.size() || m < messages.size()) {
    bool take_whatsapp;
    if (m == messages.size()) {
      take_whatsapp = true;
    } else if (w == whatsapp.size()) {
      take_whatsapp = false;
    } else {
      std::int64_t a = whatsapp[w].sent_at;
      std::int64_t b = messages[m].sent_at;
      // Only a whole-minute WhatsApp time makes both sides compare by minute. For example,
      // WhatsApp 10:00:00 against Messages 10:00:30 ties, and Messages goes first.
      if (a % 60 == 0) {
        a = minute_of(a);
        b = minute_of(b);
      }
      take_whatsapp = a < b || (a == b && last_from_whatsapp);
    }
    if (take_whatsapp) {
      Message& taken = out.emplace_back(std::move(whatsapp[w++]));
      if (out.size() > 1) {
        const UtcSecond previous = out[out.size() - 2].sent_at;
        // Keeps the output non-decreasing: in that example the WhatsApp time is raised to
        // 10:00:30. A time from an earlier minute is never raised.
        if (taken.sent_at < previous && minute_of(taken.sent_at) == minute_of(previous)) taken.sent_at = previous;
      }
    } else {
      out.push_back(std::move(messages[m++]));
    }
    last_from_whatsapp = take_whatsapp;
  }
  return out;
}

}  // namespace

// Missing entries add nothing; the result stays empty only if every entry is missing.
std::optional<Edits> sum_edits(std::span<const std::optional<Edits>> edits) {
  std::optional<Edits> sum;
  for (const auto& e : edits) {
    if (!e) continue;
    if (!sum) sum.emplace();
    sum->edited.own += e->edited.own;
    sum->edited.others += e->edited.others;
    sum->unsent.own += e->unsent.own;
    sum->unsent.others += e->unsent.others;
  }
  return sum;
}

std::expected<void, IngestError> merge_conversations(Conversation& target, std::span<const Conversation> others) {
  // Returns success before any check, so a non-Messages target is accepted when there is nothing
  // to merge.
  if (others.empty()) return {};
  if (target.source != SourceKind::imessage) return std::unexpected(IngestError::SourceShape{});
  for (const Conversation& other : others) {
    if (other.source != SourceKind::whatsapp) return std::unexpected(IngestError::SourceShape{});
  }
  const auto people = check_target(target);
  if (!people) return std::unexpected(people.error());
  auto whatsapp = collect_whatsapp(others, *people);
  if (!whatsapp) return std::unexpected(whatsapp.error());

  std::vector<std::optional<Edits>> edits{target.edits};
  for (const Conversation& other : others) edits.push_back(other.edits);

  // Nothing can fail from here on, so the target changes only now.
  std::vector<Message> messages = std::move(target.messages);
  // interleave needs both lists in time order.
  sort_messages_by_time(*whatsapp);
  sort_messages_by_time(messages);
  target.messages = interleave(std::move(*whatsapp), std::move(messages));
  target.edits = sum_edits(edits);
  return {};
}

}  // namespace orvale::ingest
