// orvale-dev email FILE... [--pasted FILE --tz ZONE]: the e-mails of .eml and mbox files (a name
// ending in ".mbox" is a mailbox) and of a pasted message, grouped into threads as an import groups
// them; a file that cannot be read is named on stderr.
// orvale-dev email-conversation FILE... [--pasted FILE --tz ZONE] --thread N --me ADDRESS...: the
// conversation of thread N (counted from 0 in the order `email` prints) for a user with those
// addresses.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/sources/email/email.hpp"
#include "orvale-ingest/time/time_zone.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

using ingest::DocumentKind;
using ingest::EmailThread;
using ingest::ParsedEmail;

// Options shared by `email` and `email-conversation`: files keep command-line order, `pasted` and
// `zone` are set together, `thread` is an index into the order `read_threads` yields, and `me`
// gathers every address given after `--me`.
struct EmailArgs {
  std::vector<std::string_view> files;
  std::optional<std::string_view> pasted;
  std::optional<std::string_view> zone;
  std::optional<std::size_t> thread;
  std::vector<std::string> me;
};

// Returns nullopt, which callers turn into a usage error, for an unknown `--` flag, a flag with no
// value after it, or a `--thread` value that `from_chars` rejects. A lone `--pasted` is itself a
// `--` word, so it falls through to the final branch.
std::optional<EmailArgs> parse_args(Args args) {
  EmailArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--pasted" && i + 1 < args.size()) {
      parsed.pasted = args[++i];
    } else if (args[i] == "--tz" && i + 1 < args.size()) {
      parsed.zone = args[++i];
    } else if (args[i] == "--thread" && i + 1 < args.size()) {
      std::size_t n = 0;
      const std::string_view text = args[++i];
      if (std::from_chars(text.data(), text.data() + text.size(), n).ec != std::errc{}) return std::nullopt;
      parsed.thread = n;
    } else if (args[i] == "--me") {
      while (i + 1 < args.size() && !args[i + 1].starts_with("--")) parsed.me.emplace_back(args[++i]);
    } else if (!args[i].starts_with("--")) {
      parsed.files.push_back(args[i]);
    } else {
      return std::nullopt;
    }
  }
  // The pasted text needs a zone to read its times, so each option needs the other. For example,
  // `--pasted a.txt` without `--tz` is rejected.
  if (parsed.pasted.has_value() != parsed.zone.has_value()) return std::nullopt;
  // At least one source is required: a file or a pasted message.
  if (parsed.files.empty() && !parsed.pasted) return std::nullopt;
  return parsed;
}

// The threads of everything read, each with the kind of document it came from: mbox when any of
// its e-mails came from a mailbox, pasted text when all were pasted, else eml.
struct ReadThreads {
  std::vector<EmailThread> threads;
  std::vector<DocumentKind> kinds;
};

// An unreadable file is reported on stderr and skipped, so the other files are still read.
// `failure` keeps only the first error text for the caller to print when nothing was read.
std::optional<ReadThreads> read_threads(const EmailArgs& args, std::string& failure) {
  std::vector<ParsedEmail> emails;
  // Both sets are keyed by `email_dedupe_key`, so each thread's source kind can still be found
  // after `group_email_threads` has regrouped the e-mails.
  std::unordered_set<std::string> from_mbox;
  std::unordered_set<std::string> from_files;
  for (const std::string_view path : args.files) {
    const std::string bytes = read_file(path);
    // Only the file name is passed, not the directory, and the ".mbox" ending of that name is what
    // marks a mailbox.
    auto file = ingest::read_email_file(std::filesystem::path(path).filename().string(), bytes);
    if (!file) {
      const std::string text = ingest::display_error_text(file.error());
      std::cerr << path << ": " << text << '\n';
      // A later error does not overwrite the first one.
      if (failure.empty()) failure = text;
      continue;
    }
    for (ParsedEmail& email : file->emails) {
      const std::string key = ingest::email_dedupe_key(email);
      from_files.insert(key);
      if (file->kind == DocumentKind::mbox) from_mbox.insert(key);
      emails.push_back(std::move(email));
    }
  }
  if (args.pasted) {
    const auto zone = ingest::find_time_zone(*args.zone);
    // An unknown zone ends the whole read, unlike a bad file, and replaces any earlier failure
    // text.
    if (!zone) {
      failure = ingest::display_error_text(ingest::IngestError::TimeZone{std::string(*args.zone)});
      return std::nullopt;
    }
    auto email = ingest::parse_pasted_email(read_file(*args.pasted), *zone);
    if (email) {
      emails.push_back(std::move(*email));
    } else if (failure.empty()) {
      failure = ingest::display_error_text(email.error());
    }
  }
  // With no e-mails at all there is nothing to group, and `failure` explains why when an error
  // occurred.
  if (emails.empty()) return std::nullopt;
  // `kinds` is filled below in the same order as `threads`, so both share one index.
  ReadThreads read{ingest::group_email_threads(std::move(emails)), {}};
  for (const EmailThread& thread : read.threads) {
    bool mbox = false;
    bool file = false;
    for (const ParsedEmail& email : thread) {
      const std::string key = ingest::email_dedupe_key(email);
      mbox = mbox || from_mbox.contains(key);
      file = file || from_files.contains(key);
    }
    // Any mailbox e-mail makes the thread mbox, then any file e-mail makes it eml. For example, a
    // thread of one pasted e-mail and one .eml e-mail gives eml. A pasted e-mail whose dedupe key
    // matches a file's e-mail counts as from the file.
    read.kinds.push_back(mbox ? DocumentKind::mbox : file ? DocumentKind::eml : DocumentKind::pasted_email);
  }
  return read;
}

