#include <gtest/gtest.h>

#include <phonenumbers/phonenumberutil.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orvale-ingest/redact/phone.hpp"

namespace orvale::ingest {
namespace {

constexpr const char* kRegions =
    "AC AD AE AF AG AI AL AM AO AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT BW BY BZ CA "
    "CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR GA "
    "GB GD GE GF GG GH GI GL GM GN GP GQ GR GT GU GW GY HK HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG "
    "KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU "
    "MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PR PS PT PW PY QA RE RO RS RU RW SA "
    "SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TA TC TD TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG "
    "US UY UZ VA VC VE VG VI VN VU WF WS XK YE YT ZA ZM ZW";
constexpr const char* kNanp = "AG AI AS BB BM BS CA DM DO GD GU JM KN KY LC MH MP MS PR SX TC TT US VC VG VI";

std::set<std::string> words(const char* text) {
  std::istringstream in(text);
  std::set<std::string> out;
  for (std::string w; in >> w;) out.insert(w);
  return out;
}

TEST(PhoneLengths, RegionsAreThePhoneLibrarysRegions) {
  std::set<std::string> keys;
  for (const auto& [code, plan] : phone_lengths()) keys.insert(code);
  const std::set<std::string> listed = words(kRegions);
  EXPECT_EQ(listed.size(), 245U);
  EXPECT_EQ(keys, listed);
  std::set<std::string> library;
  i18n::phonenumbers::PhoneNumberUtil::GetInstance()->GetSupportedRegions(&library);
  EXPECT_EQ(keys, library);
}

TEST(PhoneLengths, TellingRowsExactly) {
  const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> rows = {
      {"US", {10}}, {"CA", {7, 10}}, {"GB", {7, 9, 10}}, {"FR", {9}}, {"DE", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"JP", {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}}, {"RU", {10, 14}}, {"IN", {8, 9, 10, 11, 12, 13}},
      {"AU", {5, 6, 7, 8, 9, 10, 12}}, {"MX", {10}},
  };
  for (const auto& [region, lengths] : rows) {
    const PhonePlan& plan = phone_lengths().at(region);
    EXPECT_EQ(plan.lengths, lengths) << region;
  }
  EXPECT_EQ(phone_lengths().at("MX").national_prefix, "0");
  EXPECT_EQ(phone_lengths().at("RU").national_prefix, "8");
}

TEST(PhoneLengths, NationalPrefixesByRuleAndLengthsInRange) {
  const std::set<std::string> nanp = words(kNanp);
  ASSERT_EQ(nanp.size(), 26U);
  const std::set<std::string> eight = {"BY", "KZ", "RU", "TM"};
  for (const auto& [code, plan] : phone_lengths()) {
    const std::string expected = nanp.contains(code) ? "1" : eight.contains(code) ? "8" : code == "HU" ? "06" : "0";
    EXPECT_EQ(plan.national_prefix, expected) << code;
    ASSERT_FALSE(plan.lengths.empty()) << code;
    for (std::size_t i = 0; i < plan.lengths.size(); ++i) {
      EXPECT_GE(plan.lengths[i], 4U) << code;
      EXPECT_LE(plan.lengths[i], 17U) << code;
      if (i > 0) {
        EXPECT_LT(plan.lengths[i - 1], plan.lengths[i]) << code;
      }
    }
  }
}

TEST(PhoneLengths, MalformedTablesAreRefused) {
  const auto plain = parse_phone_lengths(R"({"regions": {"US": {"lengths": [10]}}, "metadata_version": "x"})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->at("US").national_prefix, std::nullopt);
  for (const char* broken : {"", "{}", R"({"regions": []})", R"({"regions": {"US": {}}})",
                             R"({"regions": {"US": {"lengths": [-1]}}})", R"({"regions": {"US": {"lengths": [1.5]}}})",
                             R"({"regions": {"US": {"lengths": [10], "national_prefix": 1}}})"}) {
    EXPECT_FALSE(parse_phone_lengths(broken)) << broken;
  }
}

TEST(PhoneNumberValid, ByDigitCountLocalFormAndRegion) {
  struct Case {
    const char* candidate;
    const char* region;
    bool valid;
  };
  const Case cases[] = {
      {"123456", "ZZ", false},          {"1234567890123456", "US", false},  // 6 and 16 digits
      {"4155550132", "US", true},       {"123456789012345", "US", true},    // 10 to 15 always
      {"+49301234", "US", true},        {"+493012345", "US", true},         // 8 or 9 after "+"
      {"555-0132", "US", true},         {"555.0132", "FR", true},           {"555 0132", "US", true},
      {"5550132", "US", false},         {"5550132", "GB", true},            {"5550132", "ZZ", true},
      {"55-50132", "US", false},        {"555-01323", "US", false},
      // FR numbers have 9 digits: 9 after the prefix 0, or all of them.
      {"0612345678", "FR", true},       {"612345678", "FR", true},          {"61234567", "FR", false},
      // The prefix is stripped only where the digits begin with it.
      {"12345678", "RU", false},        {"812345678", "HU", true},          {"0612345678", "HU", true},
      {"061234567", "HU", true},        {"06123456", "HU", true},           {"1234567", "HU", false},
      {"123456789", "ZZ", true},        {"12345678", "us", true},  // region codes are upper case
  };
  for (const Case& c : cases) EXPECT_EQ(phone_number_valid(c.candidate, c.region), c.valid) << c.candidate << " " << c.region;
}

TEST(PhoneSpans, LongestRunOfGroupsFirst) {
  const auto spans = [](std::string_view text, std::string_view region) {
    std::vector<RedactionMatch> out;
    phone_spans(text, 0, text.size(), region, out);
    std::vector<std::string> taken;
    for (const RedactionMatch& m : out) taken.emplace_back(text.substr(m.begin, m.end - m.begin));
    return taken;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(spans("1 415 5550 132", "US"), V{"1 415 5550 132"});
  EXPECT_EQ(spans("12 34 56 78 90 12 34 56", "US"), V{"12 34 56 78 90 12 34"});
  EXPECT_EQ(spans("1234567890123456 555-0132", "US"), V{"555-0132"});  // a group of 16 is skipped
  EXPECT_EQ(spans("12 555-0132", "US"), V{"555-0132"});  // "12 555-0132" is 9 digits, no US length
  // 17 digits in all: the run stops before the group that reaches 16, and 13 digits are a phone.
  EXPECT_EQ(spans("415 555 0132 555 0199", "US"), V{"415 555 0132 555"});
  EXPECT_EQ(spans("12 34", "US"), V{});
}

}  // namespace
}  // namespace orvale::ingest
