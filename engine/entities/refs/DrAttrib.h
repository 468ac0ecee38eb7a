// DrAttrib: one attribute value of a block reference. The reference owns it;
// it fills the attribute definition of the referenced block whose tag it
// carries (the link is renewed at every sync) and keeps where its text was
// last laid out.
#pragma once

#include <cstdint>
#include <string>

#include "base/CWvObject.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrDbAttdef;
struct DrPropValue;

// Class tag of attribute values; the API recognises their handles by it.
constexpr uint16_t kAttribTag = 4112;

class DrAttrib : public CWvObject {
public:
    // Tag upper-cased with blanks turned into '_', value copied (each at most
    // 2046 characters); either may be null.
    DrAttrib(const char16_t* tag, const char16_t* value);

    DrAttrib* Next() const { return static_cast<DrAttrib*>(m_next); }
    static bool IsAttrib(const CWvObject* object) { return object && object->m_tag == kAttribTag; }

    const std::u16string& GetTag() const { return m_tagText; }
    const std::u16string& GetValue() const { return m_value; }
    DrDbAttdef* GetDef() const { return m_def; }
    CGePoint GetOffset() const { return m_offset; }
    void SetOffset(const CGePoint& p) { m_offset = p; }

    void SetTag(const char16_t* text);
    // False for no text.
    bool SetValue(const char16_t* text);
    // Links the definition and takes its tag; null unlinks.
    void SetDef(DrDbAttdef* def);
    void ClearDef() { m_def = nullptr; }
    // Tag, value and link.
    void CopyFrom(const DrAttrib& other);

    // The definition lacks the invisible flag (false without a definition).
    bool IsVisible() const;
    // The definition has the lock-position flag.
    bool IsLocked() const;
    // The definition's position plus the offset; false without a definition.
    bool GetGripPoint(CGePoint& out) const;

    // The property dispatcher of attribute handles: 5503 tag and 5505 value
    // are the value's own, the other ids read the linked definition.
    bool GetPropValue(int id, DrPropValue& value) const;
    // Only 5505 (the value's text).
    bool SetPropValue(int id, const DrPropValue& value);

    // Written by the definition's layout while this value is substituted.
    CGePoint layoutStart;
    CGePoint layoutEnd;
    double fittedLength = 0.0;
    CGeRect box;

private:
    std::u16string m_tagText;
    std::u16string m_value;
    DrDbAttdef* m_def = nullptr;
    CGePoint m_offset;
};
