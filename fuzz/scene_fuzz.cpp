// The libFuzzer entry: every input is a sequence of scene operations.

#include "sceneoperations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkSceneOperations(data, size);
    return 0;
}
