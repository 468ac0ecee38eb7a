// Fuzz entry point of the points-file reader behind the points array: every
// input is written to a file of its own and loaded into a points array of a
// fresh drawing. Built into the entity tests, which feed it deterministic
// mutations.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/create/DrCivilCreate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[] = "/tmp/points_fuzz_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    const bool written = size == 0 || write(fd, data, size) == ssize_t(size);
    close(fd);
    if (written) {
        DrDrawing drawing;
        drawing.Reset();
        const std::u16string name(path, path + sizeof path - 1);
        AddPtArray(drawing.GetModelSpace(), name.c_str(), nullptr);
    }
    std::remove(path);
    return 0;
}
