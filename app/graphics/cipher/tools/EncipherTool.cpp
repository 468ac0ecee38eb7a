// ferro_encipher: enciphers a resource module for the build.
//   ferro_encipher <pass-phrase file> <source> <target>
// The pass phrase is the first line of its file, so that it never appears on
// a command line.
#include <cstdio>
#include <fstream>
#include <string>

#include "graphics/cipher/FileCipher.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <pass-phrase file> <source> <target>\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1]);
    std::string passPhrase;
    if (!std::getline(file, passPhrase)) {
        std::fprintf(stderr, "%s: cannot read the pass phrase from %s\n", argv[0], argv[1]);
        return 2;
    }
    if (!passPhrase.empty() && passPhrase.back() == '\r') passPhrase.pop_back();
    return ProcessFile(passPhrase, argv[2], argv[3], 1) == 0 ? 0 : 1;
}
