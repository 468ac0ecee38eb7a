// The one encoder of the fixed-layout byte snapshots the engine keeps of an
// object's state (entity geometry for undo and previews, extents). Values are
// stored little-endian, doubles as their IEEE-754 bits, so a snapshot has the
// same bytes on every host.
//
// The cursor forms write or read at p and move p past the value; the "At"
// forms touch the value at p and leave p where it is (for reading one field
// of a snapshot by its offset).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

// The low `bytes` bytes of v at p, least significant first.
inline void PutLeBytes(uint8_t* p, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

inline uint64_t GetLeBytes(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

// The `bytes` bytes at p read most significant first, for the few file
// formats that store big-endian fields.
inline uint64_t GetBeBytes(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// A signed 32-bit field at p, little- or big-endian, p left where it is.
inline int32_t SnapInt32At(const uint8_t* p) { return int32_t(uint32_t(GetLeBytes(p, 4))); }
inline int32_t SnapBeInt32At(const uint8_t* p) { return int32_t(uint32_t(GetBeBytes(p, 4))); }

inline void SnapSetDoubleAt(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutLeBytes(p, bits, 8);
}

inline double SnapDoubleAt(const uint8_t* p) {
    const uint64_t bits = GetLeBytes(p, 8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline void SnapPutDouble(uint8_t*& p, double v) {
    SnapSetDoubleAt(p, v);
    p += 8;
}

inline double SnapGetDouble(const uint8_t*& p) {
    const double v = SnapDoubleAt(p);
    p += 8;
    return v;
}

// Several doubles in order, as many SnapPutDouble / SnapGetDouble calls.
inline void SnapPutDoubles(uint8_t*& p, std::initializer_list<double> values) {
    for (double v : values) SnapPutDouble(p, v);
}

inline void SnapGetDoubles(const uint8_t*& p, std::initializer_list<double*> fields) {
    for (double* f : fields) *f = SnapGetDouble(p);
}

inline void SnapPutInt32(uint8_t*& p, int32_t v) {
    PutLeBytes(p, uint32_t(v), 4);
    p += 4;
}

inline int32_t SnapGetInt32(const uint8_t*& p) {
    const auto v = int32_t(uint32_t(GetLeBytes(p, 4)));
    p += 4;
    return v;
}

inline void SnapPutUInt64(uint8_t*& p, uint64_t v) {
    PutLeBytes(p, v, 8);
    p += 8;
}

inline uint64_t SnapGetUInt64(const uint8_t*& p) {
    const uint64_t v = GetLeBytes(p, 8);
    p += 8;
    return v;
}

inline void SnapPutByte(uint8_t*& p, uint8_t v) { *p++ = v; }

inline uint8_t SnapGetByte(const uint8_t*& p) { return *p++; }
