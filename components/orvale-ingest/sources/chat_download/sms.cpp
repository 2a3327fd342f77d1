/*
 * Reads an Android SMS backup into chat threads and contact names. read_sms_backup drives the
 * SmsTagScanner over the bytes. Each `sms` tag becomes a PendingMessage through read_sms. Each
 * `mms` tag first gathers its child `part` and `addr` tags into an MmsContent, and read_mms then
 * builds its message. Every accepted message goes to SmsThreads, which groups messages by the
 * sorted set of normalised addresses and keeps message ids unique within a thread, while contact
 * names go into the download's NameTable as each element is read.
 */
#include "orvale-ingest/sources/chat_download/sms.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/contact_names.hpp"
#include "orvale-ingest/text/decimal.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/time/calendar.hpp"

namespace orvale::ingest {
namespace {

// Sender given to messages in the sent box, in place of an address.
constexpr std::string_view kSelf = "me";

// One separator between neighbours and none at the ends, so an empty span gives an empty string.
// Builds thread keys with ',' and MMS text with '\n'.
std::string joined(std::span<const std::string> texts, char separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += separator;
    out += texts[i];
  }
  return out;
}

// One accepted `sms` or `mms`, before it joins its thread.
struct PendingMessage {
  std::vector<std::string> participants;  // normalised, no repeats, in the order met
  std::string sender;
  std::string text;
  // The raw "date" value; it becomes the id base as written, and whole seconds by floor division
  // when the message joins a thread.
  std::int64_t date_ms = 0;
  MessageKind kind = MessageKind::text;
};

// The threads as messages arrive in file order: each created at its first message, its ids kept
// unique with the remembered suffix counter.
class SmsThreads {
 public:
  // Sorting first makes the key independent of address order, so {"b", "a"} and {"a", "b"} reach
  // the same thread with key "a,b". Participants arrive without repeats, so the key names each
  // address once.
  void add(PendingMessage message) {
    std::ranges::sort(message.participants);
    std::string key = joined(message.participants, ',');
    // The stored value is the index the new slot gets from the emplace_back below; for a known key
    // nothing is inserted and the existing index is used.
    auto [it, created] = index_.try_emplace(key, slots_.size());
    if (created) {
      Slot& slot = slots_.emplace_back();
      slot.thread.id = std::move(key);
      // One address makes a direct thread, more make a group. Every message of a thread has the
      // same address set, so the first message decides for all.
      slot.thread.kind = message.participants.size() == 1 ? ThreadKind::direct : ThreadKind::group;
      slot.thread.participants = std::move(message.participants);
    }
    Slot& slot = slots_[it->second];
    // The id base is the millisecond date text; the slot's own ThreadMessageIds makes equal dates
    // within one thread distinct.
    slot.thread.messages.push_back(ChatMessage{slot.ids.take_unique(std::to_string(message.date_ms)),
                                               std::move(message.sender), std::move(message.text),
                                               floor_div(message.date_ms, 1000), false, false, message.kind});
  }

  // Moves each thread out of its slot, then orders them by id (the address key), not by when their
  // first message appeared.
  std::vector<ChatThread> take() {
    std::vector<ChatThread> threads;
    threads.reserve(slots_.size());
    for (Slot& slot : slots_) threads.push_back(std::move(slot.thread));
    std::ranges::sort(threads, {}, &ChatThread::id);
    return threads;
  }

