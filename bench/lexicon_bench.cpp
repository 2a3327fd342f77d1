// The lexicon engine on a contract of the real size (367 lists, 56,501 entries of the stated
// shapes, 1,657 tone words) generated over a made-up vocabulary, and a chat of short messages drawn
// from the same vocabulary with everyday punctuation, pronouns and negators; and the built-in
// contract itself, with the portrait's English test of a message.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvale-ingest/portrait/english_share.hpp"
#include "orvale-ingest/portrait/function_word_lists.hpp"
#include "orvale-ingest/signals/message_signals.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"
#include "orvale-ingest/timeline/tone.hpp"

namespace {

using namespace orvale::ingest;
using J = nlohmann::ordered_json;

// ru_maxrss is the peak resident size of the whole process so far, which Linux gives in KiB, so
// dividing by 1024 yields MiB; it never falls, so it also holds the corpus and any benchmark that
// ran earlier.
double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The 30 fixed words take the lowest ranks, so zipf() picks pronouns, negators and common words
// most often; the rest are 1 to 4 random syllables, about one in nine ending in "'s", with no
// check against repeats. The fixed seed gives the same vocabulary on every run.
std::vector<std::string> make_vocabulary(std::size_t size) {
  static const char* syllables[] = {"ba", "ke", "lo", "mi", "nu", "ra", "si", "to", "ve", "za", "an", "el", "or",
                                    "um", "ip", "ch", "st", "ly", "ing", "ed", "er", "ou", "th", "pr"};
  std::mt19937 random(3);
  std::vector<std::string> words = {"i",   "you", "me",  "we",   "she",  "he",   "they", "not",  "no",  "never",
                                    "dont", "can't", "so", "very", "good", "bad", "love", "hate", "the", "a",
                                    "and", "but", "it", "is", "was", "to", "of", "in", "that", "my"};
  while (words.size() < size) {
    std::string w;
    const int n = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < n; ++k) w += syllables[random() % std::size(syllables)];
    if (random() % 9 == 0) w += "'s";
    words.push_back(std::move(w));
  }
  return words;
}

// A Zipf-like pick: low ranks far more often, as in everyday text.
std::size_t zipf(std::mt19937& random, std::size_t size) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  // u in [0,1) makes pow(size,u) fall in [1,size), so the cast minus one never underflows; the
  // rank is log-uniform. For size 12000 and u = 0.5, pow gives about 109.5, which yields rank 108;
  // u = 0 yields rank 0.
  return std::min(size - 1, static_cast<std::size_t>(std::pow(static_cast<double>(size), u(random))) - 1);
}

// A token for an entry: everyday words often, the long tail as often (lists hold rare words too).
const std::string& entry_token(std::mt19937& random, const std::vector<std::string>& vocabulary) {
  // The first draw's parity picks the branch: half the picks follow zipf(), half are uniform over
  // the whole vocabulary.
  return vocabulary[random() % 2 ? zipf(random, vocabulary.size()) : random() % vocabulary.size()];
}