// A missing display name is written as JSON null rather than an empty string.
void write_address(ingest::json::Writer& w, const ingest::EmailAddress& address) {
  w.begin_object();
  w.key("address");
  w.string(address.address);
  w.key("name");
  if (address.name) {
    w.string(*address.name);
  } else {
    w.null();
  }
  w.end_object();
}

void write_addresses(ingest::json::Writer& w, std::string_view key, const std::vector<ingest::EmailAddress>& list) {
  w.key(key);
  w.begin_array();
  for (const auto& address : list) {
    w.element();
    write_address(w, address);
  }
  w.end_array();
}

void write_email(ingest::json::Writer& w, const ParsedEmail& email) {
  w.begin_object();
  w.key("from");
  write_address(w, email.from);
  write_addresses(w, "to", email.to);
  write_addresses(w, "cc", email.cc);
  w.key("subject");
  w.string(email.subject);
  w.key("references");
  w.begin_array();
  for (const std::string& id : email.references) {
    w.element();
    w.string(id);
  }
  w.end_array();
  w.key("body");
  w.string(email.body);
  w.key("message_id");
  if (email.message_id) {
    w.string(*email.message_id);
  } else {
    w.null();
  }
  w.key("sent_at");
  w.signed_integer(email.sent_at);
  w.key("attachments");
  w.unsigned_integer(email.attachments);
  w.end_object();
}

// Every kind other than mbox and pasted e-mail prints as "eml", which covers the three kinds
// `read_threads` assigns.
std::string_view kind_name(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::mbox: return "mbox";
    case DocumentKind::pasted_email: return "pasted_email";
    default: return "eml";
  }
}

int run_email(Args args) {
  const auto parsed = parse_args(args);
  // `--thread` and `--me` belong only to `email-conversation`, so here they are rejected.
  if (!parsed || parsed->thread || !parsed->me.empty()) return usage_error("email");
  std::string failure;
  const auto read = read_threads(*parsed, failure);
  if (!read) return fail(failure);
  std::string out;
  ingest::json::Writer w(out, 2);
  w.begin_array();
  for (std::size_t i = 0; i < read->threads.size(); ++i) {
    w.element();
    w.begin_object();
    w.key("subject");
    w.string(ingest::normalize_subject(read->threads[i].front().subject));
    w.key("kind");
    w.string(kind_name(read->kinds[i]));
    w.key("emails");
    w.begin_array();
    for (const ParsedEmail& email : read->threads[i]) {
      w.element();
      write_email(w, email);
    }
    w.end_array();
    w.end_object();
  }
  w.end_array();
  std::cout << out << '\n';
  return 0;
}

int run_email_conversation(Args args) {
  const auto parsed = parse_args(args);
  if (!parsed || !parsed->thread) return usage_error("email-conversation");
  std::string failure;
  const auto read = read_threads(*parsed, failure);
  if (!read) return fail(failure);
  // The index counts from 0 in the order `email` prints. For example, with 2 threads, `--thread 2`
  // fails with "there are 2 threads; no thread 2".
  if (*parsed->thread >= read->threads.size()) {
    return fail("there are " + std::to_string(read->threads.size()) + " threads; no thread " + std::to_string(*parsed->thread));
  }
  // The thread's kind is passed along with its e-mails and the user's addresses.
  const auto conversation = ingest::build_email_conversation(read->threads[*parsed->thread], read->kinds[*parsed->thread], parsed->me);
  if (!conversation) return fail(ingest::display_error_text(conversation.error()));
  std::cout << ingest::write_conversation_json(*conversation) << '\n';
  return 0;
}

// With `&&`, the second verb is registered only if the first registration returns true.
const bool registered = register_verb({"email", "email FILE... [--pasted FILE --tz ZONE]", run_email}) &&
                        register_verb({"email-conversation",
                                       "email-conversation FILE... [--pasted FILE --tz ZONE] --thread N --me ADDRESS...",
                                       run_email_conversation});

}  // namespace
}  // namespace orvale::dev
