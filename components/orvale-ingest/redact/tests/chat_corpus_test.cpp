// About 200 chat messages written for the test: every planted datum comes out, and what the rules
// leave alone (names in free text, dates, times, prices, plain links) comes back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/redact/redact.hpp"

namespace orvale::ingest {
namespace {

struct Planted {
  std::string written;   // as it stands in the message
  std::string original;  // what must be taken out
  RedactionKind kind;
};

struct Template {
  std::string before;
  std::string after;
  std::vector<std::string> kept;  // must come back unchanged
};

const std::vector<Planted>& planted() {
  static const std::vector<Planted> data = {
      {"ann.lee@gmail.com", "ann.lee@gmail.com", RedactionKind::email},
      {"Bob_Smith+work@company.co.uk", "Bob_Smith+work@company.co.uk", RedactionKind::email},
      {"mary dot jones at outlook dot com", "mary dot jones at outlook dot com", RedactionKind::email},
      {"https://docs.google.com/document/d/1aBcD3fGh1JkLmNoP/edit?usp=sharing",
       "https://docs.google.com/document/d/1aBcD3fGh1JkLmNoP/edit?usp=sharing", RedactionKind::url},
      {"https://zoom.us/j/98765432101?pwd=abc", "https://zoom.us/j/98765432101?pwd=abc", RedactionKind::url},
      {"https://www.dropbox.com/s/abc123/photos.zip?dl=0", "https://www.dropbox.com/s/abc123/photos.zip?dl=0", RedactionKind::url},
      {"ghp_aBcDeFgHiJkLmNoPqRsTuVwXyZ0123456789", "ghp_aBcDeFgHiJkLmNoPqRsTuVwXyZ0123456789", RedactionKind::secret},
      {"AKIAIOSFODNN7EXAMPLE", "AKIAIOSFODNN7EXAMPLE", RedactionKind::secret},
      {"(415) 555-0132", "(415) 555-0132", RedactionKind::phone},
      {"+44 20 7946 0958", "+44 20 7946 0958", RedactionKind::phone},
      {"415.555.0199", "415.555.0199", RedactionKind::phone},
      {"555-0143", "555-0143", RedactionKind::phone},
      {"4111 1111 1111 1111", "4111 1111 1111 1111", RedactionKind::card},
      {"5500-0000-0000-0004", "5500-0000-0000-0004", RedactionKind::card},
      {"GB82 WEST 1234 5698 7654 32", "GB82 WEST 1234 5698 7654 32", RedactionKind::bank},
      {"account number: 12345678", "12345678", RedactionKind::bank},
      {"123-45-6789", "123-45-6789", RedactionKind::gov_id},
      {"AB 12 34 56 C", "AB 12 34 56 C", RedactionKind::gov_id},
      {"passport number 502135326", "502135326", RedactionKind::gov_id},
      {"MRN 00123456", "00123456", RedactionKind::medical},
      {"password: Tr0ub4dor&3", "Tr0ub4dor&3", RedactionKind::secret},
      {"door code is 4821", "4821", RedactionKind::secret},
      {"221B Baker Street", "221B Baker Street", RedactionKind::address},
      {"PO Box 1234", "PO Box 1234", RedactionKind::address},
      {"SW1A 1AA", "SW1A 1AA", RedactionKind::address},
      {"Springfield, IL 62704", "IL 62704", RedactionKind::address},
  };
  return data;
}

const std::vector<Template>& templates() {
  static const std::vector<Template> t = {
      {"Hey Sarah, ", " - see you at 7:30pm on 2024-05-12?", {"Hey Sarah, ", "7:30pm", "2024-05-12"}},
      {"Tom said to use ", " before Friday 12/05/2024.", {"Tom said to use ", "12/05/2024"}},
      {"ok so it's ", " lol, dinner was $45.99 each", {"ok so it's ", "$45.99"}},
      {"Priya: ", "\nalso the flight is at 10:45 on 03.06.2024", {"Priya: ", "10:45", "03.06.2024"}},
      {"Mum wants ", " and the news is on https://www.bbc.co.uk/news", {"Mum wants ", "https://www.bbc.co.uk/news"}},
      {"(", ") - thanks James!", {"James!"}},
      {"Can you send it to ", "? The rent is \u00a31,200 this month", {"Can you send it to ", "\u00a31,200"}},
      {"\u2764\ufe0f ", " \U0001F602 haha Zo\u00eb", {"haha Zo\u00eb"}},
      {"meeting moved to 2024-06-01 14:00, details: ", "", {"2024-06-01 14:00"}},
      {"Dear Dr. Patel, my details are ", ". Kind regards, Anna", {"Dear Dr. Patel", "Kind regards, Anna"}},
  };
  return t;
}

const std::vector<std::string>& clean_messages() {
  static const std::vector<std::string> m = {
      "Happy birthday Chloe!! \U0001F382 see you on 14/02/2025",
      "the train leaves at 08:15, platform 4",
      "It cost $1,299.99 but it was worth it",
      "Order 123456 has shipped, arriving 2024-11-03",
      "look https://www.instagram.com/annlee and https://en.wikipedia.org/wiki/Paris",
      "we scored 3-2 in the 90th minute",
      "Meet at the Red Lion at 7, room 12",
      "lol ok \U0001F602",
      "I pinned 1234 photos to the board",
      "tint 12345 looks nice, a good idea 2020",
      "call me later, Jo",
      "sent \u20ac250 for the tickets (2 x \u20ac125)",
  };
  return m;
}

TEST(RedactCorpus, PlantedDataOutTheRestUnchanged) {
  std::size_t messages = 0;
  for (std::size_t i = 0; i < 208; ++i) {
    if (i % 4 == 3) {
      const std::string& message = clean_messages()[i / 4 % clean_messages().size()];
      const RedactedText out = redact_text(message, "US");
      EXPECT_EQ(out.text, message);
      EXPECT_TRUE(out.hits.empty()) << message;
      ++messages;
      continue;
    }
    const Template& t = templates()[i % templates().size()];
    const Planted& p = planted()[i % planted().size()];
    const std::string message = t.before + p.written + t.after;
    const RedactedText out = redact_text(message, "US");
    ++messages;
    SCOPED_TRACE(message);
    EXPECT_EQ(out.text.find(p.original), std::string::npos) << out.text;
    ASSERT_EQ(out.hits.size(), 1U) << out.text;
    EXPECT_EQ(out.hits[0].kind, p.kind);
    EXPECT_EQ(out.hits[0].original, p.original);
    for (const std::string& kept : t.kept) EXPECT_NE(out.text.find(kept), std::string::npos) << kept << " in " << out.text;
  }
  EXPECT_GE(messages, 200U);
}

}  // namespace
}  // namespace orvale::ingest
