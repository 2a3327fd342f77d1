/*
 * Checks that every IngestError variant renders its expected sentence and that invalid path bytes
 * are shown lossily. It also checks that file-system codes map to NotFound, PermissionDenied or
 * the general Io variant.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/error/ingest_error.hpp"

namespace orvale::ingest {
namespace {

// One case per variant, in declaration order, each built implicitly from its variant struct.
TEST(IngestErrorText, EveryVariant) {
  using E = IngestError;
  // Holds a built error beside its expected text.
  const struct {
    IngestError error;
    const char* text;
  } cases[] = {
      {E::PermissionDenied{"C:\\Users\\me\\chat.db"}, "permission denied reading C:\\Users\\me\\chat.db"},
      {E::NotFound{"/x/y"}, "not found: /x/y"},
      {E::Io{"/x", std::make_error_code(std::errc::io_error)}, "cannot read /x: Input/output error"},
      {E::Database{"disk I/O error"}, "database error: disk I/O error"},
      {E::UnknownContact{}, "unknown contact"},
      {E::UnknownChat{-5}, "unknown chat -5"},
      {E::EmptyConversation{}, "the conversation has no messages"},
      {E::NoOtherParticipant{}, "the conversation has no other participant"},
      {E::GroupChat{}, "group chats are not supported yet; choose a one-to-one chat"},
      {E::NoConversations{}, "no conversations to upload"},
      {E::TimeZone{"Mars/Base"}, "unknown time zone Mars/Base"},
      {E::Region{"ZZ"}, "unknown device region ZZ"},
      {E::SelfDisplayName{}, "invalid self display name"},
      {E::RelationshipStage{}, "a couple stage applies only to a relationship report about one person"},
      {E::PortraitOptions{}, "a Portrait takes no relationship kind, couple stage, report context or retained upload"},
      {E::UndatedEntry{}, "every journal entry needs a date"},
      {E::TextRecognitionUnavailable{}, "text recognition is not available on this device"},
      {E::InvalidContext{},
       "the report context has an age outside 13 to 120, a country that is not a two-letter code, or a follow-up "
       "answer without its question"},
      {E::LimitExceeded{"participants in a conversation", 256, 257},
       "participants in a conversation is 257, the limit is 256"},
      {E::SourceShape{}, "the conversation's source details are missing or wrong"},
      {E::DuplicateMessage{}, "two messages in a conversation have the same source message ID"},
      {E::UnconfirmedSpeaker{}, "every speaker must be confirmed first"},
      {E::Unreadable{"ORVALE could not open that zip file."}, "ORVALE could not open that zip file."},
      {E::Keychain{""}, "keychain: "},
      {E::MalformedKey{}, "stored install key is malformed"},
      {E::Store{""}, "local store: "},
  };
  // Adding a variant breaks the build here until the count is updated, a reminder to add its case
  // to the table.
  static_assert(std::variant_size_v<IngestError::Variant> == 26);
  // Each case compares the whole sentence, so a changed wording or field order fails.
  for (const auto& c : cases) EXPECT_EQ(display_error_text(c.error), c.text);
}

TEST(IngestErrorText, PathWithInvalidBytesIsShownLossily) {
  // The lone 0xFF byte becomes the three-byte UTF-8 replacement character, while the bytes around
  // it stay.
  EXPECT_EQ(display_error_text(IngestError::NotFound{std::filesystem::path("/a\xFF" "b")}), "not found: /a\xEF\xBF\xBD" "b");
}

// Only the kind is compared; the path and code carried inside are not.
TEST(IngestErrorFromIo, ClassifiedByKind) {
  // A missing file becomes NotFound.
  EXPECT_EQ(ingest_error_from_io("/p", std::make_error_code(std::errc::no_such_file_or_directory)).kind(),
            IngestError::Kind::NotFound);
  // permission_denied is one of the two codes mapped to PermissionDenied; operation_not_permitted
  // is the other.
  EXPECT_EQ(ingest_error_from_io("/p", std::make_error_code(std::errc::permission_denied)).kind(),
            IngestError::Kind::PermissionDenied);
  // A code that is neither missing nor denied falls through to Io.
  EXPECT_EQ(ingest_error_from_io("/p", std::make_error_code(std::errc::is_a_directory)).kind(), IngestError::Kind::Io);
}

}  // namespace
}  // namespace orvale::ingest
