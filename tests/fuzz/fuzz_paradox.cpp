// libFuzzer entry for the Paradox reader: the table header, block chain, every field type and
// the blob file, through the same dump that `ravikpro-tables dump` prints.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readFuzzInput(data, size);
    return 0;
}
