#pragma once
// What the front end asks a request to be built from: the chosen conversations, the analysis type,
// the user's answers and the read limits.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "orvale-ingest/base/utc_second.hpp"
#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/json/tagged.hpp"
#include "orvale-ingest/model/conversation_ref.hpp"
#include "orvale-ingest/request/context.hpp"

namespace orvale::ingest {

// A Messages conversation, cut to [start, end), read together with the WhatsApp imports tied to it.
struct SelectImessage {
  ConversationRef conversation;
  std::optional<UtcSecond> start;
  std::optional<UtcSecond> end;
  std::vector<std::string> whatsapp;  // import ids
  bool operator==(const SelectImessage&) const = default;
};

// A WhatsApp import, saved or pending, cut to [start, end).
struct SelectWhatsapp {
  std::string import_id;
  std::optional<UtcSecond> start;
  std::optional<UtcSecond> end;
  bool operator==(const SelectWhatsapp&) const = default;
};

// Any other import the workspace holds.
struct SelectImport {
  std::string import_id;
  bool operator==(const SelectImport&) const = default;
};

using Selection = std::variant<SelectImessage, SelectWhatsapp, SelectImport>;

// One limit on how much of a conversation is read; 0 means no limit.
struct ReadLimit {
  std::uint64_t messages = 0;
  std::uint64_t words = 0;
  bool oldest = false;  // read from the oldest message onward, else the newest
  bool operator==(const ReadLimit&) const = default;
};

// The word caps per channel of a conversation merging Messages and a WhatsApp import; 0: none.
struct ChannelCut {
  std::uint64_t imessage = 0;
  std::uint64_t whatsapp = 0;
  bool operator==(const ChannelCut&) const = default;
};

// How much of one selection a request reads.
struct ReadCut {
  std::uint64_t words = 0;  // the selection's word cap; 0: none
  ReadLimit limit;
  std::optional<ChannelCut> channels;
  bool operator==(const ReadCut&) const = default;
};

struct RequestInput {
  std::vector<Selection> selections;
  AnalysisType analysis_type = AnalysisType::narcissism;
  std::uint64_t read_people = 1;
  RelationshipKind relationship_kind = RelationshipKind::unspecified;
  bool retain_input = false;
  std::optional<RelationshipStage> relationship_stage;
  AnalysisContext context;
  std::vector<std::optional<ReadCut>> read;  // by selection position; none past its end
  std::string self_display_name;
  std::vector<std::optional<std::string>> other_names;  // by selection position
  std::map<std::string, std::string> participant_names;  // participant id to display name
  std::optional<std::string> language;
  bool operator==(const RequestInput&) const = default;
};

}  // namespace orvale::ingest

namespace orvale::ingest::json {

template <> struct RecordDef<SelectImessage> {
  static constexpr std::string_view expecting = "struct variant Selection::Imessage";
  static constexpr auto fields = std::tuple{
      field<&SelectImessage::conversation>("conversation"),
      field<&SelectImessage::start>("start", kOmitDefault),
      field<&SelectImessage::end>("end", kOmitDefault),
      field<&SelectImessage::whatsapp>("whatsapp", kDefaulted | kOmitDefault),
  };
};
template <> struct RecordDef<SelectWhatsapp> {
  static constexpr std::string_view expecting = "struct variant Selection::Whatsapp";
  static constexpr auto fields = std::tuple{
      field<&SelectWhatsapp::import_id>("import_id"),
      field<&SelectWhatsapp::start>("start", kOmitDefault),
      field<&SelectWhatsapp::end>("end", kOmitDefault),
  };
};
template <> struct RecordDef<SelectImport> {
  static constexpr std::string_view expecting = "struct variant Selection::Import";
  static constexpr auto fields = std::tuple{field<&SelectImport::import_id>("import_id")};
};

template <> struct InternalDef<Selection> {
  static constexpr std::string_view expecting = "internally tagged enum Selection";
  static constexpr std::string_view tag = "source";
  static constexpr std::array names{std::string_view("imessage"), std::string_view("whatsapp"), std::string_view("import")};
  static std::size_t variant_of(const Selection& s) { return s.index(); }
  static Status read_variant(std::size_t variant, ContentRef members, Selection& out);
  static void write_members(Writer& w, const Selection& s);
};
template <> struct DefaultCodec<Selection> { using type = InternalCodec<Selection>; };

template <> struct RecordDef<ReadLimit> {
  static constexpr std::string_view expecting = "struct ReadLimit";
  static constexpr auto fields = std::tuple{
      field<&ReadLimit::messages>("messages"),
      field<&ReadLimit::words>("words"),
      field<&ReadLimit::oldest>("oldest", kDefaulted),
  };
};
template <> struct RecordDef<ChannelCut> {
  static constexpr std::string_view expecting = "struct ChannelCut";
  static constexpr auto fields = std::tuple{
      field<&ChannelCut::imessage>("imessage", kDefaulted),
      field<&ChannelCut::whatsapp>("whatsapp", kDefaulted),
  };
};
template <> struct RecordDef<ReadCut> {
  static constexpr std::string_view expecting = "struct ReadCut";
  static constexpr auto fields = std::tuple{
      field<&ReadCut::words>("words", kDefaulted),
      field<&ReadCut::limit>("limit"),
      field<&ReadCut::channels>("channels"),
  };
};

template <> struct RecordDef<RequestInput> {
  static constexpr std::string_view expecting = "struct RequestInput";
  static constexpr auto fields = std::tuple{
      field<&RequestInput::selections>("selections"),
      field<&RequestInput::analysis_type>("analysis_type"),
      field<&RequestInput::read_people>("read_people", kDefaulted),
      field<&RequestInput::relationship_kind>("relationship_kind"),
      field<&RequestInput::retain_input>("retain_input", kDefaulted),
      field<&RequestInput::relationship_stage>("relationship_stage"),
      field<&RequestInput::context>("context", kDefaulted),
      field<&RequestInput::read>("read", kDefaulted),
      field<&RequestInput::self_display_name>("self_display_name"),
      field<&RequestInput::other_names>("other_names", kDefaulted),
      field<&RequestInput::participant_names>("participant_names", kDefaulted),
      field<&RequestInput::language>("language"),
  };
};

}  // namespace orvale::ingest::json
