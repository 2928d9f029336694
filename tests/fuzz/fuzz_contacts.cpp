// libFuzzer entry: see fuzzContacts() in FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzContacts(data, size);
    return 0;
}