// The built-in contract supplies the structure (list names, tone tables, scope); only every list's
// entries and the tone words are replaced.
std::string generated_contract(const std::vector<std::string>& vocabulary) {
  J contract = J::parse(built_in_lexicons_text());
  std::mt19937 random(7);
  // As stated: 56,501 entries, 49,179 of them distinct, of these token counts; 2,843 prefix entries
  // and 134 start-of-message entries.
  const std::vector<int> token_weights = {17744, 8443, 8800, 8294, 5000, 3000, 2000, 1500, 800, 400, 300, 220};
  // The weights sum to 56,501, one per stated entry, and index k gives an entry of k+1 tokens:
  // single tokens have 17,744 of 56,501, about 31%.
  std::discrete_distribution<int> tokens_of(token_weights.begin(), token_weights.end());
  std::unordered_set<std::string> seen;
  std::vector<std::string> distinct;
  while (distinct.size() < 49179) {
    const int n = 1 + tokens_of(random);
    // One entry in 420 is anchored with "^", about 134 of 56,501.
    std::string entry = random() % 420 == 0 ? "^" : "";
    for (int t = 0; t < n; ++t) {
      if (t > 0) entry += ' ';
      entry += entry_token(random, vocabulary);
    }
    // About one in 20 entries longer than 4 characters has its last character swapped for '*',
    // about 2,825 of 56,501.
    if (random() % 20 == 0 && entry.size() > 4) {  // a prefix pattern ends the last token
      entry.pop_back();
      entry += '*';
    }
    // Repeats are dropped and drawn again, so exactly 49,179 distinct entries come out.
    if (seen.insert(entry).second) distinct.push_back(std::move(entry));
  }
  // The pointers are gathered first so that the pushes below can go straight into each list's
  // emptied array.
  std::vector<J*> lists;
  for (auto& [name, list] : contract["lists"].items()) {
    (void)name;
    list["entries"] = J::array();
    lists.push_back(&list["entries"]);
  }
  // Round robin puts each distinct entry in some list at least once; the 7,322 extra pushes then
  // repeat random entries in random lists, reaching 56,501.
  for (std::size_t k = 0; k < distinct.size(); ++k) lists[k % lists.size()]->push_back(distinct[k]);
  for (std::size_t k = distinct.size(); k < 56501; ++k)  // entries that stand in a second list
    lists[random() % lists.size()]->push_back(distinct[random() % distinct.size()]);
  J words = J::object();
  // A fixed stride walks the vocabulary, skipping words with an apostrophe; a word met again only
  // overwrites its key, so the loop runs until 1,657 distinct keys exist.
  for (std::size_t k = 0; words.size() < 1657; ++k) {
    const std::string& w = vocabulary[(k * 7919) % vocabulary.size()];
    if (w.find('\'') != std::string::npos) continue;
    // random() % 8 - 4 gives -4 to 3; shifting 0 and above up by one maps 0 to 1 and 3 to 4,
    // leaving -4 to -1 and 1 to 4.
    int valence = static_cast<int>(random() % 8) - 4;  // -4 to 4, never 0
    if (valence >= 0) ++valence;
    words[w] = valence;
  }
  contract["tone"]["words"] = words;
  // The contract goes out as text, so compiling it also times build_lexicon's parse.
  return contract.dump(2);
}

struct Corpus {
  std::string contract;
  std::vector<std::string> messages;
};

// Built once on first call; the benchmarks call it before their loops, so generation is never
// timed.
const Corpus& corpus() {
  static const Corpus c = [] {
    const std::vector<std::string> vocabulary = make_vocabulary(12000);
    Corpus corpus;
    corpus.contract = generated_contract(vocabulary);
    std::mt19937 random(11);
    static const char* tails[] = {"", "", "", ".", "!", "?", " :)", "!!", "...", " \xF0\x9F\x98\x82", ","};
    // 200,000 messages of at least 42 characters; pop_back drops the final separator's space, so
    // after a ", " a comma stays before the tail.
    for (int m = 0; m < 200000; ++m) {
      std::string text;
      while (text.size() < 42) {
        std::string word = vocabulary[zipf(random, vocabulary.size())];
        if (random() % 12 == 0) word[0] = static_cast<char>(std::toupper(word[0]));
        text += word;
        text += random() % 8 == 0 ? ", " : " ";
      }
      text.pop_back();
      text += tails[random() % std::size(tails)];
      corpus.messages.push_back(std::move(text));
    }
    return corpus;
  }();
  return c;
}

// One compiled lexicon shared by every per-message benchmark and by the entry count below.
const CompiledLexicon& generated_lexicon() {
  static const CompiledLexicon lexicon = build_lexicon(corpus().contract);
  return lexicon;
}

void BM_CompileRealSizeContract(benchmark::State& state) {
  const std::string& text = corpus().contract;
  for (auto _ : state) {
    // Held in a unique_ptr so it can be destroyed while timing is paused: destruction stays out of
    // the figure.
    auto lexicon = std::make_unique<CompiledLexicon>(build_lexicon(text));
    benchmark::DoNotOptimize(lexicon->matcher.entry_count());
    state.PauseTiming();  // the process never releases its lexicon
    lexicon.reset();
    state.ResumeTiming();
  }
  state.counters["contract_bytes"] = static_cast<double>(text.size());
  // Read from the shared lexicon, which is compiled here once if no other benchmark has done so.
  state.counters["distinct_entries"] = static_cast<double>(generated_lexicon().matcher.entry_count());
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_CompileRealSizeContract)->Unit(benchmark::kMillisecond);

