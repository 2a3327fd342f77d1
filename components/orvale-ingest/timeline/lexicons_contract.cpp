/*
 * Tells the JSON codec how each lexicon record is laid out, one RecordDef per struct listing its
 * members with the exact contract key of each, and exposes parse_lexicons to decode a whole
 * contract text into a Lexicons value. Records nest: Lexicons holds Measures, ToneLexicon,
 * ThreadLexicon and ScopeLexicon, and ScopeLexicon in turn holds the negation, person and quotes
 * records, so each struct used as a field type has its own definition here.
 */
#include "orvale-ingest/timeline/lexicons_contract.hpp"

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/json/hash_map_codec.hpp"

namespace orvale::ingest::json {

// A list in the contract is an object with an entries key, not a bare array.
template <> struct RecordDef<List> {
  static constexpr std::string_view expecting = "struct List";
  static constexpr auto fields = std::make_tuple(field<&List::entries>("entries"));
};

// Keys are written out rather than taken from member names, so renaming a member leaves the
// contract unchanged, while a typo in a key here changes what is read.
template <> struct RecordDef<Measures> {
  static constexpr std::string_view expecting = "struct Measures";
  static constexpr auto fields = std::make_tuple(
      field<&Measures::rates>("rates"), field<&Measures::function_words>("function_words"),
      field<&Measures::politeness>("politeness"), field<&Measures::emotion_words>("emotion_words"),
      field<&Measures::affection>("affection"), field<&Measures::rituals>("rituals"),
      field<&Measures::threads>("threads"));
};

template <> struct RecordDef<ThreadLexicon> {
  static constexpr std::string_view expecting = "struct ThreadLexicon";
  static constexpr auto fields = std::make_tuple(field<&ThreadLexicon::play_emoji>("play_emoji"));
};

template <> struct RecordDef<ToneLexicon> {
  static constexpr std::string_view expecting = "struct ToneLexicon";
  static constexpr auto fields = std::make_tuple(
      field<&ToneLexicon::words>("words"), field<&ToneLexicon::emoticons>("emoticons"),
      field<&ToneLexicon::emoji>("emoji"), field<&ToneLexicon::boosters>("boosters"),
      field<&ToneLexicon::dampeners>("dampeners"), field<&ToneLexicon::negators>("negators"));
};

// question_marks is one string rather than a list, as are the three quote markers and scope_breaks
// below.
template <> struct RecordDef<NegationLexicon> {
  static constexpr std::string_view expecting = "struct NegationLexicon";
  static constexpr auto fields = std::make_tuple(
      field<&NegationLexicon::window>("window"), field<&NegationLexicon::negators>("negators"),
      field<&NegationLexicon::negator_suffixes>("negator_suffixes"),
      field<&NegationLexicon::pseudo_negations>("pseudo_negations"),
      field<&NegationLexicon::question_marks>("question_marks"));
};

template <> struct RecordDef<PersonLexicon> {
  static constexpr std::string_view expecting = "struct PersonLexicon";
  static constexpr auto fields = std::make_tuple(
      field<&PersonLexicon::window>("window"), field<&PersonLexicon::after_window>("after_window"),
      field<&PersonLexicon::first_person>("first_person"), field<&PersonLexicon::second_person>("second_person"),
      field<&PersonLexicon::third_person>("third_person"));
};

template <> struct RecordDef<QuotesLexicon> {
  static constexpr std::string_view expecting = "struct QuotesLexicon";
  static constexpr auto fields = std::make_tuple(field<&QuotesLexicon::open>("open"), field<&QuotesLexicon::close>("close"),
                                                 field<&QuotesLexicon::line_prefix>("line_prefix"));
};

// negation, person and quotes are whole objects, each read through its own definition above.
template <> struct RecordDef<ScopeLexicon> {
  static constexpr std::string_view expecting = "struct ScopeLexicon";
  static constexpr auto fields = std::make_tuple(
      field<&ScopeLexicon::lists>("lists"), field<&ScopeLexicon::scope_breaks>("scope_breaks"),
      field<&ScopeLexicon::negation>("negation"), field<&ScopeLexicon::person>("person"),
      field<&ScopeLexicon::quotes>("quotes"), field<&ScopeLexicon::idioms>("idioms"));
};

// The top level of the contract: five keys, each the root of one part of it.
template <> struct RecordDef<Lexicons> {
  static constexpr std::string_view expecting = "struct Lexicons";
  static constexpr auto fields =
      std::make_tuple(field<&Lexicons::lists>("lists"), field<&Lexicons::measures>("measures"),
                      field<&Lexicons::tone>("tone"), field<&Lexicons::threads>("threads"),
                      field<&Lexicons::scope>("scope"));
};

}  // namespace orvale::ingest::json

namespace orvale::ingest {

// The contract's layout comes entirely from the definitions above; this names only the top-level
// record.
json::Result<Lexicons> parse_lexicons(std::string_view text) { return json::from_json<Lexicons>(text); }

}  // namespace orvale::ingest
