// The DXF reader on any bytes (a libFuzzer program with FERRO_FUZZ_TARGET).
#include "fuzz/DxfReaderFuzz.h"

#include "DxfReader.h"

int FuzzDxfReader(const uint8_t* data, size_t size) {
    dxf::Document doc;
    std::string error;
    const bool ok = dxf::ReadDxf(reinterpret_cast<const char*>(data), size, doc, error);
    // A refused file says why and leaves nothing behind.
    if (!ok && (error.empty() || !doc.entities.empty() || !doc.layers.empty())) __builtin_trap();
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FERRO_FUZZ_TARGET(data, size); }
#endif
