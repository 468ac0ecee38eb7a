// CTinPoint: one surveyed point of the terrain model: position and elevation,
// an optional name, description, referenced file and ten short user fields,
// plus the marks that boundary, region and triangulation passes leave on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/CWvObject.h"

class CTinModel;
class CWvStream;

constexpr uint16_t kTinObjectType = 2206;
constexpr uint16_t kTinPointTag = 11351;
constexpr uint16_t kTinTrianTag = 11352;

// Triangulation marks of a point.
enum TinTriMark : int32_t {
    kTinUnused = 0,
    kTinBoundaryVertex = 1,
    kTinInside = 2,
};

class CTinPoint : public CWvObject {
public:
    static constexpr size_t kMaxNameLength = 99;
    static constexpr int kUserFieldCount = 10;
    static constexpr size_t kUserFieldLength = 31;

    CTinPoint(double px, double py, double pz) : CWvObject(0, kTinObjectType, kTinPointTag), x(px), y(py), z(pz) {}

    CTinPoint* Next() const { return static_cast<CTinPoint*>(m_next); }

    // The old name is dropped; a text of 1..99 characters becomes the name.
    void SetName(std::u16string_view text);
    void SetDescription(std::u16string_view text) { m_description.assign(text); }
    // An empty text clears the file name.
    void SetFileName(std::u16string_view text) { m_fileName.assign(text); }
    // Accepted only below the terrain model's point colour count.
    bool SetColourIndex(int64_t index);

    // Splits the user text at line feeds into the ten fields; false when a
    // field would pass 31 characters or an eleventh field would begin.
    bool GetUserFields(std::u16string (&fields)[kUserFieldCount]) const;
    // Replaces one field (slot 0..9, at most 31 characters) and joins the ten
    // fields again; false, nothing changed, when refused.
    bool SetUserField(int slot, std::u16string_view text);
    // The field of slot cut to a buffer of size characters with its
    // terminator; false for a slot above 9, a buffer below 8 characters or a
    // user text that does not split.
    bool GetUserField(int slot, char16_t* buffer, size_t size) const;

    // Every field of other, texts duplicated, index included.
    void CopyFrom(const CTinPoint& other);

    std::u16string m_name;         // empty: no name
    std::u16string m_description;
    int64_t m_index = 0;
    int64_t m_mark = 0;            // work mark of copy, boundary and region passes
    std::u16string m_fileName;
    std::u16string m_userText;     // ten fields joined by line feeds
    uint8_t m_colour = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int32_t m_triMark = kTinUnused;
    int32_t m_visible = 0;         // written by the window's terrain drawing
    const CTinModel* m_owner = nullptr;  // the model whose list holds the point

    // The point record of the model stream (version gates the fields read).
    void WriteRecord(CWvStream& stream) const;
    bool ReadRecord(CWvStream& stream, int32_t version);
};
