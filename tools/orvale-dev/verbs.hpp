#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orvale::dev {

// One verb: its name, a one-line usage and the routine; exit status 0, or 1 with the error's
// display text on stderr.
struct Verb {
  std::string_view name;
  std::string_view usage;
  int (*run)(std::span<const std::string_view> args);
};

std::span<const Verb> verbs();
const Verb& verb_named(std::string_view name);

// Shared plumbing for the verbs.
std::string read_stdin();
int fail(std::string_view message);  // prints the message to stderr, gives 1
int usage_error(const Verb& verb);

int run_json(std::span<const std::string_view> args);

}  // namespace orvale::dev
