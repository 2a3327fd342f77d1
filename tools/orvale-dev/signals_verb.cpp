// orvale-dev signals [FILE] [--kind text|image|attachment|voice]: the message signals of a text
// (stdin or FILE) and its scores against the built-in lexicons, as JSON.
#include <algorithm>
#include <iostream>
#include <optional>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/signals/message_signals.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/timeline/tone.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

using ingest::json::Writer;

// Writes one object with a key per name in order. If counts holds one more entry than names, that
// extra last entry is written as "big_words". For example, three names with four counts give three
// named keys and then big_words.
template <std::size_t N>
void write_counts(Writer& w, std::string_view key, const std::array<std::string_view, N>& names, const auto& counts) {
  w.key(key);
  w.begin_object();
  for (std::size_t i = 0; i < N; ++i) {
    w.key(names[i]);
    w.unsigned_integer(counts[i]);
  }
  if (counts.size() > N) {
    w.key("big_words");
    w.unsigned_integer(counts[N]);
  }
  w.end_object();
}

// Each string is preceded by element() inside the array. An empty vector yields an empty array.
void write_texts(Writer& w, std::string_view key, std::vector<std::string> texts) {
  w.key(key);
  w.begin_array();
  for (const std::string& text : texts) {
    w.element();
    w.string(text);
  }
  w.end_array();
}

std::string scores_json(const ingest::MessageScores& s) {
  std::string out;
  Writer w(out);
  w.begin_object();
  write_counts(w, "rates", ingest::kRateMeasures, s.rates);
  write_counts(w, "function_words", ingest::kFunctionWordMeasures, s.function_words);
  write_counts(w, "politeness", ingest::kPolitenessMeasures, s.politeness);
  w.key("tone_x100");
  w.signed_integer(s.tone_x100);
  w.key("words");
  w.unsigned_integer(s.words);
  w.key("negative_and_swearing");
  w.unsigned_integer(s.negative_and_swearing);
  write_texts(w, "emotion_words", s.emotion_words);
  // The emoji are copied into a vector and sorted by code point, so the output order does not
  // depend on the order s.emoji yields them.
  std::vector<char32_t> emoji(s.emoji.begin(), s.emoji.end());
  std::sort(emoji.begin(), emoji.end());
  std::vector<std::string> emoji_texts;
  // Each code point is UTF-8 encoded into its own new string.
  for (const char32_t c : emoji) ingest::utf8::append(emoji_texts.emplace_back(), c);
  write_texts(w, "emoji", emoji_texts);
  // Topic words are likewise sorted by byte order before they are written.
  std::vector<std::string> topics(s.topic_words.begin(), s.topic_words.end());
  std::sort(topics.begin(), topics.end());
  write_texts(w, "topic_words", topics);
  // The flags are written as booleans in this fixed order after the lists.
  const std::pair<std::string_view, bool> flags[] = {
      {"good_morning", s.good_morning}, {"good_night", s.good_night}, {"love_you", s.love_you},
      {"pet_names", s.pet_names},       {"compliments", s.compliments}, {"question", s.question},
      {"text_message", s.text_message}, {"closing", s.closing},         {"opening", s.opening},
      {"play", s.play}};
  for (const auto& [name, value] : flags) {
    w.key(name);
    w.boolean(value);
  }
  w.end_object();
  return out;
}

int run_signals(Args args) {
  std::optional<std::string_view> path;
  ingest::MessageKind kind = ingest::MessageKind::text;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--kind" && i + 1 < args.size()) {
      // A --kind name that vocab_from_name does not know is a usage error, not a failure, so the
      // exit status is 2.
      const auto named = ingest::json::vocab_from_name<ingest::MessageKind>(args[++i]);
      if (!named) return usage_error("signals");
      kind = *named;
    } else if (!path && !args[i].starts_with("--")) {
      path = args[i];
    } else {
      return usage_error("signals");
    }
  }
  const std::string text = path ? read_file(*path) : read_stdin();
  // The signals ignore --kind and use only the text; the scores use both. The signals JSON is
  // spliced in as text from message_signals_json.
  std::cout << "{\"signals\":" << ingest::message_signals_json(ingest::message_signals(text))
            << ",\"scores\":" << scores_json(ingest::lexicon_tone(text, kind)) << "}\n";
  return 0;
}

const bool registered = register_verb(
    {"signals", "signals [FILE] [--kind text|image|attachment|voice]   (text on stdin without FILE)", run_signals});

}  // namespace
}  // namespace orvale::dev
