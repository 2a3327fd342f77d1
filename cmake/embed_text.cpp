// Writes a C++ source that defines one function giving a file's bytes unchanged, so a built-in
// text is compiled into the program (g++ 12 has no #embed, and a raw string literal would lose the
// file's carriage returns).
//
//   embed_text INPUT OUTPUT NAMESPACE FUNCTION
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: embed_text INPUT OUTPUT NAMESPACE FUNCTION\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out = "// Generated from " + std::string(argv[1]) + "; do not edit.\n#include <string_view>\n\nnamespace " +
                    argv[3] + " {\nnamespace {\nconstexpr char kText[] =\n    \"";
  std::size_t line = 0;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += ch;
      ++line;
    } else {
      // Three octal digits always: a following digit can never extend the escape.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
      line += 4;
    }
    if (c == '\n' || line >= 100) {
      out += "\"\n    \"";
      line = 0;
    }
  }
  out += "\";\n}  // namespace\n\nstd::string_view " + std::string(argv[4]) +
         "() noexcept { return {kText, sizeof kText - 1}; }\n\n}  // namespace " + argv[3] + "\n";
  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
      std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
