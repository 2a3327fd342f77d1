#include "orvale-ingest/sources/whatsapp/chat_parser.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/crypto/sha256.hpp"
#include "orvale-ingest/order/model_order.hpp"
#include "orvale-ingest/sources/whatsapp/chat_line.hpp"
#include "orvale-ingest/sources/whatsapp/chat_markers.hpp"
#include "orvale-ingest/text/handle_key.hpp"
#include "orvale-ingest/text/invisible_chars.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/time/calendar.hpp"
#include "orvale-ingest/time/time_zone.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEditedSuffix = " <This message was edited>";

// The text as lines can be cut from it: lossy UTF-8, no leading byte-order mark, and no carriage
// return at the end of a line, so that every entry's raw lines are one slice of it. Well-formed
// bytes without carriage returns, the usual case, are used where they lie; anything else is
// rewritten into `storage`, in place, so that the text is never held twice over.
std::string_view decode_chat_text(std::string_view bytes, std::string& storage) {
  std::string_view text = bytes;
  const bool lossy = !utf8::is_valid(text);
  if (lossy) {
    storage = utf8::to_valid_lossy(text);
    text = storage;
  }
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.find('\r') == std::string_view::npos) return text;
  if (lossy) {
    storage.erase(0, static_cast<std::size_t>(text.data() - storage.data()));
  } else {
    storage.assign(text);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < storage.size(); ++i) {
    const bool ends_line = storage[i] == '\r' && (i + 1 == storage.size() || storage[i + 1] == '\n');
    if (!ends_line) storage[kept++] = storage[i];
  }
  storage.resize(kept);
  return storage;
}

// A header line: where it starts, how far its `rest` lies from there, and its fields as written.
// Kept to 24 bytes, since a long chat has a million of them.
struct Header {
  std::size_t line_begin;
  std::int16_t first, middle, last;
  std::uint8_t first_digits, last_digits, hour, minute, second;
  Meridiem meridiem;
  std::uint8_t rest_offset;  // the header part of a line is at most 45 bytes
};
static_assert(sizeof(Header) == 24);

// Until its entry is read, a message stands for the entry: `sent_at` is already its time and
// `sender` holds where the entry lies in the text, its line's start and how far from there its
// `rest` begins. So a million entries need no list of their own beside the messages.
struct EntryPlace {
  std::size_t line_begin;
  std::size_t rest_offset;
};
constexpr unsigned kRestOffsetBits = 8;  // the header part of a line is at most 45 bytes

std::uint64_t place_code(std::size_t line_begin, std::uint8_t rest_offset) {
  return (static_cast<std::uint64_t>(line_begin) << kRestOffsetBits) | rest_offset;  // no text comes near 64 PiB
}

EntryPlace place_of(const Message& entry) {
  return {static_cast<std::size_t>(entry.sender >> kRestOffsetBits),
          static_cast<std::size_t>(entry.sender & ((1u << kRestOffsetBits) - 1))};
}

// An upper guess of the headers of a usual chat: lines of messages run 60 bytes and more. A chat of
// shorter lines grows the list; one of blank lines costs no more than this guess.
constexpr std::size_t kBytesPerHeaderGuess = 64;

IngestError engine_failure(std::size_t line_number, const PatternError& error) {
  return IngestError::Unreadable{
      fmt::format("ORVALE could not read line {} of the chat text: {}.", line_number, error.message)};
}

std::expected<std::vector<Header>, IngestError> match_lines(std::string_view text, bool dash_form, MatchLimits limits) {
  std::vector<Header> headers;
  headers.reserve(text.size() / kBytesPerHeaderGuess);
  WhatsAppLineMatcher matcher(dash_form, limits);
  std::size_t begin = 0;
  for (std::size_t line_number = 1; begin < text.size(); ++line_number) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const auto h = matcher.match(text.substr(begin, end - begin));
    if (!h) return std::unexpected(engine_failure(line_number, h.error()));
    if (*h) {
      const WhatsAppLine& line = **h;
      // The patterns allow at most four digits per number, so every field fits.
      headers.push_back({begin, static_cast<std::int16_t>(line.first), static_cast<std::int16_t>(line.middle),
                         static_cast<std::int16_t>(line.last), line.first_digits, line.last_digits,
                         static_cast<std::uint8_t>(line.hour), static_cast<std::uint8_t>(line.minute),
                         static_cast<std::uint8_t>(line.second), line.meridiem,
                         static_cast<std::uint8_t>(line.rest.data() - (text.data() + begin))});
    }
    begin = end + 1;
  }
  return headers;
}

