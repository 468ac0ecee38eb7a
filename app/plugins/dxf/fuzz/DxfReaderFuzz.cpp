// The DXF reader on any bytes (a libFuzzer program with FERRO_FUZZ_TARGET).
#include "fuzz/DxfReaderFuzz.h"

#include <string>

#include "DxfReader.h"

namespace {

// Takes every entity it is handed, counting them.
class CountingSink : public dxf::EntitySink {
public:
    bool Take(const dxf::Document&, const dxf::Entity&) override { return ++taken, true; }
    size_t taken = 0;
};

}  // namespace

int FuzzDxfReader(const uint8_t* data, size_t size) {
    dxf::Document doc;
    std::string error;
    const bool ok = dxf::ReadDxf(reinterpret_cast<const char*>(data), size, doc, error);
    // A refused file says why and leaves nothing behind.
    if (!ok && (error.empty() || !doc.entities.empty() || !doc.layers.empty())) __builtin_trap();
    // A sink changes neither the outcome nor the entities: what it takes and
    // what the document holds are the document's without it.
    CountingSink sink;
    dxf::Document streamed;
    std::string streamedError;
    const bool streamedOk = dxf::ReadDxf(reinterpret_cast<const char*>(data), size, streamed, streamedError, &sink);
    if (streamedOk != ok || streamedError != error ||
        (ok && sink.taken + streamed.entities.size() != doc.entities.size()))
        __builtin_trap();
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FERRO_FUZZ_TARGET(data, size); }
#endif
