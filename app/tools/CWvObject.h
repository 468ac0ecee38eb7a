// The program's own list item: the base of what the program keeps in its
// CWvList (tools/CWvList.h), with an object id, a type code, a class tag and
// the links of the list that holds it. A plain heap object, deleted through
// the virtual destructor; unlike the engine's objects it is in no object pool
// and no set of live handles, and the program never hands it to the engine.
#pragma once

#include <cstdint>

class CWvObject {
public:
    CWvObject(uint64_t id, uint16_t type, uint16_t tag) : m_id(id), m_type(type), m_tag(tag) {}
    virtual ~CWvObject() = default;

    CWvObject(const CWvObject&) = delete;
    CWvObject& operator=(const CWvObject&) = delete;

    uint64_t m_id = 0;            // the owner's key, 0 for none
    CWvObject* m_next = nullptr;  // links of the list that owns the object
    CWvObject* m_prev = nullptr;
    uint16_t m_type = 0;
    uint16_t m_tag = 0;
};