// The built-in contract as it is written (its lists, tone tables and scope), compiled on first use.
void BM_CompileBuiltInContract(benchmark::State& state) {
  for (auto _ : state) {
    auto lexicon = std::make_unique<CompiledLexicon>(build_lexicon(built_in_lexicons_text()));
    benchmark::DoNotOptimize(lexicon->matcher.entry_count());
    state.PauseTiming();
    lexicon.reset();
    state.ResumeTiming();
  }
  state.counters["contract_bytes"] = static_cast<double>(built_in_lexicons_text().size());
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_CompileBuiltInContract)->Unit(benchmark::kMillisecond);

// The portrait's English test of one message against the built-in contract.
void BM_EnglishShare(benchmark::State& state) {
  // English lines, two non-English ones and a single word; compiled_lexicon() and the function
  // word lists are touched before the loop, so first-use compilation is not timed.
  static const char* lines[] = {
      "hey are you still coming over tonight?",
      "yeah I'll be there around 7, do you want me to bring anything",
      "did you see what she posted on instagram last night",
      "I'm running a bit late, the train is delayed again",
      "honestly I think it went really well, they said they'd let me know by friday",
      "ich bin so m\u00FCde, ich k\u00F6nnte eine woche lang schlafen",
      "no pasa nada, lo hacemos ma\u00F1ana",
      "lol",
  };
  (void)compiled_lexicon();
  (void)portrait_function_word_lists();
  std::size_t i = 0, bytes = 0;
  for (auto _ : state) {
    // Cycles through the eight lines; bytes adds each line's real length for the throughput
    // figure.
    const char* text = lines[i++ % std::size(lines)];
    benchmark::DoNotOptimize(english_share(text, 0.25).english);
    bytes += std::strlen(text);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_EnglishShare);

// Walks the 200,000 messages in order, wrapping at the end; corpus and lexicon are built before
// the loop, so each timed step is only the call in each.
template <class Each> void over_messages(benchmark::State& state, Each&& each) {
  const auto& messages = corpus().messages;
  (void)generated_lexicon();
  std::size_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string& text = messages[i];
    each(text);
    bytes += text.size();
    // Wraps back to zero without a modulo, so i stays a valid index.
    i = i + 1 == messages.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["peak_rss_mb"] = peak_rss_mb();
}

// Tone and signals on the same message, to compare against each one alone below.
void BM_ToneAndSignals(benchmark::State& state) {
  over_messages(state, [](const std::string& text) {
    benchmark::DoNotOptimize(lexicon_tone(generated_lexicon(), text, MessageKind::text).tone_x100);
    benchmark::DoNotOptimize(message_signals(generated_lexicon(), text).totals.size());
  });
}
BENCHMARK(BM_ToneAndSignals);

void BM_Tone(benchmark::State& state) {
  over_messages(state, [](const std::string& text) {
    benchmark::DoNotOptimize(lexicon_tone(generated_lexicon(), text, MessageKind::text).tone_x100);
  });
}
BENCHMARK(BM_Tone);

void BM_Signals(benchmark::State& state) {
  over_messages(state, [](const std::string& text) {
    benchmark::DoNotOptimize(message_signals(generated_lexicon(), text).totals.size());
  });
}
BENCHMARK(BM_Signals);

// For comparison: every measure counted by its own scan over its own indexes.
void BM_MeasureByMeasureScan(benchmark::State& state) {
  // Tokens, their ids and the scope layout are computed once per message, then every compiled
  // measure of each family and the emotion words is counted by its own call; the total only keeps
  // the work from being optimised away.
  const CompiledLexicon& lexicon = generated_lexicon();
  over_messages(state, [&](const std::string& text) {
    const LexiconTokens tokens = tokenize_words(text);
    const auto ids = lexicon.vocabulary.ids_of(tokens.texts);
    const ScopeLayout layout = lexicon_scope_match(lexicon.scope, text, tokens.texts, ids);
    std::uint64_t total = 0;
    for (const auto* family : {&lexicon.rates, &lexicon.function_words, &lexicon.politeness, &lexicon.affection,
                               &lexicon.rituals, &lexicon.threads}) {
      for (const CompiledMeasure& m : *family) total += count_measure_matches(m, tokens.texts, ids, layout);
    }
    total += count_measure_matches(lexicon.emotion_words, tokens.texts, ids, layout);
    benchmark::DoNotOptimize(total);
  });
}
BENCHMARK(BM_MeasureByMeasureScan);

}  // namespace
