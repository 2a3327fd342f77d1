#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvale-ingest/redact/redact.hpp"

namespace orvale::ingest {
namespace {

using K = RedactionKind;

struct Case {
  const char* region;
  std::string input;
  std::string expected;
  std::vector<std::pair<K, std::string>> hits;
};

void check_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const RedactedText out = redact_text(c.input, c.region);
    EXPECT_EQ(out.text, c.expected) << c.region << " " << c.input;
    std::vector<std::pair<K, std::string>> hits;
    for (const RedactionHit& hit : out.hits) hits.emplace_back(hit.kind, hit.original);
    EXPECT_EQ(hits, c.hits) << c.region << " " << c.input;
  }
}

TEST(RedactText, EmptyAndCleanTextsComeBackUnchanged) {
  check_cases({
      {"US", "", "", {}},
      {"US", "See you at 7:30 on 12/05, it's $1,299.99 (order 123456).", "See you at 7:30 on 12/05, it's $1,299.99 (order 123456).", {}},
      {"US", "Ann told Bob about https://www.instagram.com/annlee", "Ann told Bob about https://www.instagram.com/annlee", {}},
  });
}

TEST(RedactText, EmailAddresses) {
  check_cases({
      {"US", "write to ann.lee+news@mail.example.co.uk.", "write to [email].", {{K::email, "ann.lee+news@mail.example.co.uk"}}},
      {"US", "Ann@Example.COM, or <bob@x.org>!", "[email], or <[email]>!", {{K::email, "Ann@Example.COM"}, {K::email, "bob@x.org"}}},
      {"US", "mail ann dot lee at gmail dot com please", "mail [email] please", {{K::email, "ann dot lee at gmail dot com"}}},
      {"US", "mail Ann Dot Lee AT Gmail DOT Com", "mail [email]", {{K::email, "Ann Dot Lee AT Gmail DOT Com"}}},
      {"US", "mail ann dot lee at gmail dot xy", "mail ann dot lee at gmail dot xy", {}},
      // Ends in a listed word that goes on: no boundary after it.
      {"US", "ann at gmail dot comet", "ann at gmail dot comet", {}},
      // An address in a link's query is part of the one link hit.
      {"US", "open https://example.com/?to=ann@x.org now", "open [url: example.com] now",
       {{K::url, "https://example.com/?to=ann@x.org"}}},
      // The social security number after the address starts its own stretch.
      {"US", "ann@x.org123-45-6789", "[email][gov_id]", {{K::email, "ann@x.org"}, {K::gov_id, "123-45-6789"}}},
  });
}

TEST(RedactText, WebLinks) {
  check_cases({
      {"US", "listen https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC?si=abc", "listen [url: Spotify song]",
       {{K::url, "https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC?si=abc"}}},
      {"US", "listen https://open.spotify.com/track/4uLU6hMC", "listen https://open.spotify.com/track/4uLU6hMC", {}},
      {"US", "https://www.youtube.com/watch?v=dQw4w9WgXcQ", "[url: YouTube video]", {{K::url, "https://www.youtube.com/watch?v=dQw4w9WgXcQ"}}},
      {"US", "https://youtu.be/dQw4w9WgXcQ?t=42", "[url: YouTube video]", {{K::url, "https://youtu.be/dQw4w9WgXcQ?t=42"}}},
      {"US", "https://youtube.com/shorts/abc?feature=share", "[url: YouTube Short]", {{K::url, "https://youtube.com/shorts/abc?feature=share"}}},
      {"US", "https://www.dropbox.com/s/abc/report.pdf?dl=0", "[url: Dropbox PDF file]", {{K::url, "https://www.dropbox.com/s/abc/report.pdf?dl=0"}}},
      {"US", "(see https://example.org/a?b=1).", "(see [url: example.org]).", {{K::url, "https://example.org/a?b=1"}}},
      {"US", "www.example.org/clip.mp4?x=1", "[url: video file on example.org]", {{K::url, "www.example.org/clip.mp4?x=1"}}},
      {"US", "HTTPS://M.YOUTUBE.COM/watch?v=1", "[url: YouTube video]", {{K::url, "HTTPS://M.YOUTUBE.COM/watch?v=1"}}},
      {"US", "https://bob:pw@example.com/", "[url: example.com]", {{K::url, "https://bob:pw@example.com/"}}},
      {"US", "https://example.com/orders/12345678", "[url: example.com]", {{K::url, "https://example.com/orders/12345678"}}},
      {"US", "https://example.com/share/AbCdEfGhIjKlMn12", "[url: example.com]", {{K::url, "https://example.com/share/AbCdEfGhIjKlMn12"}}},
      {"US", "https://example.com/share/AbCdEfGhIjKlMnOp", "https://example.com/share/AbCdEfGhIjKlMnOp", {}},
      {"US", "https://example.com/share/AbCdEfGhIjKl123", "https://example.com/share/AbCdEfGhIjKl123", {}},
      {"US", "https://join.robinhood.com/annl?x=1", "[url: join.robinhood.com referral link]", {{K::url, "https://join.robinhood.com/annl?x=1"}}},
      // A link ends at white space of any script, "<", ">" and the double quote.
      {"US", "\"https://x.org/?a=1\"\u00a0ok", "\"[url: x.org]\"\u00a0ok", {{K::url, "https://x.org/?a=1"}}},
  });
}

