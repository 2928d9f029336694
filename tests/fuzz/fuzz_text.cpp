// libFuzzer entry: see fuzzText() in FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzText(data, size);
    return 0;
}