// Day-first when some header's first number cannot be a month; month-first when its second cannot;
// otherwise the form's usual order. Year-first headers say nothing about it.
bool decide_day_first(const std::vector<Header>& headers, bool dash_form) {
  const auto decides = [](const Header& h) { return h.first_digits <= 3; };
  if (std::ranges::any_of(headers, [&](const Header& h) { return decides(h) && h.first > 12; })) return true;
  if (std::ranges::any_of(headers, [&](const Header& h) { return decides(h) && h.middle > 12; })) return false;
  return dash_form;
}

// The wall-clock reading of a header, as seconds on the local clock; none unless it is a real date
// and time.
std::optional<std::int64_t> local_time(const Header& h, bool day_first) {
  CivilTime t;
  if (h.first_digits == 4) {
    t.year = h.first;
    t.month = static_cast<unsigned>(h.middle);
    t.day = static_cast<unsigned>(h.last);
  } else {
    t.year = h.last + (h.last_digits <= 2 ? 2000 : 0);
    t.day = static_cast<unsigned>(day_first ? h.first : h.middle);
    t.month = static_cast<unsigned>(day_first ? h.middle : h.first);
  }
  unsigned hour = h.hour;
  if (h.meridiem != Meridiem::none) {
    if (hour < 1 || hour > 12) return std::nullopt;
    if (h.meridiem == Meridiem::am && hour == 12) hour = 0;
    if (h.meridiem == Meridiem::pm && hour < 12) hour += 12;
  }
  if (t.year < -9999 || t.year > 9999) return std::nullopt;
  t.hour = hour;
  t.minute = h.minute;
  t.second = h.second;
  return seconds_from_civil(t);
}

// A message for each header that starts an entry, holding its place and time; the other headers
// are continuation lines, which the entry before them takes in.
std::vector<Message> entry_messages(const std::vector<Header>& headers, bool day_first, const TimeZone& zone) {
  std::vector<Message> entries;
  entries.reserve(headers.size());
  for (const Header& h : headers) {
    if (const auto local = local_time(h, day_first)) {
      Message& entry = entries.emplace_back();
      entry.sender = place_code(h.line_begin, h.rest_offset);
      entry.sent_at = zone.to_utc(LocalSeconds{*local});
    }
  }
  return entries;
}

// One message before interpretation: a header line and its continuation lines, as slices of the
// text. Each entry runs to the line feed before the next entry's header, the last to the end of the
// text; a line feed that ends the text opens no further line. Entry `i + 1` must still hold its
// place.
struct Entry {
  std::string_view raw_lines;
  std::string_view rest;
};

Entry entry_at(std::string_view text, const std::vector<Message>& entries, std::size_t i) {
  const std::size_t end = i + 1 < entries.size() ? place_of(entries[i + 1]).line_begin - 1
                          : text.ends_with('\n') ? text.size() - 1
                                                 : text.size();
  const EntryPlace place = place_of(entries[i]);
  const std::size_t rest_begin = place.line_begin + place.rest_offset;
  return {text.substr(place.line_begin, end - place.line_begin), text.substr(rest_begin, end - rest_begin)};
}

using Digest = std::array<std::uint8_t, 32>;

// Entry numbers fit 32 bits: four billion entries would take a terabyte of messages.
using EntryNumber = std::uint32_t;

// An entry's digest prefix beside its number: what the repeats are found by. Four bytes of the
// digest part a million texts into groups of one but for a few, whose texts then decide.
struct KeyedEntry {
  std::uint32_t prefix;
  EntryNumber entry;
  auto operator<=>(const KeyedEntry&) const = default;
};
static_assert(sizeof(KeyedEntry) == 8);