 private:
  // Keeping the id counter beside its thread makes id uniqueness per thread, not per backup.
  struct Slot {
    ChatThread thread;
    ThreadMessageIds ids;
  };
  // Maps a thread key to its position in slots_; positions stay valid as slots_ grows, unlike
  // references into it.
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<Slot> slots_;
};

// "date" trimmed, as signed decimal milliseconds.
std::optional<std::int64_t> date_ms(const SmsElement& element, std::string& buffer) {
  const auto value = element.present("date", buffer);
  if (!value) return std::nullopt;
  // A value that parse_strict_decimal rejects gives none, and read_sms and read_mms then drop the
  // element.
  return parse_strict_decimal(unicode::trim(*value));
}

// The two kinds of message the app writes, by its own numbers: 1 received, 2 sent.
enum class Box : std::uint8_t { received, sent };
// An absent attribute compares unequal to both strings, so it gives none like any value other than
// exactly "1" or "2".
std::optional<Box> box_of(std::optional<std::string_view> value) {
  if (value == "1") return Box::received;
  if (value == "2") return Box::sent;
  return std::nullopt;
}

std::optional<PendingMessage> read_sms(const SmsElement& element, NameTable& names) {
  // One buffer serves every lookup below, and each decoded view is used before the next lookup can
  // overwrite it; reordering these steps would leave stale views.
  std::string buffer;
  const auto box = box_of(element.first("type", buffer));
  if (!box) return std::nullopt;
  const auto date = date_ms(element, buffer);
  if (!date) return std::nullopt;
  const auto address = element.present("address", buffer);
  if (!address) return std::nullopt;

  PendingMessage message;
  message.participants.push_back(normalize_sms_address(*address));
  record_sms_contact_names(names, message.participants, element);
  // Unlike read_mms, an sms is kept even when its body is missing or blank.
  message.sender = *box == Box::received ? message.participants.front() : std::string(kSelf);
  message.text = normalized_trimmed(element.present("body", buffer).value_or(""));
  message.date_ms = *date;
  return message;
}

// What the elements between an `mms` and its end tag add to it.
struct MmsContent {
  std::optional<std::string> sender_candidate;  // the address of the last `addr` of type 137
  std::vector<std::string> texts;
  bool image = false;
  bool attachment = false;
};

// The content type is lower-cased first, so "Text/Plain" counts as text. A text part that is empty
// after trimming adds nothing; any other tag name, or an `addr` of another type, leaves the
// content unchanged.
void read_mms_child(const SmsElement& element, MmsContent& content) {
  std::string buffer;
  if (element.name == "part") {
    const auto type = element.present("ct", buffer);
    if (!type) return;
    const std::string content_type = lower_ascii(*type);
    if (content_type == "text/plain") {
      std::string text = normalized_trimmed(element.present("text", buffer).value_or(""));
      if (!text.empty()) content.texts.push_back(std::move(text));
    } else if (content_type == "application/smil") {
      // The slide layout, no content of its own.
    } else if (content_type.starts_with("image/")) {
      content.image = true;
    } else {
      content.attachment = true;
    }
  } else if (element.name == "addr" && element.first("type", buffer) == "137") {
    // 137 is the sender's address among the MMS addresses (151 to, 130 cc).
    const auto address = element.present("address", buffer);
    // A later sender address replaces an earlier one, and one with no present address clears the
    // candidate.
    content.sender_candidate = address ? std::optional(normalize_sms_address(*address)) : std::nullopt;
  }
}

std::optional<PendingMessage> read_mms(const SmsElement& element, const MmsContent& content, NameTable& names) {
  std::string buffer;
  const auto box = box_of(element.first("msg_box", buffer));
  if (!box) return std::nullopt;
  const auto date = date_ms(element, buffer);
  if (!date) return std::nullopt;

  PendingMessage message;
  // The address list separates correspondents with "~". Pieces are normalised, and empty or
  // repeated ones are dropped in first-seen order: "+1 555 123 4567~5551234567~" gives only
  // "5551234567".
  const std::string_view addresses = element.present("address", buffer).value_or("");
  // Running while start <= size also reads the piece after the last "~", even when it is empty;
  // start = size + 1 ends the loop.
  for (std::size_t start = 0; start <= addresses.size();) {
    std::size_t tilde = addresses.find('~', start);
    if (tilde == std::string_view::npos) tilde = addresses.size();
    std::string address = normalize_sms_address(addresses.substr(start, tilde - start));
    if (!address.empty() && std::ranges::find(message.participants, address) == message.participants.end()) {
      message.participants.push_back(std::move(address));
    }
    start = tilde + 1;
  }
  if (message.participants.empty()) return std::nullopt;
  record_sms_contact_names(names, message.participants, element);

  // A received MMS is credited to the type-137 address only when that address is also among the
  // participants; otherwise the first listed participant is the sender.
  if (*box == Box::sent) {
    message.sender = kSelf;
  } else if (content.sender_candidate &&
             std::ranges::find(message.participants, *content.sender_candidate) != message.participants.end()) {
    message.sender = *content.sender_candidate;
  } else {
    message.sender = message.participants.front();
  }

  message.text = normalized_trimmed(joined(content.texts, '\n'));
  // An image wins over another attachment when a message has both.
  message.kind = content.image ? MessageKind::image : content.attachment ? MessageKind::attachment : MessageKind::text;
  // A message with neither text nor media is dropped.
  if (message.text.empty() && message.kind == MessageKind::text) return std::nullopt;
  message.date_ms = *date;
  return message;
}

}  // namespace

