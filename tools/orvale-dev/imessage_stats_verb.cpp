// orvale-dev imessage-stats (DB | --backup FOLDER) (dashboard [--limit N] | top --limit N [--no-groups]
// | words | contacts | groups) [--addressbook DIR] [--region R]: the overview figures of a whole
// Messages database as JSON.
#include <iostream>

#include "imessage_records.hpp"
#include "imessage_source_args.hpp"

namespace orvale::dev {
namespace {

// Shared by the subcommands whose result can fail: the error's display text goes to stderr with
// exit code 1, otherwise the value is printed as JSON.
template <class T> int print(const ingest::IngestResult<T>& result) {
  if (!result) return fail(ingest::display_error_text(result.error()));
  std::cout << ingest::json::to_json(*result, 2) << '\n';
  return 0;
}

int run_imessage_stats(Args args) {
  std::vector<std::string_view> rest(args.begin(), args.end());
  // --no-groups is taken out first because parse_messages_args pairs every "--" option with the
  // following argument.
  const bool no_groups = take_flag(rest, "--no-groups");
  const auto parsed = parse_messages_args(rest);
  if (!parsed || parsed->positional.size() != 1) return usage_error("imessage-stats");
  std::optional<std::int64_t> limit;
  // --limit is the only extra option allowed; parse_seconds serves here as a plain integer parser,
  // a negative value is refused, and a repeated --limit keeps the last one.
  for (const auto& [name, value] : parsed->extra) {
    const auto n = parse_seconds(value);
    if (name != "--limit" || !n || *n < 0) return usage_error("imessage-stats");
    limit = *n;
  }
  const auto what = parsed->positional.front();
  const bool known = what == "dashboard" || what == "top" || what == "words" || what == "contacts" || what == "groups";
  // top needs --limit, --limit is allowed only with dashboard or top, and --no-groups only with
  // top; "words --limit 5" is therefore a usage error.
  if (!known || (what == "top" && !limit) || (limit && what != "dashboard" && what != "top") ||
      (no_groups && what != "top"))
    return usage_error("imessage-stats");

  auto source = open_messages(*parsed);
  if (!source) return fail(ingest::display_error_text(source.error()));
  // Without --limit, dashboard uses 10.
  const auto count = static_cast<std::size_t>(limit.value_or(10));
  if (what == "dashboard") return print(ingest::messages_dashboard(*source, count));
  if (what == "top") return print(ingest::messages_top_contacts(*source, count, no_groups));
  if (what == "words") return print(ingest::messages_contact_stats(*source));
  if (what == "groups") return print(ingest::messages_group_chats(*source));
  // contacts prints messages_contact_list's value directly, with no error path.
  std::cout << ingest::json::to_json(ingest::messages_contact_list(*source), 2) << '\n';
  return 0;
}

const bool registered = register_verb({"imessage-stats",
                                       "imessage-stats (DB | --backup FOLDER) (dashboard [--limit N] | top --limit N "
                                       "[--no-groups] | words | contacts | groups) [--addressbook DIR] [--region R]",
                                       run_imessage_stats});

}  // namespace
}  // namespace orvale::dev
