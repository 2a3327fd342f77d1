// orvale-dev link-target URL: how a link would be previewed: {"oembed": ADDRESS}, {"page":
// ADDRESS}, {"media_file": NAME}, or null when it gets no preview.
// orvale-dev link-preview (--html | --oembed) FILE: the preview text of a fetched page or oEmbed
// answer (the file read as UTF-8), before clean-up, as a JSON string; null when there is none.
#include <iostream>
#include <variant>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/links/links.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

namespace links = ingest::links;

int run_link_target(Args args) {
  if (args.size() != 1) return usage_error("link-target");
  std::string out;
  ingest::json::Writer w(out);
  const auto target = links::link_preview_target(args[0]);
  if (!target) {
    w.null();
  } else {
    w.begin_object();
    if (const auto* oembed = std::get_if<links::OEmbed>(&*target)) {
      w.key("oembed");
      w.string(oembed->url);
    } else if (const auto* page = std::get_if<links::Page>(&*target)) {
      w.key("page");
      w.string(page->url);
    } else {
      w.key("media_file");
      w.string(std::get<links::MediaFile>(*target).name);
    }
    w.end_object();
  }
  std::cout << out << '\n';
  return 0;
}

int run_link_preview(Args args) {
  if (args.size() != 2 || (args[0] != "--html" && args[0] != "--oembed")) return usage_error("link-preview");
  const std::string bytes = read_file(args[1]);
  if (!ingest::utf8::is_valid(bytes)) return fail("the file is not UTF-8 text");
  const auto preview = args[0] == "--html" ? links::preview_from_html(bytes) : links::preview_from_oembed(bytes);
  std::string out;
  ingest::json::Writer w(out);
  if (preview) {
    w.string(*preview);
  } else {
    w.null();
  }
  std::cout << out << '\n';
  return 0;
}

const bool registered = register_verb({"link-target", "link-target URL", run_link_target}) &&
                        register_verb({"link-preview", "link-preview (--html | --oembed) FILE", run_link_preview});

}  // namespace
}  // namespace orvale::dev
