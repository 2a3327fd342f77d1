// The shared text routines on inputs of realistic size: word counting over mixed Latin text, HTML
// reduction of a 50 MB page (and of hostile HTML without closing tags), and the normalisation of a
// million short messages.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/word_count.hpp"

namespace {

using namespace orvale::ingest;

constexpr const char* kWords[] = {
    "the", "and", "you", "are", "coming", "tonight", "don't", "can\u2019t", "caf\u00E9", "na\u00EFve",
    "M\u00FCller", "se\u00F1or", "\u00E9t\u00E9", "\u0142\u00F3d\u017A", "12:30", "3.14", "1,000", "e-mail",
    "ok", "see", "there", "really", "what", "time", "is", "it", "\u2014", "\U0001F600", "(maybe)", "\"quoted\"",
};

// Mixed Latin text: words, punctuation, accents, numbers, an emoji now and then, line breaks.
std::string mixed_latin_text(std::size_t bytes) {
  std::mt19937_64 rng(7);
  std::string out;
  out.reserve(bytes + 64);
  while (out.size() < bytes) {
    out += kWords[rng() % std::size(kWords)];
    const auto r = rng() % 20;
    out += r == 0 ? ".\n" : r == 1 ? ", " : r == 2 ? "! " : " ";
  }
  return out;
}

void BM_CountTextWords(benchmark::State& state) {
  const std::string text = mixed_latin_text(16u << 20);
  for (auto _ : state) benchmark::DoNotOptimize(count_text_words(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountTextWords)->Unit(benchmark::kMillisecond);

// One call per message: what the importers do.
void BM_CountTextWordsPerMessage(benchmark::State& state) {
  const std::string text = mixed_latin_text(16u << 20);
  std::vector<std::string_view> messages;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = std::min<std::size_t>(40 + i % 80, text.size() - i);
    messages.push_back(std::string_view(text).substr(i, n));
    i += n;
  }
  for (auto _ : state) {
    std::uint64_t words = 0;
    for (const auto m : messages) words += count_text_words(m);
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountTextWordsPerMessage)->Unit(benchmark::kMillisecond);

// A journal export page: head with styles and scripts, then paragraphs with markup and references.
std::string html_page(std::size_t bytes) {
  std::mt19937_64 rng(11);
  std::string out =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Journal</title>"
      "<style>body { font: 14px sans-serif } p { margin: 0 }</style>"
      "<script>window.onload = function () { return 1 < 2; };</script></head><body>\n";
  out.reserve(bytes + 256);
  while (out.size() < bytes) {
    out += "<div class=\"entry\"><h2>Entry</h2><p>";
    const auto n = 20 + rng() % 60;
    for (std::size_t i = 0; i < n; ++i) {
      const auto r = rng() % 12;
      if (r == 0) out += "<b>";
      out += kWords[rng() % std::size(kWords)];
      if (r == 0) out += "</b>";
      out += r == 1 ? " &amp; " : r == 2 ? "&nbsp;" : r == 3 ? "<br>" : " ";
    }
    out += "</p></div>\n";
  }
  out += "</body></html>";
  return out;
}

void BM_HtmlToPlainText(benchmark::State& state) {
  const std::string html = html_page(50u << 20);
  for (auto _ : state) benchmark::DoNotOptimize(html_to_plain_text(html));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlToPlainText)->Unit(benchmark::kMillisecond);

// Hostile HTML: 10 MB of head, style and script openings that never close, and stray "<".
void BM_HtmlToPlainTextUnclosed(benchmark::State& state) {
  std::string html;
  while (html.size() < (10u << 20)) html += "<head x><style><script>a < b </head <br";
  for (auto _ : state) benchmark::DoNotOptimize(html_to_plain_text(html));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlToPlainTextUnclosed)->Unit(benchmark::kMillisecond);

// A million short messages: mostly ASCII, some accented, some decomposed, some with CR LF or marks.
std::vector<std::string> short_messages(std::size_t n) {
  std::mt19937_64 rng(3);
  const char* extras[] = {"", "", "", "", "", "", "\r\n", "e\u0301", "\u200E", "\uFFFC", "\u00E9"};
  std::vector<std::string> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::string m;
    const auto len = 2 + rng() % 14;
    for (std::size_t w = 0; w < len; ++w) {
      if (w) m += ' ';
      m += kWords[rng() % std::size(kWords)];
      m += extras[rng() % std::size(extras)];
    }
    out.push_back(std::move(m));
  }
  return out;
}

void BM_NormalizeMillionMessages(benchmark::State& state) {
  const auto messages = short_messages(1'000'000);
  std::size_t bytes = 0;
  for (const auto& m : messages) bytes += m.size();
  for (auto _ : state) {
    for (const auto& m : messages) benchmark::DoNotOptimize(normalize_text(m));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NormalizeMillionMessages)->Unit(benchmark::kMillisecond);

}  // namespace