// For each entry, how many earlier entries have the same raw lines, so that identical entries get
// distinct ids. Entries are grouped by a prefix of their digest, which is sorted rather than hashed
// to keep a million lookups in cache; within a group the texts themselves decide.
template <class RawOf> std::vector<EntryNumber> occurrence_numbers(std::vector<KeyedEntry> keyed, const RawOf& raw_of) {
  std::ranges::sort(keyed);
  std::vector<EntryNumber> occurrence(keyed.size(), 0);
  for (auto run = keyed.begin(); run != keyed.end();) {
    const auto end = std::find_if(run, keyed.end(), [&](const KeyedEntry& k) { return k.prefix != run->prefix; });
    if (end - run > 1) {
      // Same text next to each other, each text's entries in file order.
      std::stable_sort(run, end, [&](const auto& a, const auto& b) { return raw_of(a.entry) < raw_of(b.entry); });
      for (auto it = run + 1; it != end; ++it) {
        if (raw_of(it->entry) == raw_of((it - 1)->entry)) occurrence[it->entry] = occurrence[(it - 1)->entry] + 1;
      }
    }
    run = end;
  }
  return occurrence;
}

constexpr std::string_view kIdPrefix = "whatsapp:";

// "whatsapp:", the digest in lower-case hexadecimal and ":"; the occurrence is appended once all
// entries are known. Room for it is made now, so that appending never reallocates.
std::string message_id_head(const Digest& digest) {
  std::string id;
  id.reserve(kIdPrefix.size() + 2 * digest.size() + 1 + 10);
  id += kIdPrefix;
  id += lower_hex(digest);
  id += ':';
  return id;
}

// Every entry's id from the digest of its raw lines, also for an entry that is dropped later: it
// still counts among the repeats.
void give_message_ids(std::string_view text, std::vector<Message>& entries) {
  std::vector<KeyedEntry> keyed(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Digest digest = sha256(entry_at(text, entries, i).raw_lines);
    entries[i].source_id = message_id_head(digest);
    keyed[i].entry = static_cast<EntryNumber>(i);
    std::memcpy(&keyed[i].prefix, digest.data(), sizeof keyed[i].prefix);
  }
  const auto raw_of = [&](EntryNumber i) { return entry_at(text, entries, i).raw_lines; };
  const std::vector<EntryNumber> occurrences = occurrence_numbers(std::move(keyed), raw_of);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].source_id += std::to_string(occurrences[i]);
}

bool has_bidi_mark(std::string_view text) noexcept {
  // Every bidirectional formatting character that labels carry is encoded with a leading 0xE2.
  return text.find('\xE2') != std::string_view::npos;
}

// The cleaned label as a view into `label`, or into `scratch` when marks had to be removed.
std::string_view clean_label_view(std::string_view label, std::string& scratch) {
  if (!has_bidi_mark(label)) return unicode::trim(label);
  scratch = strip_bidi_marks(label);
  return unicode::trim(scratch);
}

// `text` without U+200E, as a view into `text` or into `scratch`.
std::string_view without_lrm(std::string_view text, std::string& scratch) {
  if (text.find(kLeftToRightMark) == std::string_view::npos) return text;
  scratch = strip_lrm(text);
  return scratch;
}

// Deleted-message notices and edited texts are counted whether or not a message is kept.
void count_edit(std::string_view plain, bool own, Edits& edits) {
  if (is_deleted_notice(plain)) {
    ++(own ? edits.unsent.own : edits.unsent.others);
  } else if (plain.ends_with(kEditedSuffix)) {
    ++(own ? edits.edited.own : edits.edited.others);
  }
}

struct MessageContent {
  MessageKind kind = MessageKind::text;
  std::string text;
  std::optional<std::string> attachment;
};

