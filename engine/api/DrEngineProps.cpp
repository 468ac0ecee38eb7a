// The engine-wide properties (null handle): each id reads or writes the
// value where the code that uses it keeps it.
#include "api/DrApiGeneral.h"
#include "api/DrApiHandles.h"
#include "api/DrPaintOptions.h"
#include "api/DrPropDispatch.h"
#include "api/DrPropValue.h"
#include "commands/inquire/DrInsertDefaults.h"
#include "core/message.h"
#include "database/aids/DrSelSettings.h"
#include "database/props/DrPropSlots.h"
#include "database/tables/DrTableType.h"
#include "entities/raster/CWvDib.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrEnvironment.h"
#include "gdi/gdi.h"
#include "gdi/icon.h"
#include "view/DrViewOptions.h"
#include "view/panels/DrFrames.h"

namespace {

// The engine-wide properties this file keeps (a null handle).
enum EnginePropId : int {
    // These ids must stay clear of the ranges tested by IsSelection, IsPaintOption, IsViewOption
    // and IsCamera, which are asked before the switches and would take the id away from its case.
    kEngPropVersion = 2,
    kEngPropAppName = 3,
    kEngPropHelpFile = 10,
    kEngPropEngineFolder = 11,
    kEngPropFontsFolder = 13,
    kEngPropStringsFolder = 14,
    kEngPropTemplatesFolder = 16,
    kEngPropConfigFolder = 17,
    kEngPropSmallIcon = 20,
    kEngPropLargeIcon = 21,
    kEngPropCornerPicture = 22,
    kEngPropValueBoxText = 23,
    kEngPropPrintRaster = 25,
    kEngPropPrintFile = 26,
    kEngPropPrintRasterButton = 27,
    kEngPropPrintRasterSaveControls = 28,
    kEngPropErasedIncluded = 30,
    kEngPropStatusBarHeight = 32,
    kEngPropFileProgress = 33,
    kEngPropNativeExtension = 35,
    kEngPropTabPointEntry = 39,
    kEngPropUndoMessages = 40,
    kEngPropMinTextPixels = 41,
    kEngPropHostNumber = 232,
    kEngPropHostInt = 233,
};

// The insertion defaults' ids: the block reference's own, then the choices
// made on screen and the last reference made.
enum InsertDefaultId : int {
    kInsertBlock = 5531,
    kInsertX = 5532,
    kInsertY = 5533,
    kInsertScale = 5534,
    kInsertScaleX = 5535,
    kInsertScaleY = 5536,
    kInsertAngle = 5538,
    kInsertPointOnScreen = 5545,
    kInsertScaleOnScreen = 5546,
    kInsertRotationOnScreen = 5547,
    kInsertLastReference = 5548,
};

// Reported to the host as a constant; no put changes it.
constexpr int32_t kStatusBarHeight = 27;

bool IsViewOption(int id) {
    // The gaps matter: ids such as 30, 33, 35 and 39 to 41 lie between the view options but are
    // handled by the switches below.
    return id == 29 || (id >= 36 && id <= 38) || id == 42 || id == 43 || (id >= 191 && id <= 196) ||
           (id >= 201 && id <= 204) || (id >= 226 && id <= 230) || (id >= 250 && id <= 252);
}

bool IsCamera(int id) { return id >= 80 && id <= 91; }
bool IsPaintOption(int id) { return id >= 131 && id <= 169; }
bool IsSelection(int id) { return id >= 51 && id <= 68; }

bool GetText(std::u16string_view text) {
    // Goes through the string slot and returns true, so a case of EngineGetProp can answer in one
    // statement.
    PropSlots().SetString(text);
    return true;
}

// A text put cut to limit characters.
bool PutLimitedText(int kind, std::u16string& field, size_t limit) {
    std::u16string_view text;
    // A put of a kind PutText does not take leaves the field as it was. The limit counts 16-bit
    // units, and a shorter text is kept whole.
    if (!PutText(kind, text)) return false;
    field.assign(text.substr(0, limit));
    return true;
}

bool PutFolder(int kind, std::u16string& field, DrEnvironment::FolderRule rule) {
    std::u16string_view text;
    if (!PutText(kind, text)) return false;
    // A string view does not promise a closing zero, which the C string passed to ResolveFolder
    // needs, so the text is copied first.
    const std::u16string copy(text);
    return Environment().ResolveFolder(copy.c_str(), rule, field);
}

// Icons: a handle is stored as it is (the host keeps it); a text clears the
// icon when empty and is otherwise a picture file loaded at size x size,
// an icon the engine keeps until the next put of the id.
bool PutIcon(int kind, void*& field, os::HICON& loaded, int size) {
    // Other kinds are refused before anything changes.
    if (kind != kPropHandle && kind != kPropString) return false;
    os::HICON icon = nullptr;
    if (kind == kPropHandle) {
        icon = static_cast<os::HICON>(PropSlots().handleValue);
    } else if (PropSlots().stringValue[0] != 0) {
        icon = os::LoadIconFile(PropSlots().stringValue, size, size);
        // A file that cannot be loaded leaves the present icon in place, since nothing has been
        // released yet.
        if (!icon) return false;
    }
    // loaded holds just an icon the engine made itself. The comparison covers a host that reads
    // the property and puts the same handle back: that icon is about to be used again and must not
    // be destroyed.
    if (loaded && loaded != icon) os::DestroyIcon(loaded);
    // After a handle put, loaded is null, so later puts do not destroy an icon that belongs to the
    // host.
    loaded = kind == kPropString ? icon : nullptr;
    field = icon;
    return true;
}

// The picture of the rulers' corner: the built-in one first; a handle other
// than 1 replaces it (the host keeps it), a picture file is loaded into a
// bitmap the engine keeps until the next put.
void PutCornerPicture(int kind) {
    static os::HBITMAP loaded = nullptr;
    DrEnvironment& env = Environment();
    // The built-in picture goes in before anything else. A put that yields no picture (handle 1, a
    // null handle, an empty text or a failed load) then ends with the built-in one, and the old
    // bitmap is out of use before it is deleted below.
    UseBuiltInRulerCorner();
    env.cornerPicture = nullptr;
    os::HBITMAP picture = nullptr;
    if (kind == kPropHandle && PropSlots().handleValue != reinterpret_cast<void*>(1)) {
        picture = static_cast<os::HBITMAP>(PropSlots().handleValue);
    } else if (kind == kPropString && PropSlots().stringValue[0]) {
        CWvDib dib;
        if (dib.LoadFile(PropSlots().stringValue)) {
            // The bitmap is made for the screen's device context, which is borrowed for that one
            // call and given back whether or not the bitmap was made.
            os::HDC screen = os::GetDC(nullptr);
            picture = screen ? dib.CreateDDB(screen) : nullptr;
            if (screen) os::ReleaseDC(nullptr, screen);
        }
        // Reached for any non-empty file name, even when the load failed; loaded then becomes
        // null, so the deleted bitmap is not deleted again.
        if (loaded) os::DeleteObject(loaded);
        loaded = picture;
    }
    // env.cornerPicture stays null while the built-in picture shows.
    if (!picture) return;
    SetRulerCornerPicture(picture);
    env.cornerPicture = picture;
}

bool PutPositive(int kind, double& field) {
    double v;
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative values. The field changes only when the value is
    // accepted.
    if (!PutDouble(kind, v) || !(v > 0.0)) return false;
    field = v;
    return true;
}

bool PutAnyDouble(int kind, double& field) { return PutDouble(kind, field); }

int PutInsertDefault(int id, int kind) {
    DrInsertDefaults& d = InsertDefaults();
    switch (id) {
    case kInsertBlock:
        // The handle must be a live block record before it is stored, because the slot holds just
        // an untyped pointer and the cast below checks nothing.
        if (kind != kPropHandle || !ApiTableRecord(PropSlots().handleValue, kTableBlock)) return 0;
        d.block = static_cast<DrDbBlock*>(PropSlots().handleValue);
        return 1;
    case kInsertX: return PutAnyDouble(kind, d.point.x);
    case kInsertY: return PutAnyDouble(kind, d.point.y);
    case kInsertScale: {
        double v;
        if (!PutDouble(kind, v) || !(v > 0.0)) return 0;
        // One put sets both axes: after 2.0 is put to id 5534, ids 5535 and 5536 both read 2.0.
        d.xScale = d.yScale = v;
        return 1;
    }
    case kInsertScaleX: return PutPositive(kind, d.xScale);
    case kInsertScaleY: return PutPositive(kind, d.yScale);
    case kInsertAngle: return PutAnyDouble(kind, d.angle);
    case kInsertPointOnScreen: return PutBool(kind, d.switches.pointOnScreen);
    case kInsertScaleOnScreen: return PutBool(kind, d.switches.scaleOnScreen);
    case kInsertRotationOnScreen: return PutBool(kind, d.switches.rotationOnScreen);
    // Ids inside the range without a case, such as 5537, end here. So does 5548, the last
    // reference made, which the host can read but not set.
    default: return 0;
    }
}

bool GetInsertDefault(int id) {
    const DrInsertDefaults& d = InsertDefaults();
    switch (id) {
    case kInsertBlock: PropSlots().handleValue = d.block; return true;
    case kInsertX: return GetDouble(d.point.x);
    case kInsertY: return GetDouble(d.point.y);
    case kInsertScale:
    // The single scale reads back as the X scale. With X at 2 and Y at 3, id 5534 answers 2.
    case kInsertScaleX: return GetDouble(d.xScale);
    case kInsertScaleY: return GetDouble(d.yScale);
    case kInsertAngle: return GetDouble(d.angle);
    case kInsertPointOnScreen: return GetBool(d.switches.pointOnScreen);
    case kInsertScaleOnScreen: return GetBool(d.switches.scaleOnScreen);
    case kInsertRotationOnScreen: return GetBool(d.switches.rotationOnScreen);
    case kInsertLastReference: PropSlots().handleValue = d.lastReference; return true;
    default: return false;
    }
}

template <class Accept>
int PutRangedInt(int kind, int32_t& field, Accept accept) {
    int32_t v;
    // A value the test refuses is dropped, not clamped, and the field keeps its old value.
    if (!PutInt(kind, v) || !accept(v)) return 0;
    field = v;
    return 1;
}

}  // namespace

