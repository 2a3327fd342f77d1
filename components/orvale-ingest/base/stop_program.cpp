/*
 * Writes the message and a newline to stderr, flushes it, and aborts the process.
 */
#include "orvale-ingest/base/stop_program.hpp"

#include <cstdio>
#include <cstdlib>

namespace orvale::ingest {

void stop_program(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace orvale::ingest
