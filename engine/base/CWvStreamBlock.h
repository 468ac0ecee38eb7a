// Reading a block of bytes whose count came from the stream itself.
#pragma once

#include <cstdint>
#include <vector>

class CWvStream;

// Reads n bytes into out, grown in pieces of 64 KiB as the bytes come, so a
// damaged count allocates no more than the stream holds. A short stream or a
// failed allocation sets the stream's error flag and leaves out empty. The
// growth of out is a reader's buffer of the fault seam (support/IoFaults.h).
bool ReadStreamBlock(CWvStream& s, std::vector<uint8_t>& out, uint64_t n);
