// orvale-dev backups ROOT...: the iPhone backups under the given backup roots, newest first.
#include <iostream>

#include "orvale-ingest/sources/imessage/imessage.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_backups(Args args) {
  if (args.empty()) return usage_error("backups");
  std::vector<std::filesystem::path> roots(args.begin(), args.end());
  const auto backups = ingest::list_backups(roots);
  if (!backups) return fail(ingest::display_error_text(backups.error()));
  std::cout << ingest::json::to_json(*backups, 2) << '\n';
  return 0;
}

const bool registered = register_verb({"backups", "backups ROOT...", run_backups});

}  // namespace
}  // namespace orvale::dev