TEST(RedactText, UrlNotesByExactOriginal) {
  const UrlNotes notes{{"https://youtu.be/x?t=1", "\"Song\" by Band"}, {"https://youtu.be/y", "unused"}};
  const RedactedText out = redact_text("a https://youtu.be/x?t=1. b https://youtu.be/x?t=2", "US", notes);
  EXPECT_EQ(out.text, "a [url: YouTube video \"Song\" by Band]. b [url: YouTube video]");
  ASSERT_EQ(out.hits.size(), 2U);
  EXPECT_EQ(out.hits[0].note, "\"Song\" by Band");
  EXPECT_EQ(out.hits[1].note, std::nullopt);
}

TEST(RedactText, ApiTokensAtTheirShortestAndOneBelow) {
  const std::string twenty(20, 'a');
  check_cases({
      {"US", "key sk-" + twenty, "key [secret]", {{K::secret, "sk-" + twenty}}},
      {"US", "key sk-" + twenty.substr(1), "key sk-" + twenty.substr(1), {}},
      {"US", "key sk_live_" + std::string(16, 'Z'), "key [secret]", {{K::secret, "sk_live_" + std::string(16, 'Z')}}},
      {"US", "key sk_test_" + std::string(15, 'Z'), "key sk_test_" + std::string(15, 'Z'), {}},
      {"US", "ghp_" + std::string(30, 'x'), "[secret]", {{K::secret, "ghp_" + std::string(30, 'x')}}},
      {"US", "ghs_" + std::string(29, 'x'), "ghs_" + std::string(29, 'x'), {}},
      {"US", "github_pat_" + std::string(30, '_'), "[secret]", {{K::secret, "github_pat_" + std::string(30, '_')}}},
      {"US", "github_pat_" + std::string(29, 'b'), "github_pat_" + std::string(29, 'b'), {}},
      {"US", "xoxb-" + std::string(10, '-'), "[secret]", {{K::secret, "xoxb-" + std::string(10, '-')}}},
      {"US", "xoxp-" + std::string(9, 'q'), "xoxp-" + std::string(9, 'q'), {}},
      {"US", "AKIAIOSFODNN7EXAMPLE", "[secret]", {{K::secret, "AKIAIOSFODNN7EXAMPLE"}}},
      {"US", "AKIAIOSFODNN7EXAMPL", "AKIAIOSFODNN7EXAMPL", {}},
      {"US", "AKIAIOSFODNN7EXAMPLES", "AKIAIOSFODNN7EXAMPLES", {}},  // 17: no boundary after 16
      {"US", "AIza" + std::string(35, 'k'), "[secret]", {{K::secret, "AIza" + std::string(35, 'k')}}},
      {"US", "AIza" + std::string(34, 'k'), "AIza" + std::string(34, 'k'), {}},
      {"US", "task-" + twenty, "task-" + twenty, {}},  // "sk-" inside a word
  });
}

