/*
 * Turns each IngestError variant into one English sentence and sorts file-system error codes into
 * the matching variant. display_error_text appends to the caller's string through a visitor built
 * from one lambda per variant; the string-returning form wraps it. Paths are converted to valid
 * UTF-8 first, so any path can be shown.
 */
#include "orvale-ingest/error/ingest_error.hpp"

#include <fmt/format.h>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

// Bytes that are not valid UTF-8 come out replaced, so the rest of the path still shows.
std::string path_text(const std::filesystem::path& p) { return utf8::to_valid_lossy(p.native()); }

// Merges the lambdas into one visitor whose call operator overloads on each variant's type.
template <class... F> struct Overloaded : F... { using F::operator()...; };
// Lets Overloaded{...} deduce its bases from the lambdas.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Appends to s, leaving any text already there in front.
bool display_error_text(const IngestError& error, std::string& s) {
  using E = IngestError;
  // A variant with no matching lambda stops the build, so a new error needs its sentence here.
  std::visit(
      Overloaded{
          [&](const E::PermissionDenied& e) { s += "permission denied reading " + path_text(e.path); },
          [&](const E::NotFound& e) { s += "not found: " + path_text(e.path); },
          [&](const E::Io& e) { s += "cannot read " + path_text(e.path) + ": " + e.source.message(); },
          [&](const E::Database& e) { s += "database error: " + e.message; },
          [&](const E::UnknownContact&) { s += "unknown contact"; },
          [&](const E::UnknownChat& e) { s += fmt::format("unknown chat {}", e.id); },
          [&](const E::EmptyConversation&) { s += "the conversation has no messages"; },
          [&](const E::NoOtherParticipant&) { s += "the conversation has no other participant"; },
          [&](const E::GroupChat&) { s += "group chats are not supported yet; choose a one-to-one chat"; },
          [&](const E::NoConversations&) { s += "no conversations to upload"; },
          [&](const E::TimeZone& e) { s += "unknown time zone " + e.name; },
          [&](const E::Region& e) { s += "unknown device region " + e.code; },
          [&](const E::SelfDisplayName&) { s += "invalid self display name"; },
          [&](const E::RelationshipStage&) {
            s += "a couple stage applies only to a relationship report about one person";
          },
          [&](const E::PortraitOptions&) {
            s += "a Portrait takes no relationship kind, couple stage, report context or retained upload";
          },
          [&](const E::UndatedEntry&) { s += "every journal entry needs a date"; },
          [&](const E::TextRecognitionUnavailable&) { s += "text recognition is not available on this device"; },
          [&](const E::InvalidContext&) {
            s += "the report context has an age outside 13 to 120, a country that is not a two-letter code, "
                 "or a follow-up answer without its question";
          },
          // The counted value comes before the limit although the record declares the limit first.
          [&](const E::LimitExceeded& e) { s += fmt::format("{} is {}, the limit is {}", e.what, e.actual, e.limit); },
          [&](const E::SourceShape&) { s += "the conversation's source details are missing or wrong"; },
          [&](const E::DuplicateMessage&) { s += "two messages in a conversation have the same source message ID"; },
          [&](const E::UnconfirmedSpeaker&) { s += "every speaker must be confirmed first"; },
          [&](const E::Unreadable& e) { s += e.sentence; },
          [&](const E::Keychain& e) { s += "keychain: " + e.text; },
          [&](const E::MalformedKey&) { s += "stored install key is malformed"; },
          [&](const E::Store& e) { s += "local store: " + e.text; },
      },
      error.value);
  // No branch can fail, so the result is always true.
  return true;
}

// Starts from an empty string, so the result is the error's text alone.
std::string display_error_text(const IngestError& error) {
  std::string s;
  display_error_text(error, s);
  return s;
}

IngestError ingest_error_from_io(const std::filesystem::path& path, std::error_code error) {
  // Compares through std::errc, so any error_code whose category maps to that condition matches.
  if (error == std::errc::no_such_file_or_directory) return IngestError::NotFound{path};
  // Both denial codes count as permission denied.
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    return IngestError::PermissionDenied{path};
  // Anything else keeps its code, whose message is shown in the text.
  return IngestError::Io{path, error};
}

}  // namespace orvale::ingest
