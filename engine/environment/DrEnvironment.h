// DrEnvironment: the engine's names and switches as the library load fixes
// them and the engine-wide properties change them: the application name of
// its message boxes, the help file, the native drawing extension, the print
// dialog's raster switches and the INSERT defaults. The folders are
// EnvFolders(), the print-to-raster settings EngineSettings(); this record
// adds the rules by which a host changes the folders. One record for the
// whole engine (GUI thread only).
#pragma once

#include <cstdint>
#include <string>

class DrEnvironment {
public:
    static constexpr size_t kNameLimit = 31;        // application and help file names
    static constexpr size_t kExtensionLimit = 15;   // native drawing extension
    static constexpr size_t kPathLimit = 255;       // folders and file names

    enum class FolderRule { Plain, Writable };

    // Fixes the folders (EnvFolders) when nothing has yet.
    DrEnvironment();

    // The folder text resolved against the engine folder (EnvFolders): "." is the engine
    // folder, ".\name" (or "./name") a folder inside it, ".." its parent and
    // "..\name" a folder beside it; any other text starting with a dot is
    // refused, other texts stand as they are. The result must be an existing
    // folder that is not hidden (nor read-only with FolderRule::Writable).
    bool ResolveFolder(const char16_t* text, FolderRule rule, std::u16string& out) const;

    // Sets the application name (at most 31 characters) and the caption of
    // the engine's message boxes.
    void SetAppName(const char16_t* name);

    std::u16string appName = u"Draft";
    std::u16string messageCaption = u"Draft";
    std::u16string helpFile = u"Draftel.chm";
    std::u16string nativeExtension = u"qdt";

    bool printRasterButton = true;
    bool printRasterSaveControls = true;

    bool pointMarkPixels = false;
    bool skipErased = true;              // entity iteration skips erased entities
    bool fileProgress = true;            // progress box while files load and save
    bool tabPointEntry = true;
    bool undoMessages = true;

    int32_t minTextPixels = 2;           // texts lower than this draw at the lowest detail

    void* smallIcon = nullptr;
    void* largeIcon = nullptr;
    void* cornerPicture = nullptr;       // null: the built-in picture of the rulers' corner

    double hostNumber = 0.01;            // kept for the host
    int32_t hostInt = 0xFFFF;

    // The library's file version, "%d.%d.%d.%d", or "?" without one.
    std::u16string versionText = u"?";

};

// The one record of the engine.
DrEnvironment& Environment();
