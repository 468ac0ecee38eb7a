/*
 * Reads and writes the terrain model and its points as numbered properties passed in a
 * DrPropValue. The model's handlers first try the id ranges that map onto arrays (switches,
 * colours, project texts) and then a switch over the single ids. The point handlers resolve the
 * handle to a point before they look at the id. The id alone decides which field of the value is
 * filled or read, so the caller has to use the matching one. An id that only the get side knows,
 * such as an extent or a count, is read-only.
 */
#include "tin/TinProps.h"

#include <string>

#include "database/props/DrPropValue.h"
#include "tin/CTinModel.h"

namespace {

// The terrain model's property ids (the display switches 1821-1834, the
// colours 1844-1848 and the project texts 1861-1867 are ranges) and those of
// its points (the user fields 710-719 a range).
enum TinPropId : int {
    kIdFileName = 1801,
    kIdXMin = 1805,
    kIdXMax = 1806,
    kIdYMin = 1807,
    kIdYMax = 1808,
    kIdZMin = 1809,
    kIdZMax = 1810,
    kIdWidth = 1811,
    kIdDepth = 1812,
    kIdHeightRange = 1813,
    kIdPointCount = 1814,
    kIdTriangleCount = 1815,
    kIdBoundaryCount = 1816,
    kIdIsolineCount = 1817,
    kIdColourCount = 1841,
    // Works as a pair with the next id: a put of 1842 selects the slot, and 1843 then reads or
    // writes the colour of that slot.
    kIdColourSlot = 1842,
    kIdSlotColour = 1843,
    kIdIsoStep = 1851,
    kIdBoldStep = 1852,
    kIdIsoBase = 1853,
    kIdSmooth = 1854,
    kIdPointFolder = 1859,
    kIdFileType = 1870,
};
enum TinPointPropId : int {
    kIdPointIndex = 701,
    kIdPointX = 702,
    kIdPointY = 703,
    kIdPointZ = 704,
    kIdPointName = 705,
    kIdPointDescription = 706,
    kIdPointColour = 707,
    kIdPointFileName = 708,
    kIdPointFilePath = 709,
};

// Display switch of the bool properties 1821-1834.
int SwitchOf(int id) {
    // Listed in id order: the entry at place k belongs to id 1821 + k, so 1826 gives place 5,
    // kTinShowFill. Inserting or reordering entries would move the ids of the switches after them,
    // and the length has to match the range tested below.
    static constexpr int kMap[] = {kTinShowPoints,   kTinShowNames,     kTinShowIndices,    kTinShowZ,
                                   kTinShowTrians,   kTinShowFill,      kTinShowTrianIndices, kTinShowWaterflow,
                                   kTinShowBoundary, kTinShowBndIndices, kTinShowIsolines,  kTinShowIsoHeights,
                                   kTinShowTiles,    kTinHoverZ};
    return (id >= 1821 && id <= 1834) ? kMap[id - 1821] : -1;
}

// Colour slot of the int properties 1844-1848.
int ColourOf(int id) {
    // In id order as well: 1847 gives place 3, kTinColIsoline. The step fill and boundary colours
    // have no id in this range.
    static constexpr int kMap[] = {kTinColTrian, kTinColTrianIndex, kTinColTrianVector, kTinColIsoline,
                                   kTinColBoldIsoline};
    return (id >= 1844 && id <= 1848) ? kMap[id - 1844] : -1;
}

// The model looks the handle up, so it is not simply cast to a point. Both point handlers refuse
// every id when the result is null.
CTinPoint* AsPoint(const void* handle) { return TinModel().PointOf(handle); }

}  // namespace

bool CTinModel::GetPropValue(int id, DrPropValue& value) const {
    // Nothing else of the object is used until the magic value matches.
    if (m_magic != kTinMagic) return false;

    if (const int sw = SwitchOf(id); sw >= 0) {
        value.boolValue = m_switches[sw] != 0;
        return true;
    }
    if (const int c = ColourOf(id); c >= 0) {
        // The unsigned colour travels in the signed field, and SetPropValue casts it back, so a
        // colour with its top bit set shows as a negative number on the way.
        value.intValue = static_cast<int32_t>(m_colours[c]);
        return true;
    }
    if (id >= 1861 && id <= 1867) {
        // Id 1861 is text 0 and 1867 is text 6, the same offset the put uses.
        value.SetString(std::u16string_view(m_texts[id - 1861]));
        return true;
    }
    switch (id) {
    case kIdFileType: value.intValue = TinFileType(); return true;
    case kIdFileName: value.SetString(std::u16string_view(m_fileName)); return true;
    case kIdXMin: value.doubleValue = m_xmin; return true;
    case kIdXMax: value.doubleValue = m_xmax; return true;
    case kIdYMin: value.doubleValue = m_ymin; return true;
    case kIdYMax: value.doubleValue = m_ymax; return true;
    case kIdZMin: value.doubleValue = m_zmin; return true;
    case kIdZMax: value.doubleValue = m_zmax; return true;
    // Width, depth and height range are worked out from the extents on each read, so there is no
    // stored size to keep in step.
    case kIdWidth: value.doubleValue = m_xmax - m_xmin; return true;
    case kIdDepth: value.doubleValue = m_ymax - m_ymin; return true;
    case kIdHeightRange: value.doubleValue = m_zmax - m_zmin; return true;
    case kIdPointCount: value.intValue = static_cast<int32_t>(m_pointCount); return true;
    case kIdTriangleCount: value.intValue = static_cast<int32_t>(m_trianCount); return true;
    case kIdBoundaryCount: value.intValue = static_cast<int32_t>(m_bnd.size()); return true;
    case kIdIsolineCount: value.intValue = m_isolines.GetCount(); return true;
    case kIdColourCount: value.intValue = static_cast<int32_t>(m_colourCount); return true;
    case kIdColourSlot: value.intValue = TinCurrentColourSlot(); return true;
    case kIdSlotColour: {
        // 255 is the answer when GetColour leaves c as it is.
        uint32_t c = 255;
        GetColour(TinCurrentColourSlot(), c);
        value.intValue = static_cast<int32_t>(c);
        return true;
    }
    case kIdIsoStep: value.doubleValue = m_isoStep; return true;
    case kIdBoldStep: value.intValue = m_boldStep; return true;
    case kIdIsoBase: value.doubleValue = m_isoBase; return true;
    case kIdSmooth: value.boolValue = m_smooth != 0; return true;
    case kIdPointFolder: value.SetString(std::u16string_view(m_pointFolder)); return true;
    default: return false;
    }
}