TEST(RedactText, DatesAreProtectedWithTheirExceptions) {
  check_cases({
      {"ZZ", "on 2024-03-15 at 10 we met", "on 2024-03-15 at 10 we met", {}},
      {"ZZ", "at 2024-03-15T10:30:00 ok", "at 2024-03-15T10:30:00 ok", {}},
      {"ZZ", "on 15.03.2024 or 03/15/2024", "on 15.03.2024 or 03/15/2024", {}},
      // Month 13 is no date: eight digits are a phone number where the table lacks the region.
      {"ZZ", "on 2024-13-01", "on [phone]", {{K::phone, "2024-13-01"}}},
      {"US", "on 2024-13-01", "on 2024-13-01", {}},
      // Two-digit year with dots and two more pairs: left to the phone rule, which takes it all.
      {"US", "call 06.12.34 56 78", "call [phone]", {{K::phone, "06.12.34 56 78"}}},
      // Joined to more digits by "-", "." or "/": not protected.
      {"ZZ", "ref 2024-03-15-1", "ref [phone]", {{K::phone, "2024-03-15-1"}}},
      {"ZZ", "ref 1-2024-03-15", "ref [phone]", {{K::phone, "1-2024-03-15"}}},
      {"ZZ", "ref 12-05-2024-7", "ref [phone]", {{K::phone, "12-05-2024-7"}}},
      // Glued to a letter: no boundary, no protection (and no phone either).
      {"ZZ", "ref x12-05-2024", "ref x12-05-2024", {}},
      // A protected date is hidden from the card, phone and identifier rules.
      {"ZZ", "2024-03-15 10:30", "2024-03-15 10:30", {}},
  });
}

TEST(RedactText, BankAndCardNumbers) {
  check_cases({
      {"US", "IBAN GB82 WEST 1234 5698 7654 32 thanks", "IBAN [bank] thanks", {{K::bank, "GB82 WEST 1234 5698 7654 32"}}},
      {"US", "to DE89370400440532013000.", "to [bank].", {{K::bank, "DE89370400440532013000"}}},
      {"US", "IBAN GB82 WEST 1234 5698 7654 33 thanks", "IBAN GB82 WEST [phone] thanks", {{K::phone, "1234 5698 7654 33"}}},
      {"US", "account number is 12 34 56 78", "account number is [bank]", {{K::bank, "12 34 56 78"}}},
      {"US", "Sort code: 12-34-56", "Sort code: [bank]", {{K::bank, "12-34-56"}}},
      {"US", "account 12345", "account 12345", {}},
      {"US", "card 4111 1111 1111 1111 ok", "card [card] ok", {{K::card, "4111 1111 1111 1111"}}},
      {"US", "card 4111-1111-1111-1111", "card [card]", {{K::card, "4111-1111-1111-1111"}}},
      {"US", "card 4111 1111 1111 1112 ok", "card [phone] 1112 ok", {{K::phone, "4111 1111 1111"}}},
      {"US", "41 11 11 11 11 11 11 11", "[phone] 11", {{K::phone, "41 11 11 11 11 11 11"}}},
  });
}

TEST(RedactText, GovernmentIdentifiers) {
  check_cases({
      {"US", "ssn 123-45-6789.", "ssn [gov_id].", {{K::gov_id, "123-45-6789"}}},
      {"US", "ssn 123 45 6789.", "ssn [gov_id].", {{K::gov_id, "123 45 6789"}}},
      {"US", "x 123-45 6789", "x 123-45 6789", {}},
      {"US", "x 000-12-3456", "x 000-12-3456", {}},
      {"US", "x 666-12-3456", "x 666-12-3456", {}},
      {"US", "x 123-00-4567", "x 123-00-4567", {}},
      {"US", "x 123-45-0000", "x 123-45-0000", {}},
      {"US", "EIN 12-3456789", "EIN [gov_id]", {{K::gov_id, "12-3456789"}}},
      {"US", "NI AB 12 34 56 C", "NI [gov_id]", {{K::gov_id, "AB 12 34 56 C"}}},
      {"US", "NI AB123456C.", "NI [gov_id].", {{K::gov_id, "AB123456C"}}},
      {"US", "ID: AB12345", "ID: [gov_id]", {{K::gov_id, "AB12345"}}},
      {"US", "ID: ABCDEFG", "ID: ABCDEFG", {}},
      {"US", "ID: AB123456789012345678901", "ID: AB123456789012345678901", {}},
      {"US", "passport no. 123456789", "passport no. [gov_id]", {{K::gov_id, "123456789"}}},
      {"US", "driver's license: D1234567", "driver's license: [gov_id]", {{K::gov_id, "D1234567"}}},
      {"US", "NHS number 943 476 5919", "NHS number [gov_id]", {{K::gov_id, "943 476 5919"}}},
      {"US", "Tax ID: 987654321", "Tax ID: [gov_id]", {{K::gov_id, "987654321"}}},
      {"US", "licence number DL-12345", "licence number [gov_id]", {{K::gov_id, "DL-12345"}}},
      {"US", "national insurance no QQ123456", "national insurance no [gov_id]", {{K::gov_id, "QQ123456"}}},
      {"US", "my idea 12345 here", "my idea 12345 here", {}},
      {"US", "tint 12345", "tint 12345", {}},
  });
}

