// orvale-dev lexicon-coverage FILE: for each non-empty line of FILE, the English test of the
// portrait statistics (the function-word share of its white-space words and the verdict) and the
// word-list categories found, then the share of lines that read as English.
#include <iostream>
#include <sstream>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/portrait/english_share.hpp"
#include "orvale-ingest/signals/message_signals.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

using ingest::json::Writer;

// The portrait contract's `english_coverage`.
constexpr double kEnglishCoverage = 0.25;

int run_lexicon_coverage(Args args) {
  if (args.size() != 1) return usage_error("lexicon-coverage");
  std::istringstream text(read_file(args[0]));
  std::string out;
  Writer w(out);
  w.begin_object();
  w.key("lines");
  w.begin_array();
  std::uint64_t number = 0, counted = 0, english = 0;
  for (std::string line; std::getline(text, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const ingest::EnglishShare share = ingest::english_share(line, kEnglishCoverage);
    if (share.words == 0) continue;
    ++counted;
    english += share.english;
    w.element();
    w.begin_object();
    w.key("line");
    w.unsigned_integer(number);
    w.key("words");
    w.unsigned_integer(share.words);
    w.key("function_words");
    w.unsigned_integer(share.function_words);
    w.key("share");
    w.float32(static_cast<float>(static_cast<double>(share.function_words) / static_cast<double>(share.words)));
    w.key("english");
    w.boolean(share.english);
    w.key("categories");
    w.begin_object();
    for (const auto& [name, count] : ingest::message_signals(line).totals) {
      w.key(name);
      w.unsigned_integer(count);
    }
    w.end_object();
    w.end_object();
  }
  w.end_array();
  w.key("lines_counted");
  w.unsigned_integer(counted);
  w.key("english_lines");
  w.unsigned_integer(english);
  w.key("english_share");
  w.float32(counted == 0 ? 0.0f : static_cast<float>(static_cast<double>(english) / static_cast<double>(counted)));
  w.end_object();
  std::cout << out << '\n';
  return 0;
}

const bool registered = register_verb(
    {"lexicon-coverage", "lexicon-coverage FILE   (one message per line; empty lines skipped)", run_lexicon_coverage});

}  // namespace
}  // namespace orvale::dev
