/*
 * Turns the parsed e-mails of an import into threads, and one thread into a conversation.
 * group_email_threads drops repeats by email_dedupe_key, then joins the rest in a union-find
 * (Groups) by shared reference ids and by a lower-cased subject key stripped of reply and forward
 * prefixes, and gathers each group into a thread sorted by date. build_email_conversation walks a
 * thread in date order, giving each address a participant index through participant_for_address,
 * which shares the participants vector and known map across calls, and makes a message of each
 * e-mail with a body or attachments.
 */
#include "orvale-ingest/sources/email/threads.hpp"

#include <array>
#include <numeric>
#include <utility>
#include <unordered_map>
#include <unordered_set>

#include "orvale-ingest/sources/email/thread_order.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

std::string address_key(std::string_view address) { return unicode::to_lower(unicode::trim(address)); }

// How many leading bytes of `subject` are reply or forward prefixes (with the white space after
// each). The prefixes are ASCII and white space lower-cases to itself, so one lower-cased copy
// keeps the byte positions of the original and each prefix is tested without lower-casing again.
std::size_t prefix_length(std::string_view subject, std::span<const std::string_view> prefixes) {
  const std::string lowered = unicode::to_lower(subject);
  std::string_view rest(lowered);
  for (;;) {
    // Every prefix is at least 3 bytes, so a shorter rest cannot hold another.
    if (rest.size() < 3) break;
    bool removed = false;
    for (const std::string_view prefix : prefixes) {
      if (prefix == "fwd:" && rest.size() <= 3) continue;
      // Prefixes are tried in array order and the scan restarts after each removal, so
      // "re:re:fwd:fw: mixed case" loses all four whatever their order.
      if (rest.starts_with(prefix)) {
        rest = unicode::trim_start(rest.substr(prefix.size()));
        removed = true;
        break;
      }
    }
    if (!removed) break;
  }
  // For "RE: FW: Plans" the rest is "plans", so 13 - 5 = 8 bytes are dropped from the original.
  return lowered.size() - rest.size();
}

// Display strips only the English prefixes while threading also strips "AW:" and "WG:", so "AW:
// Termin" is shown as written yet threads with "Termin".
constexpr std::array<std::string_view, 3> kShownPrefixes{"re:", "fwd:", "fw:"};
constexpr std::array<std::string_view, 5> kThreadPrefixes{"re:", "fwd:", "fw:", "aw:", "wg:"};

// Trimmed first so prefix_length sees the first prefix at byte 0; the key is lower-cased whole so
// "lunch" and "Re: Lunch" match.
std::string subject_key(std::string_view subject) {
  subject = unicode::trim(subject);
  return unicode::to_lower(subject.substr(prefix_length(subject, kThreadPrefixes)));
}

// Groups of e-mail numbers; each group is named by its smallest number.
class Groups {
 public:
  // Each e-mail starts as its own group, parent_[i] == i.
  explicit Groups(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
  std::size_t find(std::size_t i) {
    std::size_t root = i;
    while (parent_[root] != root) root = parent_[root];
    while (parent_[i] != root) i = std::exchange(parent_[i], root);
    return root;
  }
  void join(std::size_t a, std::size_t b) {
    a = find(a);
    b = find(b);
    if (a == b) return;
    // The smaller root becomes the parent, so a group's root is always its smallest member.
    if (a < b) {
      parent_[b] = a;
    } else {
      parent_[a] = b;
    }
  }

 private:
  // parent_[i] is i for a root, otherwise a smaller member on the way to the root.
  std::vector<std::size_t> parent_;
};

}  // namespace

std::string email_dedupe_key(const ParsedEmail& email) {
  // With an id, the id alone decides, so copies of one message whose bodies differ still match.
  if (email.message_id) return std::string("id") + '\0' + *email.message_id;
  std::string key = address_key(email.from.address);
  key.push_back('\0');
  // Written in decimal with its sign, so -5 becomes "-5".
  key += std::to_string(email.sent_at);
  key.push_back('\0');
  key += email.body;
  return key;
}

std::string normalize_subject(std::string_view subject) {
  subject = unicode::trim(subject);
  subject.remove_prefix(prefix_length(subject, kShownPrefixes));
  // A subject of nothing but prefixes or white space, such as "Re: ", ends here.
  if (subject.empty()) return "(no subject)";
  return std::string(subject);
}

