/*
 * Lets the JSON library write the attachment and statistics records of the Messages source by
 * specialising RecordDef for each of them. Every specialisation holds `expecting`, the text naming
 * the record, and `fields`, a tuple pairing each member with a JSON key spelled like the member.
 * The verbs pass these records to to_json, which finds the layout through these specialisations,
 * so a member left out of a tuple is not written. A record that holds another record in a member
 * also needs that inner record's specialisation to be present.
 */
#pragma once
// The JSON forms the Messages verbs write for the attachment and statistics records, field by field
// under the records' own names.
#include "orvale-ingest/sources/imessage/imessage.hpp"

namespace orvale::ingest::json {

// Written for each picture or video that imessage-media prints without --counts.
template <> struct RecordDef<MediaAttachment> {
  static constexpr std::string_view expecting = "struct MediaAttachment";
  static constexpr auto fields = std::tuple{
      field<&MediaAttachment::sender>("sender"),
      field<&MediaAttachment::source_id>("source_id"),
      field<&MediaAttachment::mime>("mime"),
      field<&MediaAttachment::uti>("uti"),
      field<&MediaAttachment::name>("name"),
      field<&MediaAttachment::path, OptionCodec<PathCodec>>("path"),
      field<&MediaAttachment::sent_at>("sent_at"),
      field<&MediaAttachment::size>("size"),
      field<&MediaAttachment::is_sticker>("is_sticker"),
      field<&MediaAttachment::from_gif_app>("from_gif_app"),
  };
};

// Written by imessage-media when --counts is given.
template <> struct RecordDef<MediaCounts> {
  static constexpr std::string_view expecting = "struct MediaCounts";
  static constexpr auto fields = std::tuple{
      field<&MediaCounts::images>("images"),         field<&MediaCounts::videos>("videos"),
      field<&MediaCounts::gifs>("gifs"),             field<&MediaCounts::on_disk>("on_disk"),
      field<&MediaCounts::downloadable>("downloadable"), field<&MediaCounts::removed>("removed"),
      field<&MediaCounts::unavailable>("unavailable"),
  };
};

// The per-contact message totals, split into sent and received, with the time of the last message.
template <> struct RecordDef<ContactCount> {
  static constexpr std::string_view expecting = "struct ContactCount";
  static constexpr auto fields = std::tuple{
      field<&ContactCount::id>("id"),
      field<&ContactCount::name>("name"),
      field<&ContactCount::message_count>("message_count"),
      field<&ContactCount::sent_count>("sent_count"),
      field<&ContactCount::received_count>("received_count"),
      field<&ContactCount::last_message_at>("last_message_at"),
  };
};

// Per-contact word figures: all messages, text messages, long messages and total words.
template <> struct RecordDef<ContactWordStats> {
  static constexpr std::string_view expecting = "struct ContactWordStats";
  static constexpr auto fields = std::tuple{
      field<&ContactWordStats::id>("id"),
      field<&ContactWordStats::message_count>("message_count"),
      field<&ContactWordStats::word_count>("word_count"),
      field<&ContactWordStats::text_message_count>("text_message_count"),
      field<&ContactWordStats::long_message_count>("long_message_count"),
  };
};

// One group chat with its member count, message count and last message time.
template <> struct RecordDef<GroupChatCount> {
  static constexpr std::string_view expecting = "struct GroupChatCount";
  static constexpr auto fields = std::tuple{
      field<&GroupChatCount::chat_id>("chat_id"),
      field<&GroupChatCount::name>("name"),
      field<&GroupChatCount::member_count>("member_count"),
      field<&GroupChatCount::message_count>("message_count"),
      field<&GroupChatCount::last_message_at>("last_message_at"),
  };
};

// One month's message count, as used by the dashboard's `messages_by_month`.
template <> struct RecordDef<MonthCount> {
  static constexpr std::string_view expecting = "struct MonthCount";
  static constexpr auto fields = std::tuple{
      field<&MonthCount::month>("month"),
      field<&MonthCount::message_count>("message_count"),
  };
};

// The dashboard totals, first and last message times, the monthly counts and the top contacts.
template <> struct RecordDef<DashboardStats> {
  static constexpr std::string_view expecting = "struct DashboardStats";
  static constexpr auto fields = std::tuple{
      field<&DashboardStats::total_messages>("total_messages"),
      field<&DashboardStats::sent_messages>("sent_messages"),
      field<&DashboardStats::received_messages>("received_messages"),
      field<&DashboardStats::contact_count>("contact_count"),
      field<&DashboardStats::group_chat_count>("group_chat_count"),
      field<&DashboardStats::first_message_at>("first_message_at"),
      field<&DashboardStats::last_message_at>("last_message_at"),
      field<&DashboardStats::messages_by_month>("messages_by_month"),
      field<&DashboardStats::top_contacts>("top_contacts"),
  };
};

// A contact with its name and handles.
template <> struct RecordDef<ContactEntry> {
  static constexpr std::string_view expecting = "struct ContactEntry";
  static constexpr auto fields = std::tuple{
      field<&ContactEntry::id>("id"),
      field<&ContactEntry::name>("name"),
      field<&ContactEntry::handles>("handles"),
  };
};

}  // namespace orvale::ingest::json
