// orvale-dev store-open [--reports] FILE: prints the plaintext of one sealed store file. The key
// (64 hexadecimal digits) is read from standard input, never from the command line, where other
// users and the shell's history could see it. For checks only.
#include <filesystem>
#include <iostream>

#include "orvale-ingest/store/encrypted_store.hpp"
#include "orvale-ingest/store/store_key.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_store_open(Args args) {
  bool reports = false;
  if (!args.empty() && args[0] == "--reports") {
    reports = true;
    args = args.subspan(1);
  }
  if (args.size() != 1) return usage_error("store-open");
  const std::filesystem::path file{std::string(args[0])};

  std::string typed = read_stdin();
  while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.back()))) typed.pop_back();
  const ingest::SecretText key_text(std::move(typed));
  const auto key = ingest::install_key_from_text(key_text.view());
  if (!key) return fail("the key on standard input must be 64 hexadecimal digits");
  auto store = ingest::open_store(file.parent_path(), *key);
  if (!store) return fail(ingest::display_error_text(store.error()));

  // Reports are sealed under their name, the file name without ".bin"; every other file under its
  // own file name.
  std::string associated = file.filename().string();
  if (reports && associated.ends_with(".bin")) associated.resize(associated.size() - 4);
  const auto plaintext = ingest::open_file(*store, file, associated);
  if (!plaintext) return fail("the file is missing, damaged, renamed or sealed under another key");
  std::cout.write(plaintext->data(), static_cast<std::streamsize>(plaintext->size()));
  return std::cout.flush() ? 0 : 1;
}

const bool registered = register_verb(
    {"store-open", "store-open [--reports] FILE < key   (the key: 64 hexadecimal digits on stdin)", run_store_open});

}  // namespace
}  // namespace orvale::dev
