#pragma once
#include <span>
#include <string>
#include <string_view>

namespace orvale::dev {

using Args = std::span<const std::string_view>;

// One verb: its name, a one-line usage and the routine. The routine gives the exit status: 0, or 1
// with the error's display text on stderr.
struct Verb {
  std::string_view name;
  std::string_view usage;
  int (*run)(Args args);
};

// Each verb file registers itself: `const bool registered = register_verb({...});`
bool register_verb(const Verb& verb);

// Shared plumbing for the verbs.
std::string read_stdin();
std::string read_file(std::string_view path);  // the bytes; exits with status 1 when unreadable
int fail(std::string_view message);            // prints the message to stderr, gives 1
int usage_error(std::string_view verb_name);   // prints the verb's usage, gives 2

}  // namespace orvale::dev
