// CWvObject: the header every engine object starts with. It carries the
// object's kind (type code and class tag), its persistent 64-bit id and the
// links that thread it into one owning CWvList. Every object is in the set of
// live handles from construction to destruction. Objects made with new live
// in the engine's object pool (base/DrObjectPool.h), which also keeps their
// live marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "base/DrLiveHandles.h"

class CWvStream;

template <class T>
class CWvObjectRun;

class CWvObject {
public:
    CWvObject(uint64_t id, uint16_t type, uint16_t tag)
        : m_id(id), m_type(type), m_tag(tag) {
        DrLiveHandles::Add(this, DrLiveKind::ClassObject);
    }

    // Handed only to the objects a run makes in pool slots whose live marks
    // the pool set already (base/CWvObjectRun.h): no one else can make one,
    // so no other object skips its live mark.
    class PoolMarked {
        PoolMarked() = default;
        template <class T>
        friend class CWvObjectRun;
    };
    CWvObject(PoolMarked, uint64_t id, uint16_t type, uint16_t tag) : m_id(id), m_type(type), m_tag(tag) {}

    virtual ~CWvObject() { DrLiveHandles::Remove(this, DrLiveKind::ClassObject); }

    CWvObject(const CWvObject&) = delete;
    CWvObject& operator=(const CWvObject&) = delete;

    // A pool slot (the heap for large objects); over-aligned classes and
    // placement forms keep the usual behaviour. The delete is the sized one:
    // the size the deleting destructor passes must name the object's slot,
    // and a pooled object freed with another size stops the program (its
    // class was built with another layout than the one it was made with).
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, size_t size) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::align_val_t align) noexcept { ::operator delete(p, align); }
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    // Object id helpers; the stream forms live with CWvStream.
    void ClearId() { m_id = 0; }
    void SetId(uint64_t id) { m_id = id; }
    bool SameId(uint64_t id) const { return m_id == id; }
    void SaveId(CWvStream& stream) const;
    void LoadId(CWvStream& stream);

    // The two short fields come last, so a derived class's first 32-bit
    // member fills the padding behind them.
    uint64_t m_id = 0;             // persistent identity, 0 for none
    CWvObject* m_next = nullptr;   // links of the list that owns the object
    CWvObject* m_prev = nullptr;
    uint16_t m_type = 0;           // entity type, table type, or 0
    uint16_t m_tag = 0;            // per-class constant checked by the API
};
