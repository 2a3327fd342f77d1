// The parser's memory is bounded by the text, never by its count of lines. A chat text of 60 MB
// that is mostly blank lines is parsed in a child process with little room: a reservation per line
// (40 bytes for each of 60 million lines) cannot be made there.
//
// Without AddressSanitizer the child runs under an address-space limit of 2 GiB. AddressSanitizer
// reserves terabytes of address space for its shadow memory, so under it the child is started
// afresh with the sanitizer's own cap on one allocation (512 MiB) instead: the per-line
// reservation, the only allocation of that size, then fails just the same.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "orvale-ingest/sources/whatsapp/chat_parser.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define ORVALE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVALE_ASAN 1
#endif
#endif

namespace orvale::ingest {
namespace {

constexpr const char* kChildVariable = "ORVALE_WHATSAPP_MEMORY_CHILD";
constexpr std::size_t kAddressSpaceLimit = std::size_t{2} << 30;

// What the child does: parse the chat and say through its exit status whether that went as it must.
int parse_blank_line_chat() {
  std::string text = "[1/2/23, 9:05 AM] Ann: before the blank lines\n";
  text.append(60'000'000, '\n');
  text += "[1/2/23, 9:06 AM] Ann: after them\n";
  const auto result = parse_whatsapp_chat(text, WhatsAppParseOptions{"UTC", "Me", false});
  return result && result->messages.size() == 2 && result->messages[1].text == "after them" ? 0 : 3;
}

// Runs only as the child that the test below starts.
TEST(ParseWhatsAppChatMemory, ChildParsesBlankLines) {
  if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP() << "runs only in the child of BlankLinesInLittleRoom";
#ifndef ORVALE_ASAN
  const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
#endif
  // An allocation failure escapes as an exception and ends the child abnormally.
  std::_Exit(parse_blank_line_chat());
}

TEST(ParseWhatsAppChatMemory, BlankLinesInLittleRoom) {
  if (std::getenv(kChildVariable) != nullptr) GTEST_SKIP();
  std::string asan_options = "ASAN_OPTIONS=max_allocation_size_mb=512";
  if (const char* inherited = std::getenv("ASAN_OPTIONS")) asan_options += std::string(":") + inherited;
  std::string filter = "--gtest_filter=ParseWhatsAppChatMemory.ChildParsesBlankLines";
  std::string self = "/proc/self/exe";

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The sanitizer reads its options only when a process starts, hence a fresh image.
    ::setenv(kChildVariable, "1", 1);
    ::putenv(asan_options.data());
    char* argv[] = {self.data(), filter.data(), nullptr};
    ::execv(self.c_str(), argv);
    std::_Exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace orvale::ingest