// Called by PutProp for a null handle, with the value already in the slots. The id groups with
// owners of their own are tried first, then the insertion defaults, then the single ids. The
// result is 1 when the value was taken, apart from the corner picture, which answers 0.
int EnginePutProp(int id, int kind) {
    DrEnvironment& env = Environment();
    DrEnvFolders& folders = EnvFolders();
    DrEngineSettings& settings = EngineSettings();
    if (IsSelection(id)) return SelSettings().SetPropValue(id, SlotsPut(kind)) ? 1 : 0;
    if (IsPaintOption(id)) return PaintOptions().SetProp(id, kind) ? 1 : 0;
    if (IsViewOption(id)) return ViewOptions().SetPropValue(id, SlotsPut(kind)) ? 1 : 0;
    // Without a camera handler a put answers 0, while the matching get in EngineGetProp answers
    // true with the slots as GetProp cleared them.
    if (IsCamera(id)) return PropHandlers().camera.put ? (PropHandlers().camera.put(nullptr, id, kind) ? 1 : 0) : 0;
    // The bounds are those of InsertDefaultId; an id added outside them would not reach
    // PutInsertDefault.
    if (id >= 5531 && id <= 5548) return PutInsertDefault(id, kind);
    switch (id) {
    case kEngPropAppName:
        if (kind != kPropString) return 0;
        env.SetAppName(PropSlots().stringValue);
        return 1;
    case kEngPropHelpFile: return PutLimitedText(kind, env.helpFile, DrEnvironment::kNameLimit) ? 1 : 0;
    case kEngPropFontsFolder: return PutFolder(kind, folders.fonts, DrEnvironment::FolderRule::Plain) ? 1 : 0;
    case kEngPropStringsFolder: return PutFolder(kind, folders.strings, DrEnvironment::FolderRule::Plain) ? 1 : 0;
    case kEngPropTemplatesFolder: return PutFolder(kind, folders.templates, DrEnvironment::FolderRule::Plain) ? 1 : 0;
    case kEngPropConfigFolder: return PutFolder(kind, folders.config, DrEnvironment::FolderRule::Writable) ? 1 : 0;
    case kEngPropSmallIcon: {
        // Each icon id has its own static, so loading a small icon does not destroy the large one
        // the engine keeps.
        static os::HICON loaded = nullptr;
        return PutIcon(kind, env.smallIcon, loaded, 16) ? 1 : 0;
    }
    case kEngPropLargeIcon: {
        static os::HICON loaded = nullptr;
        return PutIcon(kind, env.largeIcon, loaded, 32) ? 1 : 0;
    }
    // Answers 0 whatever came of the put, so the host cannot learn from the result whether its
    // picture was used.
    case kEngPropCornerPicture: PutCornerPicture(kind); return 0;
    case kEngPropValueBoxText:
        if (kind != kPropString) return 0;
        ValueBoxText() = PropSlots().stringValue;
        return 1;
    case kEngPropPrintRaster: return PutBool(kind, settings.printToRaster) ? 1 : 0;
    case kEngPropPrintFile:
        // One id holds two values and the kind chooses: a text sets the file name, a boolean turns
        // printing to file on or off. Neither touches the other, so giving a name does not start
        // printing to file.
        if (kind == kPropString) return PutLimitedText(kind, settings.printFileName, DrEnvironment::kPathLimit) ? 1 : 0;
        if (kind != kPropBool) return 0;
        settings.printToFile = PropSlots().boolValue;
        return 1;
    case kEngPropPrintRasterButton: return PutBool(kind, env.printRasterButton) ? 1 : 0;
    case kEngPropPrintRasterSaveControls: return PutBool(kind, env.printRasterSaveControls) ? 1 : 0;
    case kEngPropErasedIncluded: {
        bool erased;
        if (!PutBool(kind, erased)) return 0;
        // The property is the opposite of the stored switch: putting true clears skipErased. The
        // local variable keeps the switch unchanged when the kind is refused.
        env.skipErased = !erased;
        return 1;
    }
    case kEngPropFileProgress: return PutBool(kind, env.fileProgress) ? 1 : 0;
    case kEngPropNativeExtension:
        if (!PutLimitedText(kind, env.nativeExtension, DrEnvironment::kExtensionLimit)) return 0;
        // An empty text restores the default extension, so the field is not left empty by a put.
        if (env.nativeExtension.empty()) env.nativeExtension = u"qdt";
        return 1;
    case kEngPropTabPointEntry: return PutBool(kind, env.tabPointEntry) ? 1 : 0;
    case kEngPropUndoMessages: return PutBool(kind, env.undoMessages) ? 1 : 0;
    case kEngPropMinTextPixels:
        // Both ends are accepted: 3 and 15 are stored, 2 and 16 answer 0.
        return PutRangedInt(kind, env.minTextPixels, [](int32_t v) { return v >= 3 && v <= 15; });
    case kEngPropHostNumber: {
        double v;
        if (!PutDouble(kind, v) || v < 0.0) return 0;
        env.hostNumber = v;
        return 1;
    }
    case kEngPropHostInt: return PutInt(kind, env.hostInt) ? 1 : 0;
    // The version, the engine folder and the status bar height have no case above, which makes
    // them read-only.
    default: return 0;
    }
}

