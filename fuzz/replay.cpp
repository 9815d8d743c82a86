// Replays saved fuzzer inputs with any compiler.

#include "sceneoperations.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// Runs saved fuzzer inputs through the same checks without libFuzzer, so that any compiler can
// replay them. A difference aborts the process.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s input...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                               std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s: %zu bytes\n", argv[i], bytes.size());
        checkSceneOperations(bytes.data(), bytes.size());
    }
    return 0;
}
