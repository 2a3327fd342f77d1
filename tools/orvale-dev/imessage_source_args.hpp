#pragma once
// The arguments the Messages verbs share: DB | --backup FOLDER, [--addressbook DIR], [--region R],
// and the source they open.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/imessage/imessage.hpp"
#include "verbs.hpp"

namespace orvale::dev {

struct MessagesArgs {
  std::optional<std::string> database;
  std::optional<std::string> backup;
  std::optional<std::string> address_book;
  std::string region = "US";
  std::vector<std::string_view> positional;                      // anything not an option
  std::vector<std::pair<std::string_view, std::string_view>> extra;  // other "--name value" options
};

// Reads the shared options; any other "--name value" pair lands in `extra`. Nothing on a malformed
// command line.
inline std::optional<MessagesArgs> parse_messages_args(Args args) {
  MessagesArgs out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto a = args[i];
    if (!a.starts_with("--")) {
      out.positional.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) return std::nullopt;
    const auto value = args[++i];
    if (a == "--backup") {
      out.backup = std::string(value);
    } else if (a == "--addressbook") {
      out.address_book = std::string(value);
    } else if (a == "--region") {
      out.region = std::string(value);
    } else {
      out.extra.emplace_back(a, value);
    }
  }
  if (!out.backup) {
    if (out.positional.empty()) return std::nullopt;
    out.database = std::string(out.positional.front());
    out.positional.erase(out.positional.begin());
  }
  return out;
}

// Opens the database, or the backup's, with the Address Books of the given folder (for a backup,
// the phone's own Address Book unless a folder is given).
inline ingest::IngestResult<ingest::MessagesSource> open_messages(const MessagesArgs& args) {
  using ingest::IngestError;
  std::vector<std::filesystem::path> books;
  if (args.address_book) {
    auto found = ingest::find_address_book_databases(*args.address_book);
    if (!found) return std::unexpected(found.error());
    books = std::move(*found);
  }
  if (!args.backup) return ingest::load_messages_index(*args.database, books, args.region);
  const auto backup = ingest::read_backup(*args.backup);
  if (!backup) return std::unexpected(IngestError::Unreadable{"That folder is not an iPhone backup ORVALE can read."});
  if (backup->encrypted) return std::unexpected(IngestError::Unreadable{"That iPhone backup is encrypted."});
  if (!args.address_book) return ingest::open_backup_messages(*backup, true, args.region);
  auto source = ingest::load_messages_index(ingest::backup_messages_path(*backup), books, args.region);
  if (source) source->backup = *backup;
  return source;
}

inline std::optional<std::int64_t> parse_seconds(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Removes the valueless option `flag` from `args` (before the shared parsing, which pairs every
// option with a value); tells whether it was there.
inline bool take_flag(std::vector<std::string_view>& args, std::string_view flag) {
  const auto found = std::find(args.begin(), args.end(), flag);
  if (found == args.end()) return false;
  args.erase(found);
  return true;
}

// Reads --start T and --end T of `option` into `window`; false for a value that is no whole number.
inline bool read_window_option(std::string_view option, std::string_view value, ingest::DateRange& window) {
  const auto seconds = parse_seconds(value);
  if (!seconds) return false;
  if (option == "--start") {
    window.start = *seconds;
  } else if (option == "--end") {
    window.end = *seconds;
  } else {
    return false;
  }
  return true;
}

}  // namespace orvale::dev
