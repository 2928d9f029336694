// libFuzzer entry: see fuzzPicture() in FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzPicture(data, size);
    return 0;
}
