/*
 * Keeps the table of verbs and the helpers every verb shares, and dispatches the command line.
 * Each verb file adds itself through register_verb during static initialisation, and main runs the
 * verb named by the first argument with the arguments that follow it. The exit codes are 1 from
 * fail and from an unreadable file, and 2 for usage errors or an unknown verb.
 */
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <vector>

#include "verbs.hpp"

namespace orvale::dev {
namespace {

// A function-local static, so the map exists before any verb file's initialiser calls
// register_verb, whatever order the files are initialised in.
std::map<std::string_view, Verb>& registry() {
  static std::map<std::string_view, Verb> verbs;
  return verbs;
}

}  // namespace

bool register_verb(const Verb& verb) {
  // For a duplicate name, emplace keeps the verb registered first.
  registry().emplace(verb.name, verb);
  return true;
}

std::string read_stdin() {
  std::ios::sync_with_stdio(false);
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

// Ends the process with exit code 1 instead of returning when the file cannot be opened.
std::string read_file(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) {
    std::cerr << "cannot read " << path << '\n';
    std::exit(1);
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int fail(std::string_view message) {
  std::cerr << message << '\n';
  return 1;
}

// at throws if the name was never registered.
int usage_error(std::string_view verb_name) {
  std::cerr << "usage: orvale-dev " << registry().at(verb_name).usage << '\n';
  return 2;
}

}  // namespace orvale::dev

int main(int argc, char** argv) {
  using namespace orvale::dev;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty()) {
    if (auto it = registry().find(args[0]); it != registry().end()) return it->second.run(Args(args).subspan(1));
  }
  std::cerr << "usage: orvale-dev VERB ARGS...\n";
  for (const auto& [name, verb] : registry()) std::cerr << "  " << verb.usage << '\n';
  return 2;
}
