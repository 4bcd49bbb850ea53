// Converts a UTF-8 text to CP932 with CR LF line ends.
#include "core/Codec.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: textconv IN.txt OUT.txt\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "textconv: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // Drops a leading UTF-8 byte order mark, which is checked only at offset 0.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::string crlf;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Every CR is discarded and each LF becomes CR LF, so "a\r\nb" and "a\nb" both give
        // "a\r\nb", while a lone CR is removed.
        if (c == '\r') continue;
        if (c == '\n') crlf += "\r\n";
        else crlf += c;
    }
    auto out = kap::toCp932(crlf);
    // If the conversion yields nothing, no output file is created or truncated.
    if (!out) {
        std::cerr << "textconv: " << argv[1] << " has characters without a CP932 form\n";
        return 1;
    }
    std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
    o << *out;
    // Returns 1 if the write left the stream in a failed state.
    return o ? 0 : 1;
}
