/*
 * Keeps a sheet's size as an id, two sides in millimetres and an orientation, and turns it into a
 * rectangle, a label or stream data. The setters store the shorter side as width and express
 * landscape only through orientation; GetRectAt swaps the sides when it builds the rectangle.
 * Named sizes come from one table, which SetById searches by id and SetBySize by dimensions.
 * Unlimited paper is a separate state that overrides the stored sides.
 */
#include "database/drawing/DrPaperSize.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/TextHelpers.h"

namespace {

struct PaperRow {
    int32_t id;
    const char16_t* key;
    double width;
    double height;
};

// In search order; Letter has the size of ANSI A and Ledger that of ANSI B,
// so a size match always finds the ANSI row.
constexpr PaperRow kPaperTable[] = {
    {1, u"PAPER_A0", 841, 1189},         {2, u"PAPER_A1", 594, 841},
    {3, u"PAPER_A2", 420, 594},          {4, u"PAPER_A3", 297, 420},
    {5, u"PAPER_A4", 210, 297},          {6, u"PAPER_A5", 148, 210},
    {7, u"PAPER_A6", 105, 148},          {11, u"PAPER_B0", 1000, 1414},
    {12, u"PAPER_B1", 707, 1000},        {13, u"PAPER_B2", 500, 707},
    {14, u"PAPER_B3", 353, 500},         {15, u"PAPER_B4", 250, 353},
    {16, u"PAPER_B5", 176, 250},         {17, u"PAPER_B6", 125, 176},
    {21, u"PAPER_C0", 917, 1297},        {22, u"PAPER_C1", 648, 917},
    {23, u"PAPER_C2", 458, 648},         {24, u"PAPER_C3", 324, 458},
    {25, u"PAPER_C4", 229, 324},         {26, u"PAPER_C5", 162, 229},
    {27, u"PAPER_C6", 114, 162},         {31, u"PAPER_ANSI_A", 216, 279},
    {32, u"PAPER_ANSI_B", 279, 432},     {33, u"PAPER_ANSI_C", 432, 559},
    {34, u"PAPER_ANSI_D", 559, 864},     {35, u"PAPER_ANSI_E", 864, 1118},
    {36, u"PAPER_LETTER", 216, 279},     {37, u"PAPER_LEGAL", 216, 356},
    {38, u"PAPER_EXECUTIVE", 190, 254},  {39, u"PAPER_LEDGER", 279, 432},
};

// Sides closer than this to a table row take the row's exact size.
constexpr double kSizeMatchTolerance = 0.1;
// Smallest side a user size may have (exclusive).
constexpr double kMinimumSide = 0.99;

const PaperRow* FindRow(int32_t id) {
    // The ids have gaps (7 is followed by 11), so a row cannot be reached by using the id as an
    // index.
    for (const PaperRow& row : kPaperTable)
        if (row.id == id) return &row;
    return nullptr;
}

// Appends text at out + length, keeping the terminator inside capacity.
void Append(char16_t* out, size_t capacity, size_t& length, const char16_t* text) {
    // Text that does not fit is cut. Capacity must be at least 1 for the terminator, which GetText
    // checks before its first call.
    for (; *text && length + 1 < capacity; ++text) out[length++] = *text;
    out[length] = 0;
}

}  // namespace

int PaperTableCount() { return int(std::size(kPaperTable)); }

int32_t PaperTableId(int index) { return index >= 0 && index < PaperTableCount() ? kPaperTable[index].id : 0; }

const char16_t* PaperTableKey(int index) {
    return index >= 0 && index < PaperTableCount() ? kPaperTable[index].key : nullptr;
}

void DrPaperSize::SetDefault() { SetById(kPaperA4); }

// An unknown id returns false and changes nothing. Unlimited leaves the sides and orientation as
// they were, while a table row resets the orientation to upright, so landscape has to be set
// afterwards.
bool DrPaperSize::SetById(int32_t paperId) {
    if (paperId == kPaperUnlimited) {
        id = kPaperUnlimited;
        unlimited = 1;
        return true;
    }
    const PaperRow* row = paperId > 0 ? FindRow(paperId) : nullptr;
    if (!row) return false;
    id = row->id;
    width = row->width;
    height = row->height;
    orientation = 0;
    unlimited = 0;
    return true;
}