TEST(RedactText, MedicalIdentifiers) {
  check_cases({
      {"US", "MRN: 12345678", "MRN: [medical]", {{K::medical, "12345678"}}},
      {"US", "policy number 98765", "policy number [medical]", {{K::medical, "98765"}}},
      {"US", "insurance id: XYZ123456", "insurance id: [medical]", {{K::medical, "XYZ123456"}}},
      {"US", "member id AB1", "member id AB1", {}},
      {"US", "Insurance number = 12-3456", "Insurance number = [medical]", {{K::medical, "12-3456"}}},
      {"US", "rx number 55 667", "rx number [medical]", {{K::medical, "55 667"}}},
  });
}

TEST(RedactText, SecretsAfterACue) {
  check_cases({
      {"US", "password: hunter", "password: [secret]", {{K::secret, "hunter"}}},
      {"US", "password hunter", "password hunter", {}},
      {"US", "password hunter2", "password [secret]", {{K::secret, "hunter2"}}},
      {"US", "Wifi password is Blue-Fox!", "Wifi password is [secret]!", {{K::secret, "Blue-Fox"}}},
      {"US", "pin: 12", "pin: 12", {}},
      {"US", "pin: 1234.", "pin: [secret].", {{K::secret, "1234"}}},
      {"US", "the door code was 4321", "the door code was [secret]", {{K::secret, "4321"}}},
      {"US", "I pinned 1234 notes", "I pinned 1234 notes", {}},
      {"US", "verification code: 778899", "verification code: [secret]", {{K::secret, "778899"}}},
      {"US", "OTP-4455", "OTP-[secret]", {{K::secret, "4455"}}},
      {"US", "my passcode \"ab\"", "my passcode \"ab\"", {}},
  });
}

TEST(RedactText, PhoneNumbersAcrossRegions) {
  check_cases({
      {"US", "call me at (415) 555-0132 tonight", "call me at [phone] tonight", {{K::phone, "(415) 555-0132"}}},
      {"GB", "call me at (415) 555-0132 tonight", "call me at [phone] tonight", {{K::phone, "(415) 555-0132"}}},
      {"US", "call +1 415 555 0132", "call [phone]", {{K::phone, "+1 415 555 0132"}}},
      {"US", "call me on 415 555 0132", "call me on [phone]", {{K::phone, "415 555 0132"}}},
      {"US", "ring 555-0132", "ring [phone]", {{K::phone, "555-0132"}}},
      {"US", "ring 5550132", "ring 5550132", {}},
      {"US", "ring 1 415 5550 132", "ring [phone]", {{K::phone, "1 415 5550 132"}}},
      {"GB", "ring 020 7946 0958", "ring [phone]", {{K::phone, "020 7946 0958"}}},
      {"US", "ring 020 7946 0958", "ring [phone]", {{K::phone, "020 7946 0958"}}},
      {"GB", "ring 9460958", "ring [phone]", {{K::phone, "9460958"}}},
      {"US", "ring 9460958", "ring 9460958", {}},
      {"GB", "mob 07700 900123", "mob [phone]", {{K::phone, "07700 900123"}}},
      {"FR", "tel 06 12 34 56 78", "tel [phone]", {{K::phone, "06 12 34 56 78"}}},
      {"DE", "tel +49 30 12345678", "tel [phone]", {{K::phone, "+49 30 12345678"}}},
      {"IN", "tel +91 98765 43210", "tel [phone]", {{K::phone, "+91 98765 43210"}}},
      {"JP", "tel 03-1234-5678", "tel [phone]", {{K::phone, "03-1234-5678"}}},
      {"BR", "tel (11) 91234-5678", "tel [phone]", {{K::phone, "(11) 91234-5678"}}},
      {"US", "tel +49 301234", "tel [phone]", {{K::phone, "+49 301234"}}},
      {"ZZ", "tel 1234567", "tel [phone]", {{K::phone, "1234567"}}},
      {"US", "12 34 56 78 90 12 34 56", "[phone] 56", {{K::phone, "12 34 56 78 90 12 34"}}},
      {"US", "no 1111111111111111", "no 1111111111111111", {}},
      {"US", "x4155550132", "x4155550132", {}},
      {"US", "order 123456 shipped", "order 123456 shipped", {}},
      {"US", "at 10:30 on 2024-03-15 call 415 555 0132, $12.50", "at 10:30 on 2024-03-15 call [phone], $12.50",
       {{K::phone, "415 555 0132"}}},
  });
}

