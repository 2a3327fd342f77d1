#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

TEST(NormalizeText, LineBreaksMarksAndComposition) {
  const struct {
    const char* name;
    std::string text;
    std::string normalized;
  } cases[] = {
      {"CR LF and a lone CR", "a\r\nb\rc", "a\nb\nc"},
      {"CR CR LF", "a\r\r\nb", "a\n\nb"},
      {"CR at the end", "a\r", "a\n"},
      {"only U+FFFC and U+200E", "\uFFFC\u200E\uFFFC", ""},
      {"the CR test looks at the next input character", "a\r\u200E\nb", "a\n\nb"},
      {"e and U+0301 compose", "caf" "e\u0301", "caf\u00E9"},
      {"a mark dropped between letters lets them compose", "e\u200E\u0301", "\u00E9"},
      {"canonical reordering", "a\u0323\u0302" "b", "\u1EAD" "b"},
      {"singleton decomposition", "\u212B", "\u00C5"},  // ANGSTROM SIGN
      {"Hangul jamo compose", "\u1100\u1161", "\uAC00"},
      {"already NFC", "na\u00EFve \U0001F600", "na\u00EFve \U0001F600"},
      {"trailing white space kept when not cut", "hi \n", "hi \n"},
      {"ill-formed bytes become U+FFFD", "a\xFF" "b", "a\uFFFD" "b"},
      {"a dropped mark joins no stray bytes", "\xE2\x80\uFFFC\x8E", "\uFFFD\uFFFD"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_text(c.text), c.normalized) << c.name;
}

TEST(NormalizeText, CutAtTwentyThousandCodePoints) {
  const std::string exact(20'000, 'x');
  EXPECT_EQ(normalize_text(exact), exact);

  // 20,001 code points whose 20,000th is a space: cut, then the kept part loses its trailing space.
  std::string over = std::string(19'999, 'x') + " y";
  EXPECT_EQ(utf8::count_code_points(normalize_text(over)), 19'999u);
  EXPECT_EQ(normalize_text(over), std::string(19'999, 'x'));

  // Exactly 20,000 code points ending in white space keep it.
  const std::string spaced = std::string(19'998, 'x') + " \n";
  EXPECT_EQ(normalize_text(spaced), spaced);

  // Multi-byte code points count once; the cut falls between code points.
  std::string wide;
  for (int i = 0; i < 20'005; ++i) wide += "\u00E9";
  const std::string cut = normalize_text(wide);
  EXPECT_EQ(utf8::count_code_points(cut), 20'000u);
  EXPECT_TRUE(utf8::is_valid(cut));

  // The cut is counted after composition: 20,001 decomposed pairs compose to 20,001 code points.
  std::string decomposed;
  for (int i = 0; i < 20'001; ++i) decomposed += "e\u0301";
  EXPECT_EQ(utf8::count_code_points(normalize_text(decomposed)), 20'000u);

  // Other White_Space than the ASCII space is removed after a cut.
  const std::string ideographic = std::string(19'998, 'x') + "\u3000\u00A0z";
  EXPECT_EQ(normalize_text(ideographic), std::string(19'998, 'x'));
}

TEST(CleanPersonName, Table) {
  const struct {
    const char* name;
    std::string typed;
    std::optional<std::string> cleaned;
  } cases[] = {
      {"control character inside, spaces around", "  Ja\x07ne  ", "Jane"},
      {"tabs and line feeds are controls", "\tAnn\n", "Ann"},
      {"C1 controls", "Bo\u0085b", "Bob"},
      {"seven digits in two groups", "Jane 555 1234", std::nullopt},
      {"six digits", "Jane 555123", "Jane 555123"},
      {"an at sign", "jane@example.com", std::nullopt},
      {"empty after cleaning", " \x01 ", std::nullopt},
      {"decomposed letter composes", "Zoe\u0308", "Zo\u00EB"},
      {"digits of other scripts and fractions count", "Ann \u0661\u0662\u0663\u00B2\u00BD\u2160\u2161", std::nullopt},
      {"six numerics of mixed kinds pass", "Ann \u0661\u0662\u0663\u00B2\u00BD\u2160", "Ann \u0661\u0662\u0663\u00B2\u00BD\u2160"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_person_name(c.typed), c.cleaned) << c.name;
}

TEST(CleanPersonName, KeepsAtMostOneHundredCodePoints) {
  std::string long_name;
  for (int i = 0; i < 150; ++i) long_name += "\u00E9";
  std::string first_hundred;
  for (int i = 0; i < 100; ++i) first_hundred += "\u00E9";
  EXPECT_EQ(clean_person_name(long_name), first_hundred);

  // The cut can leave a space at the end, which the second trim removes.
  const std::string spaced = std::string(99, 'a') + " bbb";
  EXPECT_EQ(clean_person_name(spaced), std::string(99, 'a'));
}

}  // namespace
}  // namespace orvale::ingest
