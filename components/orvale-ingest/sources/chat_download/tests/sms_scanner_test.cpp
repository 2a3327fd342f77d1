/*
 * Tests the SMS backup tag scanner, the attribute-value decoder and SmsElement's lookups on small
 * byte strings. scan runs SmsTagScanner::next until it returns false and turns each element into
 * one string, so each case compares the whole tag sequence at once. The scanner cases cover markup
 * skipped before and between elements, the two quote kinds, white space, input cut off at the end
 * and the dropped data attribute. The decoding cases cover named and numeric character references,
 * surrogate pairs and invalid UTF-8. The last test reads values through first and present.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/sources/chat_download/sms_scanner.hpp"

namespace orvale::ingest {
namespace {

using Tags = std::vector<std::string>;

// Each tag as "name[attr=value,…]", an end tag as "/name[…]"; values undecoded.
Tags scan(std::string_view bytes) {
  Tags tags;
  SmsTagScanner scanner(bytes);
  SmsElement element;
  // The same element is refilled each round. As the cut-off cases show, a tag that the end of
  // input interrupts is still returned before the loop stops.
  while (scanner.next(element)) {
    // The leading slash keeps an end tag apart from a start tag of the same name. Self-closing
    // tags carry no mark, so "<br/>" prints as "br[]".
    std::string tag = element.end_tag ? "/" : "";
    tag += element.name;
    tag += '[';
    for (std::size_t i = 0; i < element.attributes.size(); ++i) {
      // The comma goes only between attributes, so an element without attributes prints as
      // "name[]".
      if (i) tag += ',';
      tag += element.attributes[i].name;
      tag += '=';
      tag += element.attributes[i].value;
    }
    tag += ']';
    tags.push_back(std::move(tag));
  }
  return tags;
}

TEST(SmsTagScanner, Tags) {
  const struct {
    const char* what;
    std::string_view bytes;
    Tags tags;
  } cases[] = {
      {"markup before the root",
       "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<!-- File Created By SMS Backup & Restore -->\n"
       "<!DOCTYPE smses>\n<?xml-stylesheet type=\"text/xsl\" href=\"sms.xsl\"?>\n<smses count=\"1\">\n"
       "  <sms address=\"5550100\" body=\"hi\" />\n</smses>\n",
       {"smses[count=1]", "sms[address=5550100,body=hi]", "/smses[]"}},
      {"a comment holding tags and \">\"", "<a/><!-- <b x=\"1\"> > --><c/>", {"a[]", "c[]"}},
      {"a comment left open stops the scan", "<a/><!-- <b/>", {"a[]"}},
      {"a declaration left open stops the scan", "<a/><?xml <b/>", {"a[]"}},
      {"a doctype left open stops the scan", "<a/><!DOCTYPE <b/", {"a[]"}},
      {"both quotes, each holding the other", R"(<sms a='say "hi"' b="it's">)", {R"(sms[a=say "hi",b=it's])"}},
      {"white space of every kind around names and \"=\"", "<sms\ta\n=\r\"1\"\f b = '2'\n/>", {"sms[a=1,b=2]"}},
      {"values right after one another", R"(<sms a="1"b="2"/>)", {"sms[a=1,b=2]"}},
      {"a name without a value is dropped", R"(<sms flag b="2" c>)", {"sms[b=2]"}},
      {"an unquoted value ends the attributes", R"(<sms x="0" a=1 b="2">)", {"sms[x=0]"}},
      {"an unquoted value right after \"=\" at the end", "<sms a=", {"sms[]"}},
      {"\"data\" is never kept, whatever it holds", R"(<part ct="image/jpeg" data="/9j<x/>AA==" cl="a.jpg"/>)",
       {"part[ct=image/jpeg,cl=a.jpg]"}},
      {"an attribute name runs over \"/\"", R"(<a b/="1">)", {"a[b/=1]"}},
      {"an empty attribute name", R"(<a ="1">)", {"a[=1]"}},
      {"the tag name ends at \"/\"", "<br/><p>", {"br[]", "p[]"}},
      {"end tags", "</mms></ smses>", {"/mms[]", "/[]"}},
      {"quotes do not count after the attributes", R"(<a x="1" / y="b>c"><d/>)", {"a[x=1]", "d[]"}},
      {"text content is passed over", "hello <a/> & > world <b>", {"a[]", "b[]"}},
      {"a value cut off by the end", R"(<smses><sms a="1" body="hel)", {"smses[]", "sms[a=1,body=hel]"}},
      {"a tag cut off in its name", "<smses><sm", {"smses[]", "sm[]"}},
      {"a tag cut off before its \">\"", R"(<sms a="1" )", {"sms[a=1]"}},
      {"a \"<\" as the last byte", "<a/><", {"a[]", "[]"}},
      {"no tag at all", "just text", {}},
      {"empty data", "", {}},
  };
  // Streaming the case label into the assertion lets a failure name its case rather than its
  // position in the table.
  for (const auto& c : cases) EXPECT_EQ(scan(c.bytes), c.tags) << c.what;
}

TEST(SmsTagScanner, CommentBeyondTheFirstPage) {
  // Five thousand spaces put the comment far past the start of the data. The sms element after it
  // must still appear, and the comment text must not.
  const std::string bytes = "<smses>" + std::string(5000, ' ') + "<!-- later --><sms a='1'/>";
  EXPECT_EQ(scan(bytes), (Tags{"smses[]", "sms[a=1]"}));
}

// A reference is decoded only when its ";" comes within ten bytes of the "&". In "&#00000065;" the
// ";" sits ten bytes on and gives "A"; with one more zero it sits eleven bytes on, and the text is
// kept as written. A high surrogate waits for a following low half, and any half left unpaired
// becomes U+FFFD.
TEST(SmsAttributeValue, Decoding) {
  const struct {
    const char* what;
    std::string_view raw;
    std::string_view decoded;
  } cases[] = {
      {"plain text", "hello", "hello"},
      {"the five names", "&lt;a&gt; &quot;b&quot; &apos;c&apos; &amp;", "<a> \"b\" 'c' &"},
      {"names are case-sensitive", "&LT;&Amp;", "&LT;&Amp;"},
      {"other names stay", "&nbsp;&copy;", "&nbsp;&copy;"},
      {"decimal and hexadecimal", "&#65;&#x42;&#X43;&#x1F600;", "ABC\U0001F600"},
      {"a surrogate pair", "&#55357;&#56832;!", "\U0001F600!"},
      {"a surrogate pair in hexadecimal", "&#xD83D;&#xDE00;", "\U0001F600"},
      {"a lone high half at the end", "a&#55357;", "a\uFFFD"},
      {"a high half before text", "&#55357;x", "\uFFFDx"},
      {"a high half before a named reference", "&#55357;&lt;", "\uFFFD<"},
      {"a high half before a plain \"&\"", "&#55357;& b", "\uFFFD& b"},
      {"a second high half is held in its turn", "&#55357;&#55357;&#56832;", "\uFFFD\U0001F600"},
      {"a lone low half", "&#56832;", "\uFFFD"},
      {"above U+10FFFF", "&#x110000;&#xFFFFFFF;&#99999999;", "\uFFFD\uFFFD\uFFFD"},
      {"no digits", "&#;&#x;", "&#;&#x;"},
      {"not digits", "&#12a;&#xG1;", "&#12a;&#xG1;"},
      {"an empty body", "&;", "&;"},
      {"one pass only", "&amp;lt;", "&lt;"},
      {"the \";\" ten bytes on", "&#00000065;", "A"},
      {"the \";\" eleven bytes on", "&#000000065;", "&#000000065;"},
      {"no \";\"", "fish & chips &#65", "fish & chips &#65"},
      {"invalid UTF-8", "a\xFF" "b", "a\uFFFD" "b"},
      {"invalid UTF-8 beside a reference", "\xC3&amp;\xA9", "\uFFFD&\uFFFD"},
      {"a cut sequence before a reference", "\xE2\x82&#x41;", "\uFFFD" "A"},
  };
  for (const auto& c : cases) {
    // Each case gets its own buffer because the returned view may refer to it, so the buffer has
    // to outlive the comparison.
    std::string buffer;
    EXPECT_EQ(decode_sms_attribute_value(c.raw, buffer), c.decoded) << c.what;
  }
}

TEST(SmsAttributeValue, PlainValuesStayInTheFile) {
  const std::string_view raw = "5550100";
  std::string buffer;
  // The decoder returns a view into the raw input itself when nothing needs decoding, so an
  // ordinary value is never copied into the buffer.
  EXPECT_EQ(decode_sms_attribute_value(raw, buffer).data(), raw.data());
}

TEST(SmsElement, FirstAndPresent) {
  SmsElement element;
  element.attributes = {{"type", "1"}, {"type", "2"}, {"body", "null"}, {"subject", ""}, {"address", "&#53;55"}};
  std::string buffer;
  // first returns the earliest attribute of the name and ignores the later "type" of "2". It hands
  // back a literal "null" unchanged.
  EXPECT_EQ(element.first("type", buffer), "1");
  EXPECT_EQ(element.first("body", buffer), "null");
  // present treats a literal "null", an empty value and a missing attribute alike as absent.
  EXPECT_EQ(element.present("body", buffer), std::nullopt);
  EXPECT_EQ(element.present("subject", buffer), std::nullopt);
  EXPECT_EQ(element.present("date", buffer), std::nullopt);
  // present decodes references, so "&#53;55" reads as "555".
  EXPECT_EQ(element.present("address", buffer), "555");
  // Attribute names are matched case-sensitively.
  EXPECT_EQ(element.first("Type", buffer), std::nullopt);
}

}  // namespace
}  // namespace orvale::ingest
