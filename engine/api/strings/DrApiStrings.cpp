// The exported functions of the UI string table: read, add and replace
// texts, and write or read the whole table as a language file.
#include <string>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "base/CWvLangTable.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrStringResult.h"

namespace {

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

// The language-file path of a name; false when it would not fit the table's
// file-name field.
bool LanguageFilePath(const char16_t* name, std::u16string& path) {
    path = name;
    if (path.find(u'\\') == std::u16string::npos) path = EnvFolders().strings + u"\\" + path;
    return path.size() < CWvLangTable::kFileNameCapacity;
}

}  // namespace

extern "C" {

DRAPI const char16_t* drStrGet(const char16_t* key) {
    return ApiCall<const char16_t*>(u"", [&] { return CopyToStringResult(LangTable().GetText(OrEmpty(key))); });
}

DRAPI int32_t drStrAdd(const char16_t* key, const char16_t* text) {
    return ApiCall(0, [&] {
        LangTable().Add(OrEmpty(key), OrEmpty(text));
        return 1;
    });
}

DRAPI int32_t drStrSet(const char16_t* key, const char16_t* text) {
    return ApiCall(0, [&] {
        if (LangTable().SetText(OrEmpty(key), OrEmpty(text))) return 1;
        DrApiError::SetCode(DR_ERR_STRING_TAG);
        return 0;
    });
}

DRAPI int32_t drStrFileSave(const char16_t* fileName, const char16_t* languageName) {
    return ApiCall(0, [&] {
        if (!fileName || !fileName[0]) return 0;
        CWvLangTable& table = LangTable();
        table.SetName(OrEmpty(languageName));
        std::u16string path;
        if (!LanguageFilePath(fileName, path)) return 0;
        return table.SaveFile(path.c_str()) ? 1 : 0;
    });
}

DRAPI int32_t drStrFileLoad(const char16_t* fileName) {
    return ApiCall(0, [&] {
        if (!fileName || !fileName[0]) return 0;
        std::u16string path;
        if (!LanguageFilePath(fileName, path)) return 0;
        return LangTable().LoadFile(path.c_str()) ? 1 : 0;
    });
}

}  // extern "C"