std::vector<EmailThread> group_email_threads(std::vector<ParsedEmail> emails) {
  std::unordered_set<std::string> seen;
  std::vector<ParsedEmail> kept;
  for (ParsedEmail& email : emails) {
    // The first e-mail with a key is kept and later ones are dropped, so input order decides which
    // copy survives.
    if (seen.insert(email_dedupe_key(email)).second) kept.push_back(std::move(email));
  }

  Groups groups(kept.size());
  std::unordered_map<std::string, std::size_t> by_id;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // After dedupe each Message-ID is held by one kept e-mail, since the id alone is its key.
    if (kept[i].message_id) by_id.emplace(*kept[i].message_id, i);
  }
  std::unordered_map<std::string, std::size_t> by_subject;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    for (const std::string& reference : kept[i].references) {
      // Only ids of e-mails kept in this import count; a reference to anything else is skipped.
      if (const auto it = by_id.find(reference); it != by_id.end()) groups.join(i, it->second);
    }
    std::string key = subject_key(kept[i].subject);
    if (key.empty()) continue;
    // The first e-mail with a subject key registers it and each later one joins that e-mail's
    // group; an empty key never joins.
    if (const auto [it, added] = by_subject.emplace(std::move(key), i); !added) groups.join(i, it->second);
  }

  std::vector<EmailThread> threads;
  std::unordered_map<std::size_t, std::size_t> thread_of_group;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Threads are created in order of each group's first kept e-mail, which the stable sorts below
    // keep for equal dates.
    const auto [it, added] = thread_of_group.emplace(groups.find(i), threads.size());
    if (added) threads.emplace_back();
    threads[it->second].push_back(std::move(kept[i]));
  }
  // Each thread is sorted before the threads are, so front() is its earliest e-mail when the next
  // line sorts by it.
  for (EmailThread& thread : threads) sort_by_email_date(thread, [](const ParsedEmail& e) { return e.sent_at; });
  sort_by_email_date(threads, [](const EmailThread& t) { return t.front().sent_at; });
  return threads;
}

std::size_t participant_for_address(const EmailAddress& address, std::span<const std::string> own_keys,
                                    std::vector<Person>& participants, std::unordered_map<std::string, std::size_t>& known) {
  std::string key = address_key(address.address);
  for (const std::string& own : own_keys) {
    // Own addresses return 0 without touching participants or known, so the caller must already
    // have put the self person at index 0.
    if (own == key) return 0;
  }
  if (const auto it = known.find(key); it != known.end()) {
    Person& person = participants[it->second];
    // A name is filled in only while the person has none, so the first name seen wins, even from a
    // later e-mail.
    if (!person.name && address.name) person.name = address.name;
    return it->second;
  }
  Person person;
  // The handle keeps the address as written; only the map key is trimmed and lower-cased.
  person.handles.push_back(Handle::raw(address.address));
  person.name = address.name;
  participants.push_back(std::move(person));
  known.emplace(std::move(key), participants.size() - 1);
  return participants.size() - 1;
}

std::expected<Conversation, IngestError> build_email_conversation(std::span<const ParsedEmail> emails, DocumentKind kind,
                                                                  std::span<const std::string> own_addresses) {
  if (kind != DocumentKind::eml && kind != DocumentKind::mbox && kind != DocumentKind::pasted_email) {
    return std::unexpected(IngestError::SourceShape{});
  }
  std::vector<std::string> own_keys;
  // Own addresses get the same trim and lower-case as e-mail addresses so the two compare equal.
  for (const std::string& own : own_addresses) own_keys.push_back(address_key(own));

  Conversation conversation;
  conversation.source = SourceKind::email;
  Person self;
  self.is_self = true;
  self.handles.push_back(Handle::me());
  // Pushed first so the self person is participant 0, as participant_for_address assumes.
  conversation.participants.push_back(std::move(self));
  std::unordered_map<std::string, std::size_t> known;

  std::vector<const ParsedEmail*> ordered;
  for (const ParsedEmail& email : emails) ordered.push_back(&email);
  // Pointers are sorted, so the caller's span keeps its order and front() below is still the first
  // e-mail as passed.
  sort_by_email_date(ordered, [](const ParsedEmail* e) { return e->sent_at; });
  // n counts sorted e-mails, not messages, so an e-mail that makes no message still uses up its
  // number and the ids can skip, as in email:0, email:2.
  for (std::size_t n = 0; n < ordered.size(); ++n) {
    const ParsedEmail& email = *ordered[n];
    const std::size_t sender = participant_for_address(email.from, own_keys, conversation.participants, known);
    for (const EmailAddress& to : email.to) participant_for_address(to, own_keys, conversation.participants, known);
    for (const EmailAddress& cc : email.cc) participant_for_address(cc, own_keys, conversation.participants, known);
    // The skip comes after the addresses are registered, so the people of an empty e-mail still
    // become participants.
    if (email.body.empty() && email.attachments == 0) continue;
    Message message;
    message.source_id = "email:" + std::to_string(n);
    message.sender = sender;
    message.sent_at = email.sent_at;
    message.text = email.body;
    // The body decides the kind: an e-mail with both text and attachments is text.
    message.kind = email.body.empty() ? MessageKind::attachment : MessageKind::text;
    conversation.messages.push_back(std::move(message));
  }
  if (conversation.messages.empty()) return std::unexpected(IngestError::EmptyConversation{});
  // The subject comes from the first e-mail as passed, not the earliest by date; dated_at is the
  // earliest message's date.
  conversation.document = DocumentInfo{kind, normalize_subject(emails.front().subject),
                                       conversation.messages.front().sent_at, DatedAtBasis::header};
  return conversation;
}

}  // namespace orvale::ingest
