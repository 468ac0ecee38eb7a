// The engine settings file: one KEY=value line per setting, written in a
// fixed key order (102 keys, 99 when the clipboard-picture feature is off).
// Integers are decimal, booleans 0 or 1, texts UTF-8. The reader takes the
// first line of a key (keys compare ignoring case); a key that is missing or
// whose value is not a number in the setting's range keeps the current value.
#pragma once

#include <cstdint>
#include <string>

struct DrDialogPlace {
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 600;
    int32_t height = 400;
};

struct DrEngineSettings {
    static constexpr size_t kMaxPathLength = 255;
    static constexpr size_t kMaxTextBytes = 254;
    static constexpr size_t kMaxExtensionLength = 7;
    static constexpr size_t kMaxSampleLength = 63;

    std::u16string lastDir;    // set to the engine folder at start-up
    std::u16string pointsDir;  // likewise
    bool printToRaster = true;
    bool printToFile = false;
    std::u16string printFileName;
    // Pictures pasted from the clipboard: base path, extension and the next
    // number; the feature is off while the number is 0.
    std::u16string clipPictureBase;
    std::u16string clipPictureExt;
    int32_t clipPictureNumber = 0;
    // Linetype display limits in pixels (defaults of every new CAD window).
    int32_t linetypeViewMin = 10;
    int32_t linetypeViewMax = 3000;

    DrDialogPlace layers;
    int32_t layersColumns[13] = {};
    DrDialogPlace layerOrder{50, 100, 100, 100};
    DrDialogPlace images;
    int32_t imagesColumns[6] = {};
    DrDialogPlace textStyles;
    int32_t textStylesColumns[11] = {};
    std::u16string textStylesSample;
    DrDialogPlace pointStyles;
    int32_t pointStylesColumns[10] = {};
    std::u16string pointStylesText;
    DrDialogPlace drawingProps{-1, -1, 500, 400};
    int32_t drawingPropsFieldWidth = 180;
    int32_t drawingPropsColumns[2] = {};
    int32_t pluginColumns[4] = {};

    // Reads the file; false (nothing changed) when it cannot be opened.
    // The selection keys go to the engine's selection settings.
    bool Read(const char16_t* path);
    // The file's text, "\n" line ends.
    std::string Format() const;
    // Writes the file through a temporary file; false when it cannot.
    bool Write(const char16_t* path) const;
};

// The one record of the engine (GUI thread only).
DrEngineSettings& EngineSettings();