bool DrPaperSize::SetBySize(double a, double b) {
    // Written as a negated test so that NaN is refused as well.
    if (!(a > kMinimumSide && b > kMinimumSide)) return false;
    width = std::min(a, b);
    height = std::max(a, b);
    // The order of the arguments decides the orientation: 297, 210 is stored as 210 by 297 with
    // orientation 1. Equal sides also give 1.
    orientation = a >= b ? 1 : 0;
    id = kPaperUser;
    unlimited = 0;
    // The first row within tolerance wins and its exact sides replace the given ones: 209.95 by
    // 297.04 becomes A4, 210 by 297. Without a match the size stays a user size.
    for (const PaperRow& row : kPaperTable) {
        if (std::fabs(row.width - width) < kSizeMatchTolerance &&
            std::fabs(row.height - height) < kSizeMatchTolerance) {
            id = row.id;
            width = row.width;
            height = row.height;
            break;
        }
    }
    return true;
}

bool DrPaperSize::Set(int32_t paperId, bool landscape, double a, double b) {
    if (paperId == kPaperUnlimited) return SetById(kPaperUnlimited);
    // Usable sides take priority, and then both paperId and landscape are ignored. The id is only
    // the fallback, for example when a and b are 0.
    if (SetBySize(a, b)) return true;
    if (!SetById(paperId)) return false;
    SetLandscape(landscape);
    return true;
}

// Upright A4 set to landscape at (10, 20) gives 10, 20 to 307, 230. Unlimited paper has no sides
// to use and gets a 100 by 100 square.
CGeRect DrPaperSize::GetRectAt(double x, double y) const {
    double dx = width, dy = height;
    if (unlimited)
        dx = dy = 100.0;
    else if (IsLandscape())
        std::swap(dx, dy);
    return CGeRect{x, y, x + dx, y + dy};
}

const char16_t* DrPaperSize::GetLabelKey() const {
    if (unlimited) return u"PAPER_UNLIMITED";
    const PaperRow* row = id > 0 ? FindRow(id) : nullptr;
    return row ? row->key : u"PAPER_CUSTOM";
}

int DrPaperSize::GetText(bool paperLayout, char16_t* out, size_t capacity) const {
    if (capacity == 0) return 0;
    size_t length = 0;
    out[0] = 0;
    if (!paperLayout) return 0;
    CWvLangTable& ui = LangTable();
    if (id != kPaperUser) {
        Append(out, capacity, length, ui.GetText(GetLabelKey()));
        // Unlimited paper has no orientation to name, so the text ends after its label.
        if (id == kPaperUnlimited) return int(length);
    } else {
        char16_t number[32];
        FormatNumber(width, number, std::size(number), 1, false);
        Append(out, capacity, length, number);
        Append(out, capacity, length, u" x ");
        FormatNumber(height, number, std::size(number), 1, false);
        Append(out, capacity, length, number);
        Append(out, capacity, length, u" mm");
    }
    Append(out, capacity, length, u", ");
    Append(out, capacity, length, ui.GetText(IsLandscape() ? u"DG_PG_ALBUM" : u"DG_PG_BOOK"));
    return int(length);
}

// Read must take the fields in this same order. The unlimited flag is not written, because Read
// derives it from the id.
void DrPaperSize::Write(CWvStream& stream) const {
    stream.WriteInt16(int16_t(id));
    stream.WriteDouble(width);
    stream.WriteDouble(height);
    stream.WriteByte(uint8_t(orientation));
}

void DrPaperSize::Read(CWvStream& stream) {
    id = stream.ReadInt16();
    width = stream.ReadDouble();
    height = stream.ReadDouble();
    orientation = stream.ReadByte() == 1 ? 1 : 0;
    unlimited = id == kPaperUnlimited ? 1 : 0;
}

CGeRect GetPaperRect(const DrPaperSize& paper, double x0, double y0, int32_t unit) {
    CGeRect r = paper.GetRectAt(x0, y0);
    if (unit == kLayoutUnitInches) {
        // The corner is divided along with the sides, so x0 and y0 are expected in millimetres
        // whatever the unit.
        r.xmin /= 25.4;
        r.ymin /= 25.4;
        r.xmax /= 25.4;
        r.ymax /= 25.4;
    }
    return CGeRect{std::min(r.xmin, r.xmax), std::min(r.ymin, r.ymax), std::max(r.xmin, r.xmax),
                   std::max(r.ymin, r.ymax)};
}