int CTinModel::SetPropValue(int id, const DrPropValue& value) {
    if (m_magic != kTinMagic) return 0;
    if (const int sw = SwitchOf(id); sw >= 0) {
        m_switches[sw] = value.boolValue ? 1 : 0;
        return 1;
    }
    if (const int c = ColourOf(id); c >= 0) {
        m_colours[c] = static_cast<uint32_t>(value.intValue);
        return 1;
    }
    if (id >= 1861 && id <= 1867) {
        SetProjectText(id - 1861, value.Text());
        return 1;
    }
    switch (id) {
    case kIdFileType: TinFileType() = value.intValue; return 1;
    case kIdColourCount: return SetColourCount(value.intValue) ? 1 : 0;
    case kIdColourSlot:
        // Valid slots run from 0 to m_colourCount - 1: with 5 colours slot 4 is taken and 5
        // refused, and with none every slot is refused. The slot selected before then stays.
        if (value.intValue < 0 || value.intValue >= m_colourCount) return 0;
        TinCurrentColourSlot() = value.intValue;
        return 1;
    case kIdSlotColour: SetColour(TinCurrentColourSlot(), static_cast<uint32_t>(value.intValue)); return 1;
    case kIdIsoStep: SetIsoStep(value.doubleValue); return 1;
    case kIdBoldStep: SetBoldStep(value.intValue); return 1;
    case kIdIsoBase: SetIsoBase(value.doubleValue); return 1;
    case kIdSmooth: SetSmooth(value.boolValue); return 1;
    // The folder is stored through SetProjectText under its own index, as the stream reader does,
    // and read back from m_pointFolder.
    case kIdPointFolder: SetProjectText(kTinPointFolder, value.Text()); return 1;
    default: return 0;
    }
}

bool TinPointGetProp(const void* handle, int id, DrPropValue& value) {
    const CTinPoint* p = AsPoint(handle);
    if (!p) return false;

    if (id >= 710 && id <= 719) {
        // One unit more than the longest user field, for the terminator.
        char16_t buffer[CTinPoint::kUserFieldLength + 1];
        // The id counts as handled even when the field cannot be fetched; the value then keeps
        // what the caller had in it.
        if (p->GetUserField(id - 710, buffer, std::size(buffer))) value.SetString(buffer);
        return true;
    }
    switch (id) {
    case kIdPointIndex: value.intValue = static_cast<int32_t>(p->m_index); return true;
    case kIdPointX: value.doubleValue = p->x; return true;
    case kIdPointY: value.doubleValue = p->y; return true;
    case kIdPointZ: value.doubleValue = p->z; return true;
    case kIdPointName: value.SetString(p->Name()); return true;
    case kIdPointDescription: value.SetString(p->Description()); return true;
    case kIdPointColour: value.intValue = p->m_colour; return true;
    case kIdPointFileName: value.SetString(p->FileName()); return true;
    case kIdPointFilePath: {
        std::u16string path = TinModel().m_pointFolder;
        // A separator is added only to a folder longer than one character that does not already
        // end in either slash. An empty folder therefore gives the bare file name, not a path from
        // the root.
        if (path.size() > 1 && path.back() != u'\\' && path.back() != u'/') path.push_back(u'\\');
        path += p->FileName();
        value.SetString(std::u16string_view(path));
        return true;
    }
    default: return false;
    }
}

int TinPointSetProp(const void* handle, int id, const DrPropValue& value) {
    CTinPoint* p = AsPoint(handle);
    if (!p) return 0;
    if (id >= 710 && id <= 719) return p->SetUserField(id - 710, value.Text()) ? 1 : 0;
    // The index (701) and the file path (709) cannot be put: RenumPoints assigns the index from
    // the list order, and the path is joined from the model's folder and the point's file name on
    // each read.
    switch (id) {
    case kIdPointX: p->x = value.doubleValue; return 1;
    case kIdPointY: p->y = value.doubleValue; return 1;
    case kIdPointZ: p->z = value.doubleValue; return 1;
    case kIdPointName: p->SetName(value.Text()); return 1;
    case kIdPointDescription: p->SetDescription(value.Text()); return 1;
    // The point may turn the colour index down, and that refusal is passed on as 0.
    case kIdPointColour: return p->SetColourIndex(value.intValue) ? 1 : 0;
    case kIdPointFileName: p->SetFileName(value.Text()); return 1;
    default: return 0;
    }
}