// What an entry's text gives the message; none when it leaves no message. `plain` is `body`
// without U+200E.
std::optional<MessageContent> message_content(std::string_view body, std::string_view plain, bool dash_form) {
  const ChatTextMeaning meaning = interpret_chat_text(body, plain, dash_form);
  switch (meaning.what) {
    case ChatTextMeaning::What::dropped:
      return std::nullopt;
    case ChatTextMeaning::What::media: {
      MessageContent media{meaning.kind, {}, std::nullopt};
      if (meaning.attachment) media.attachment = std::string(*meaning.attachment);
      return media;
    }
    case ChatTextMeaning::What::text:
      break;
  }
  std::string_view written = plain;
  if (written.ends_with(kEditedSuffix)) written.remove_suffix(kEditedSuffix.size());
  std::string text = normalize_text(written);
  const std::string_view trimmed = unicode::trim(text);
  if (trimmed.empty()) return std::nullopt;
  if (trimmed.size() != text.size()) text = std::string(trimmed);
  return MessageContent{MessageKind::text, std::move(text), std::nullopt};
}

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The people of the chat: the user first, the others in the order of their first kept message.
class Participants {
 public:
  Participants() { people_.push_back(Person{true, {Handle::me()}, std::nullopt, false}); }

  std::uint64_t index_of(std::string_view label) {
    if (const auto it = index_.find(label); it != index_.end()) return it->second;
    const bool is_name = classify_handle(label) == HandleClass::other;
    Person& person = people_.emplace_back(Person{false, {Handle::raw(std::string(label))}, std::nullopt, false});
    if (is_name) person.name = std::string(label);
    const std::uint64_t index = people_.size() - 1;
    index_.emplace(std::string(label), index);
    return index;
  }

  std::vector<Person> take() { return std::move(people_); }

 private:
  std::vector<Person> people_;
  std::unordered_map<std::string, std::uint64_t, StringHash, std::equal_to<>> index_;
};

}  // namespace

std::string clean_whatsapp_label(std::string_view label) {
  std::string scratch;
  return std::string(clean_label_view(label, scratch));
}

std::expected<Conversation, IngestError> parse_whatsapp_chat(std::string_view bytes,
                                                             const WhatsAppParseOptions& options) {
  return parse_whatsapp_chat(bytes, options, MatchLimits{});
}

std::expected<Conversation, IngestError> parse_whatsapp_chat(std::string_view bytes, const WhatsAppParseOptions& options,
                                                             MatchLimits limits) {
  const auto zone = find_time_zone(options.time_zone);
  if (!zone) return std::unexpected(IngestError::TimeZone{options.time_zone});

  std::string decoded;
  const std::string_view text = decode_chat_text(bytes, decoded);
  auto matched = match_lines(text, options.dash_form, limits);
  if (!matched) return std::unexpected(std::move(matched.error()));
  std::vector<Message> messages = entry_messages(*matched, decide_day_first(*matched, options.dash_form), *zone);
  std::vector<Header>().swap(*matched);

  give_message_ids(text, messages);

  const std::string self_label = clean_whatsapp_label(options.self_label);
  Participants participants;
  Edits edits;
  std::string label_scratch;
  std::string plain_scratch;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Entry entry = entry_at(text, messages, i);
    Message& message = messages[i];
    // An entry that leaves no message loses its id; ids are never empty, so that marks it.
    const auto drop = [&message] { std::string().swap(message.source_id); };

    const std::size_t colon = entry.rest.find(": ");
    if (colon == std::string_view::npos) {
      drop();
      continue;
    }
    const std::string_view label = clean_label_view(entry.rest.substr(0, colon), label_scratch);
    std::string_view body = entry.rest.substr(colon + 2);
    while (body.ends_with('\n')) body.remove_suffix(1);
    const bool own = label == self_label;

    const std::string_view plain = without_lrm(body, plain_scratch);
    count_edit(plain, own, edits);
    auto content = message_content(body, plain, options.dash_form);
    if (!content) {
      drop();
      continue;
    }
    message.sender = own ? 0 : participants.index_of(label);
    message.text = std::move(content->text);
    message.kind = content->kind;
    message.attachment = std::move(content->attachment);
  }
  std::erase_if(messages, [](const Message& m) { return m.source_id.empty(); });
  if (messages.empty()) return std::unexpected(IngestError::EmptyConversation{});
  sort_messages_by_time(messages);

  Conversation conversation;
  conversation.source = SourceKind::whatsapp;
  conversation.participants = participants.take();
  conversation.messages = std::move(messages);
  conversation.edits = edits;
  return conversation;
}

}  // namespace orvale::ingest
