#include <array>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <vector>

#include "verbs.hpp"

namespace orvale::dev {

std::span<const Verb> verbs() {
  static const std::array table{
      Verb{"json", "json RECORD < in.json   (message, voice-measure, sound-event, entry-mark)", run_json},
  };
  return table;
}

const Verb& verb_named(std::string_view name) {
  for (const auto& verb : verbs()) {
    if (verb.name == name) return verb;
  }
  std::abort();  // every verb asks for itself by its own name
}

std::string read_stdin() {
  std::ios::sync_with_stdio(false);
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

int fail(std::string_view message) {
  std::cerr << message << '\n';
  return 1;
}

int usage_error(const Verb& verb) { return fail("usage: orvale-dev " + std::string(verb.usage)); }

}  // namespace orvale::dev

int main(int argc, char** argv) {
  using namespace orvale::dev;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty()) {
    for (const auto& verb : verbs()) {
      if (verb.name == args[0]) return verb.run(std::span(args).subspan(1));
    }
  }
  std::cerr << "usage: orvale-dev VERB ARGS...\n";
  for (const auto& verb : verbs()) std::cerr << "  " << verb.usage << '\n';
  return 2;
}