// GetProp has cleared the slots before this runs, and each case fills the one that suits its
// property. The kind matters just to the camera handler and the print file id; elsewhere it is not
// checked, so asking with an unfitting kind can still return true.
bool EngineGetProp(int id, int kind) {
    const DrEnvironment& env = Environment();
    const DrEnvFolders& folders = EnvFolders();
    const DrEngineSettings& settings = EngineSettings();
    if (IsSelection(id)) return SlotsAnswer([&](DrPropValue& v) { return SelSettings().GetPropValue(id, v); });
    if (IsPaintOption(id)) return PaintOptions().GetProp(id);
    if (IsViewOption(id)) return SlotsAnswer([&](DrPropValue& v) { return ViewOptions().GetPropValue(id, v); });
    if (IsCamera(id)) return PropHandlers().camera.get ? PropHandlers().camera.get(nullptr, id, kind) : true;
    if (id >= 5531 && id <= 5548) return GetInsertDefault(id);
    switch (id) {
    // The boolean slot is set beside the text, so asking for the version as a boolean gives 1.
    case kEngPropVersion: PropSlots().boolValue = true; return GetText(env.versionText);
    case kEngPropAppName: return GetText(env.appName);
    case kEngPropHelpFile: return GetText(env.helpFile);
    case kEngPropEngineFolder: return GetText(folders.engine);
    case kEngPropFontsFolder: return GetText(folders.fonts);
    case kEngPropStringsFolder: return GetText(folders.strings);
    case kEngPropTemplatesFolder: return GetText(folders.templates);
    case kEngPropConfigFolder: return GetText(folders.config);
    case kEngPropSmallIcon: PropSlots().handleValue = env.smallIcon; return true;
    case kEngPropLargeIcon: PropSlots().handleValue = env.largeIcon; return true;
    case kEngPropValueBoxText: return GetText(ValueBoxText());
    case kEngPropPrintRaster: return GetBool(settings.printToRaster);
    case kEngPropPrintFile:
        if (kind == kPropString) return GetText(settings.printFileName);
        // Any kind other than string gets the on/off switch and not the file name.
        return GetBool(settings.printToFile);
    case kEngPropPrintRasterButton: return GetBool(env.printRasterButton);
    case kEngPropPrintRasterSaveControls: return GetBool(env.printRasterSaveControls);
    // Inverted again, to match the put.
    case kEngPropErasedIncluded: return GetBool(!env.skipErased);
    case kEngPropStatusBarHeight: return GetInt(kStatusBarHeight);
    case kEngPropFileProgress: return GetBool(env.fileProgress);
    case kEngPropNativeExtension: return GetText(env.nativeExtension);
    case kEngPropTabPointEntry: return GetBool(env.tabPointEntry);
    case kEngPropUndoMessages: return GetBool(env.undoMessages);
    case kEngPropMinTextPixels: return GetInt(env.minTextPixels);
    case kEngPropHostNumber: return GetDouble(env.hostNumber);
    case kEngPropHostInt: return GetInt(env.hostInt);
    // The corner picture has no case, so it can be put but not read back.
    default: return false;
    }
}