TEST(RedactText, PostalAddresses) {
  check_cases({
      {"US", "I live at 221B Baker Street, London", "I live at [address], London", {{K::address, "221B Baker Street"}}},
      {"US", "I live at 221b baker street", "I live at 221b baker street", {}},
      {"US", "12 Main Street NW, ok", "[address], ok", {{K::address, "12 Main Street NW"}}},
      {"US", "12 Main St. SE ok", "[address] ok", {{K::address, "12 Main St. SE"}}},
      {"US", "12 Main Street N ok", "[address] ok", {{K::address, "12 Main Street N"}}},
      {"US", "12 Oak Lane Apt 4B", "[address]", {{K::address, "12 Oak Lane Apt 4B"}}},
      {"US", "1600 Pennsylvania Avenue NW, Washington, DC 20500", "[address], Washington, [address]",
       {{K::address, "1600 Pennsylvania Avenue NW"}, {K::address, "DC 20500"}}},
      {"US", "PO Box 123", "[address]", {{K::address, "PO Box 123"}}},
      {"US", "send to p.o. box 45.", "send to [address].", {{K::address, "p.o. box 45"}}},
      {"US", "London SW1A 1AA", "London [address]", {{K::address, "SW1A 1AA"}}},
      {"US", "Springfield, IL 62704-1234", "Springfield, [address]", {{K::address, "IL 62704-1234"}}},
  });
}

TEST(RedactText, HitsComeInTextOrderWhateverRuleFoundThem) {
  const RedactedText out = redact_text("415 555 0132 then ann@x.org then 4111 1111 1111 1111", "US");
  EXPECT_EQ(out.text, "[phone] then [email] then [card]");
  ASSERT_EQ(out.hits.size(), 3U);
  EXPECT_EQ(out.hits[0].kind, K::phone);
  EXPECT_EQ(out.hits[1].kind, K::email);
  EXPECT_EQ(out.hits[2].kind, K::card);
}

TEST(RedactText, WordCharactersOfAnyScript) {
  check_cases({
      // A letter of another script glued on is no boundary; a mark that is not alphabetic is.
      {"US", "\u0436415 555 0132", "\u0436415 555 0132", {}},
      {"US", "\u0301415 555 0132", "\u0301[phone]", {{K::phone, "415 555 0132"}}},
      // Digits of other scripts are not ASCII digits: nothing to take.
      {"US", "\u0664\u0661\u0665 \u0665\u0665\u0665 \u0660\u0661\u0663\u0662", "\u0664\u0661\u0665 \u0665\u0665\u0665 \u0660\u0661\u0663\u0662", {}},
  });
}

// Hostile texts at the length cap: every rule must finish without the engine giving up.
TEST(RedactText, AdversarialTextsAtTheCapAreScannedWhole) {
  const auto repeat = [](std::string_view unit) {
    std::string text;
    while (text.size() + unit.size() <= 20000) text += unit;
    return text;
  };
  const std::vector<std::string> hostile = {
      repeat("1 "),  repeat("1-"), repeat("12.12.12 "), repeat("a@"), repeat("a."), repeat("a@b."),
      repeat("http://"), repeat("www."), repeat("(1)"), repeat("1 Aaaa "), repeat("A1 "), repeat("AB12 "),
      repeat("ab dot "), repeat("password "), repeat("id 1 "), repeat("2024-01-01-"), repeat("+1"), repeat("1"),
      repeat("x@y.zz"), repeat("a dot b at c dot "), repeat("12 Main "), repeat("\u00e9@"),
  };
  for (const std::string& text : hostile) {
    const RedactedText out = redact_text(text, "US");
    // Every byte is accounted for: what stays plus what the hits took.
    std::size_t taken = 0;
    for (const RedactionHit& hit : out.hits) taken += hit.original.size();
    EXPECT_LE(taken, text.size()) << text.substr(0, 20);
    EXPECT_FALSE(out.text.empty()) << text.substr(0, 20);
  }
  // Long digit runs: a single group of 16 or more digits is no phone and fails the card check.
  EXPECT_EQ(redact_text(repeat("1"), "US").text, repeat("1"));
  const RedactedText spaced = redact_text(repeat("1 "), "US");
  for (const RedactionHit& hit : spaced.hits) EXPECT_EQ(hit.kind, K::phone);
  EXPECT_EQ(spaced.text.find("1 1 1 1 1 1 1 1"), std::string::npos);
}

}  // namespace
}  // namespace orvale::ingest
