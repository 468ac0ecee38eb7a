#include "tin/TinProps.h"

#include <string>

#include "database/props/DrPropValue.h"
#include "tin/CTinModel.h"

namespace {

// Display switch of the bool properties 1821-1834.
int SwitchOf(int id) {
    static constexpr int kMap[] = {kTinShowPoints,   kTinShowNames,     kTinShowIndices,    kTinShowZ,
                                   kTinShowTrians,   kTinShowFill,      kTinShowTrianIndices, kTinShowWaterflow,
                                   kTinShowBoundary, kTinShowBndIndices, kTinShowIsolines,  kTinShowIsoHeights,
                                   kTinShowTiles,    kTinHoverZ};
    return (id >= 1821 && id <= 1834) ? kMap[id - 1821] : -1;
}

// Colour slot of the int properties 1844-1848.
int ColourOf(int id) {
    static constexpr int kMap[] = {kTinColTrian, kTinColTrianIndex, kTinColTrianVector, kTinColIsoline,
                                   kTinColBoldIsoline};
    return (id >= 1844 && id <= 1848) ? kMap[id - 1844] : -1;
}

CTinPoint* AsPoint(const void* handle) { return TinModel().PointOf(handle); }

}  // namespace

bool CTinModel::GetPropValue(int id, DrPropValue& value) const {
    if (m_magic != kTinMagic) return false;

    if (const int sw = SwitchOf(id); sw >= 0) {
        value.boolValue = m_switches[sw] != 0;
        return true;
    }
    if (const int c = ColourOf(id); c >= 0) {
        value.intValue = static_cast<int32_t>(m_colours[c]);
        return true;
    }
    if (id >= 1861 && id <= 1867) {
        value.SetString(std::u16string_view(m_texts[id - 1861]));
        return true;
    }
    switch (id) {
    case 1870: value.intValue = TinFileType(); return true;
    case 1801: value.SetString(std::u16string_view(m_fileName)); return true;
    case 1805: value.doubleValue = m_xmin; return true;
    case 1806: value.doubleValue = m_xmax; return true;
    case 1807: value.doubleValue = m_ymin; return true;
    case 1808: value.doubleValue = m_ymax; return true;
    case 1809: value.doubleValue = m_zmin; return true;
    case 1810: value.doubleValue = m_zmax; return true;
    case 1811: value.doubleValue = m_xmax - m_xmin; return true;
    case 1812: value.doubleValue = m_ymax - m_ymin; return true;
    case 1813: value.doubleValue = m_zmax - m_zmin; return true;
    case 1814: value.intValue = static_cast<int32_t>(m_pointCount); return true;
    case 1815: value.intValue = static_cast<int32_t>(m_trianCount); return true;
    case 1816: value.intValue = static_cast<int32_t>(m_bnd.size()); return true;
    case 1817: value.intValue = m_isolines.GetCount(); return true;
    case 1841: value.intValue = static_cast<int32_t>(m_colourCount); return true;
    case 1842: value.intValue = TinCurrentColourSlot(); return true;
    case 1843: {
        uint32_t c = 255;
        GetColour(TinCurrentColourSlot(), c);
        value.intValue = static_cast<int32_t>(c);
        return true;
    }
    case 1851: value.doubleValue = m_isoStep; return true;
    case 1852: value.intValue = m_boldStep; return true;
    case 1853: value.doubleValue = m_isoBase; return true;
    case 1854: value.boolValue = m_smooth != 0; return true;
    case 1859: value.SetString(std::u16string_view(m_pointFolder)); return true;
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
    case 1870: TinFileType() = value.intValue; return 1;
    case 1841: return SetColourCount(value.intValue) ? 1 : 0;
    case 1842:
        if (value.intValue < 0 || value.intValue >= m_colourCount) return 0;
        TinCurrentColourSlot() = value.intValue;
        return 1;
    case 1843: SetColour(TinCurrentColourSlot(), static_cast<uint32_t>(value.intValue)); return 1;
    case 1851: SetIsoStep(value.doubleValue); return 1;
    case 1852: SetBoldStep(value.intValue); return 1;
    case 1853: SetIsoBase(value.doubleValue); return 1;
    case 1854: SetSmooth(value.boolValue); return 1;
    case 1859: SetProjectText(kTinPointFolder, value.Text()); return 1;
    default: return 0;
    }
}

bool TinPointGetProp(const void* handle, int id, DrPropValue& value) {
    const CTinPoint* p = AsPoint(handle);
    if (!p) return false;

    if (id >= 710 && id <= 719) {
        char16_t buffer[CTinPoint::kUserFieldLength + 1];
        if (p->GetUserField(id - 710, buffer, std::size(buffer))) value.SetString(buffer);
        return true;
    }
    switch (id) {
    case 701: value.intValue = static_cast<int32_t>(p->m_index); return true;
    case 702: value.doubleValue = p->x; return true;
    case 703: value.doubleValue = p->y; return true;
    case 704: value.doubleValue = p->z; return true;
    case 705: value.SetString(std::u16string_view(p->m_name)); return true;
    case 706: value.SetString(std::u16string_view(p->m_description)); return true;
    case 707: value.intValue = p->m_colour; return true;
    case 708: value.SetString(std::u16string_view(p->m_fileName)); return true;
    case 709: {
        std::u16string path = TinModel().m_pointFolder;
        if (path.size() > 1 && path.back() != u'\\' && path.back() != u'/') path.push_back(u'\\');
        path += p->m_fileName;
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
    switch (id) {
    case 702: p->x = value.doubleValue; return 1;
    case 703: p->y = value.doubleValue; return 1;
    case 704: p->z = value.doubleValue; return 1;
    case 705: p->SetName(value.Text()); return 1;
    case 706: p->SetDescription(value.Text()); return 1;
    case 707: return p->SetColourIndex(value.intValue) ? 1 : 0;
    case 708: p->SetFileName(value.Text()); return 1;
    default: return 0;
    }
}
