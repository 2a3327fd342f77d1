#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/text/file_kind.hpp"
#include "orvale-ingest/text/handle_key.hpp"

namespace orvale::ingest {
namespace {

TEST(ClassifyHandle, Table) {
  const struct {
    const char* address;
    HandleClass expected;
  } cases[] = {
      {"+1 (415) 555-0100", HandleClass::phone},
      {"555-0100", HandleClass::phone},            // seven digits with one hyphen
      {"12345", HandleClass::other},               // five digits
      {"1234567890123456", HandleClass::other},    // sixteen digits
      {"+123456789012345", HandleClass::phone},    // "+" and fifteen digits
      {"++14155550100", HandleClass::other},       // only one "+" is set aside
      {"anna@example.com", HandleClass::email},
      {"@", HandleClass::email},
      {"0612 34.56\u00A078\u202F9", HandleClass::phone},  // every separator
      {"0612/345678", HandleClass::other},         // "/" is no separator
      {"\u0661\u0662\u0663\u0664\u0665\u0666\u0667", HandleClass::other},  // not ASCII digits
      {"Anna", HandleClass::other},
      {"", HandleClass::other},
  };
  for (const auto& c : cases) EXPECT_EQ(classify_handle(c.address), c.expected) << c.address;
}

TEST(HandleKey, Table) {
  const struct {
    const char* address;
    const char* region;
    const char* key;
  } cases[] = {
      {"  Anna.Smith@Example.COM ", "US", "mailto:anna.smith@example.com"},
      {"\u00C9MILE@EXAMPLE.FR", "FR", "mailto:\u00E9mile@example.fr"},
      {"Zoe\u0308 ", "US", "name:Zo\u00EB"},
      {"+1 (415) 555-0100", "US", "tel:+14155550100"},
      {"(415) 555-0100", "US", "tel:+14155550100"},
      {"020 7946 0000", "GB", "tel:+442079460000"},
      {"+44 (0)20 7946-0000", "US", "tel:+442079460000"},
      {"030 123456", "DE", "tel:+4930123456"},
      {"06 12 34 56 78", "FR", "tel:+33612345678"},
      {"0612345678", "US", "tel:+10612345678"},  // parsed as a US number, whether it exists or not
      // Without a country code the region decides; an unknown region leaves the digits as they are.
      {"0612 345 678", "ZZ", "tel:0612345678"},
      {"+999 1234 5678", "US", "tel:+99912345678"},  // no such country code: the plain text
  };
  for (const auto& c : cases) EXPECT_EQ(handle_key(c.address, c.region), c.key) << c.address << " in " << c.region;
}

TEST(FileKinds, ByExtension) {
  const struct {
    const char* name;
    bool audio, image, video;
  } cases[] = {
      {"IMG_0001.JPG", false, true, false},
      {"voice.opus ", true, false, false},           // the extension is trimmed
      {"archive.tar.gz", false, false, false},
      {"README", false, false, false},
      {"clip.MOV", false, false, true},
      {"note.m4a", true, false, false},
      {"a.3gp", false, false, true},
      {"a.3ga", true, false, false},
      {"photo.jpe", false, false, false},
      {"film.mpeg", false, false, false},
      {"film.mkv", false, false, false},
      {"film.avi", false, false, false},
      {"trailing.", false, false, false},
      {"x. png", false, true, false},
      {"image.heic", false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_audio_file_name(c.name), c.audio) << c.name;
    EXPECT_EQ(is_image_file_name(c.name), c.image) << c.name;
    EXPECT_EQ(is_video_file_name(c.name), c.video) << c.name;
  }
}

}  // namespace
}  // namespace orvale::ingest
