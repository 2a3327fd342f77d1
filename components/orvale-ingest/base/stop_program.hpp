#pragma once
#include <string_view>

namespace orvale::ingest {

// A defect of something built into the program (a contract, a fixed pattern): nothing the user
// did can cause it, so the program stops with the fixed message instead of running on with it.
[[noreturn]] void stop_program(std::string_view message);

}  // namespace orvale::ingest
