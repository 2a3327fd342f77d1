// orvale-dev backups ROOT...: the iPhone backups under the given backup roots, newest first.
#include <iostream>

#include "orvale-ingest/sources/imessage/backup.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_backups(Args args) {
  if (args.empty()) return usage_error("backups");
  std::vector<std::filesystem::path> roots(args.begin(), args.end());
  std::cout << ingest::json::to_json(ingest::list_backups(roots), 2) << '\n';
  return 0;
}

const bool registered = register_verb({"backups", "backups ROOT...", run_backups});

}  // namespace
}  // namespace orvale::dev
