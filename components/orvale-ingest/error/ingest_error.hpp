#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

namespace orvale::ingest {

// The one error type of the core's readers, importers, stores and request builder.
// Variants keep their declaration order; `kind()` gives the position.
struct IngestError {
  struct PermissionDenied { std::filesystem::path path; };
  struct NotFound { std::filesystem::path path; };
  struct Io { std::filesystem::path path; std::error_code source; };
  struct Database { std::string message; };
  struct UnknownContact {};
  struct UnknownChat { std::int64_t id; };
  struct EmptyConversation {};
  struct NoOtherParticipant {};
  struct GroupChat {};
  struct NoConversations {};
  struct TimeZone { std::string name; };
  struct Region { std::string code; };
  struct SelfDisplayName {};
  struct RelationshipStage {};
  struct PortraitOptions {};
  struct UndatedEntry {};
  struct TextRecognitionUnavailable {};
  struct InvalidContext {};
  struct LimitExceeded { std::string what; std::uint64_t limit; std::uint64_t actual; };
  struct SourceShape {};
  struct DuplicateMessage {};
  struct UnconfirmedSpeaker {};
  struct Unreadable { std::string sentence; };
  struct Keychain { std::string text; };
  struct MalformedKey {};
  struct Store { std::string text; };

  using Variant = std::variant<PermissionDenied, NotFound, Io, Database, UnknownContact, UnknownChat,
                               EmptyConversation, NoOtherParticipant, GroupChat, NoConversations, TimeZone,
                               Region, SelfDisplayName, RelationshipStage, PortraitOptions, UndatedEntry,
                               TextRecognitionUnavailable, InvalidContext, LimitExceeded, SourceShape,
                               DuplicateMessage, UnconfirmedSpeaker, Unreadable, Keychain, MalformedKey, Store>;

  enum class Kind : std::uint8_t {
    PermissionDenied, NotFound, Io, Database, UnknownContact, UnknownChat, EmptyConversation,
    NoOtherParticipant, GroupChat, NoConversations, TimeZone, Region, SelfDisplayName, RelationshipStage,
    PortraitOptions, UndatedEntry, TextRecognitionUnavailable, InvalidContext, LimitExceeded, SourceShape,
    DuplicateMessage, UnconfirmedSpeaker, Unreadable, Keychain, MalformedKey, Store,
  };

  Variant value;

  template <class V>
    requires std::is_constructible_v<Variant, V&&>
  IngestError(V&& v) : value(std::forward<V>(v)) {}  // NOLINT: implicit by design, errors are built from variants

  Kind kind() const noexcept { return static_cast<Kind>(value.index()); }
  template <class V> const V* get_if() const noexcept { return std::get_if<V>(&value); }
};

// Writes the error's text to `sink`. Appending to a string cannot fail, so this always succeeds.
bool display_error_text(const IngestError& error, std::string& sink);
std::string display_error_text(const IngestError& error);

// A file failure at `path`, classified by its kind.
IngestError ingest_error_from_io(const std::filesystem::path& path, std::error_code error);

}  // namespace orvale::ingest
