/*
 * Tests how Live Photo pairs are found among attachments. attachment_pair_key reduces a name to a
 * lower-cased stem, and drop_live_photo_videos removes a video when its message also has a still
 * with the same stem. The drop works in place through a function that presents each element as a
 * LivePhotoPart, and the tests check that every other element keeps its order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/sources/imessage/live_photos.hpp"

namespace orvale::ingest {
namespace {

TEST(AttachmentPairKey, StemAfterTheLastSlashWithoutTheLastDot) {
  struct Case { std::string_view name, stem; };
  // The stem is the text after the last slash up to the last dot; only ASCII letters are
  // lower-cased, so Ä stays while BC becomes bc, and a name starting with a dot has an empty stem.
  for (const Case c : {Case{"IMG_0001.HEIC", "img_0001"}, {"a.b.mov", "a.b"}, {".mov", ""}, {"clip", "clip"},
                       {"/x/y/IMG_9.MOV", "img_9"}, {"dir.d/clip", "clip"}, {"ÄBC.JPG", "Äbc"}, {"", ""}}) {
    EXPECT_EQ(attachment_pair_key(c.name), c.stem) << c.name;
  }
}

struct Item {
  std::string message;
  std::string name;
  bool video;
};

// The vector is taken by value so each case's items stay unchanged; kept items are written as
// message:name for comparison.
std::vector<std::string> names_after_dropping(std::vector<Item> items) {
  drop_live_photo_videos(items, [](const Item& i) { return LivePhotoPart{i.message, i.name, i.video}; });
  std::vector<std::string> names;
  for (const auto& i : items) names.push_back(i.message + ":" + i.name);
  return names;
}

using Names = std::vector<std::string>;

TEST(DropLivePhotoVideos, DropsOnlyVideosPairedWithAStillOfTheSameMessage) {
  struct Case { const char* name; std::vector<Item> items; Names kept; };
  // Two videos of one stem with no still both stay, so a video is dropped only when a still of the
  // same message has its stem.
  const Case cases[] = {
      {"still then video", {{"m1", "IMG_7.HEIC", false}, {"m1", "IMG_7.MOV", true}}, {"m1:IMG_7.HEIC"}},
      {"video then still", {{"m1", "IMG_7.MOV", true}, {"m1", "IMG_7.HEIC", false}}, {"m1:IMG_7.HEIC"}},
      {"stems ignore ASCII case", {{"m1", "IMG_7.heic", false}, {"m1", "img_7.MOV", true}}, {"m1:IMG_7.heic"}},
      {"different messages do not pair",
       {{"m1", "IMG_7.HEIC", false}, {"m2", "IMG_7.MOV", true}},
       {"m1:IMG_7.HEIC", "m2:IMG_7.MOV"}},
      {"a video alone stays", {{"m1", "IMG_2.MOV", true}}, {"m1:IMG_2.MOV"}},
      {"two videos of one stem and no still both stay",
       {{"m1", "a.mov", true}, {"m1", "a.mp4", true}},
       {"m1:a.mov", "m1:a.mp4"}},
      {"a video without a dot pairs with its still", {{"m1", "clip", true}, {"m1", "clip.jpg", false}}, {"m1:clip.jpg"}},
      {"a name taken from a file path", {{"m1", "/x/y/IMG_9.MOV", true}, {"m1", "IMG_9.JPG", false}}, {"m1:IMG_9.JPG"}},
      {"other attachments keep their order",
       {{"m1", "doc.pdf", false}, {"m1", "a.mov", true}, {"m2", "b.jpg", false}, {"m1", "a.jpg", false}, {"m2", "c.mov", true}},
       {"m1:doc.pdf", "m2:b.jpg", "m1:a.jpg", "m2:c.mov"}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(names_after_dropping(c.items), c.kept) << c.name;
}

}  // namespace
}  // namespace orvale::ingest
