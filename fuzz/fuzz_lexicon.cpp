// Feeds arbitrary bytes as a message text to the lexicon engine with the built-in contract. None
// may fail, and each keeps its promises: sentences are ascending, non-empty and within the text,
// every category total is the sum over the sentences, the scope layout is empty or one flag per
// token, and a message of no words has no tone.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orvale-ingest/signals/message_signals.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"
#include "orvale-ingest/timeline/tone.hpp"

namespace {

using namespace orvale::ingest;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CompiledLexicon& lexicon = compiled_lexicon();

  const LexiconTokens tokens = tokenize_words(text);
  const auto ids = lexicon.vocabulary.ids_of(tokens.texts);
  const ScopeLayout layout = lexicon_scope_match(lexicon.scope, text, tokens.texts, ids);
  check(layout.empty() || layout.size() == tokens.texts.size());

  const MessageSignals signals = message_signals(text);
  const std::size_t length = utf8::count_code_points(text);
  std::uint64_t previous_end = 0;
  CategoryCounts sum;
  for (const SignalSentence& sentence : signals.sentences) {
    check(sentence.start < sentence.end && sentence.end <= length && sentence.start >= previous_end);
    previous_end = sentence.end;
    for (const auto& [name, count] : sentence.categories) {
      check(count > 0);
      sum[name] += count;
    }
  }
  check(sum == signals.totals);

  const MessageScores scores = lexicon_tone(text, MessageKind::text);
  check(scores.words > 0 || scores.tone_x100 == 0);
  check(scores.negative_and_swearing == scores.rates[3] + scores.rates[11]);
  return 0;
}
