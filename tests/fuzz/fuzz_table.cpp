// libFuzzer entry: see fuzzTable() in FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzTable(data, size);
    return 0;
}