std::string normalize_sms_address(std::string_view address) {
  const std::string_view trimmed = unicode::trim(address);
  if (trimmed.find('@') != std::string_view::npos) return unicode::to_lower(trimmed);
  std::string digits = ascii_digits_only(trimmed);
  if (digits.empty()) return unicode::to_lower(trimmed);
  // Keeping only the last ten digits lets "+1 (555) 123-4567" and "555-123-4567" both become
  // "5551234567".
  if (digits.size() > 10) digits.erase(0, digits.size() - 10);
  return digits;
}

// With two addresses and contact_name "Ann, Bob", "Ann" goes to the first and "Bob" to the second.
// "Ann, Bob, Cy" for two addresses records nothing. A missing name gives one empty piece, which
// fails the count check whenever there are several addresses.
void record_sms_contact_names(NameTable& names, std::span<const std::string> addresses, const SmsElement& element) {
  if (addresses.empty()) return;
  std::string buffer;
  const std::string_view value = element.present("contact_name", buffer).value_or("");
  std::vector<std::string_view> pieces;
  if (addresses.size() == 1) {
    pieces.push_back(value);
  } else {
    for (std::size_t start = 0;;) {
      const std::size_t comma = value.find(", ", start);
      pieces.push_back(value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 2;
    }
    if (pieces.size() != addresses.size()) return;
  }
  auto cleaned = clean_contact_names(pieces);
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    // Only pieces that clean_contact_names gives a name for are stored, so a piece without one
    // leaves an earlier name of that address in place.
    if (cleaned[i]) names.insert_or_assign(addresses[i], std::move(*cleaned[i]));
  }
}

ChatDownload read_sms_backup(std::string_view bytes) {
  ChatDownload download;
  SmsThreads threads;
  SmsTagScanner scanner(bytes);
  // Two reusable elements: after the swap, mms holds the `mms` tag while the scanner overwrites
  // element with each child.
  SmsElement element;
  SmsElement mms;
  MmsContent content;
  while (scanner.next(element)) {
    // End tags outside an MMS carry nothing to read.
    if (element.end_tag) continue;
    if (element.name == "sms") {
      if (auto message = read_sms(element, download.names)) threads.add(std::move(*message));
    } else if (element.name == "mms") {
      // An MMS owns the elements up to its end tag (parts and addresses; anything else there is
      // passed over), whether or not it is kept.
      std::swap(mms, element);
      // Reset per MMS so parts and the sender candidate never carry over from the previous one.
      content = MmsContent{};
      // Stops at the matching end tag or at the end of the data, so an MMS left open at the end is
      // still built from the children seen.
      while (scanner.next(element) && !(element.end_tag && element.name == "mms")) {
        if (!element.end_tag) read_mms_child(element, content);
      }
      if (auto message = read_mms(mms, content, download.names)) threads.add(std::move(*message));
    }
  }
  // Threads are handed over only after the whole scan, already sorted by key.
  download.threads = threads.take();
  return download;
}

}  // namespace orvale::ingest
