#include "environment/DrStringFunctions.h"

#include <string>

#include "base/CWvLangTable.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrStringResult.h"

namespace {

void (*g_errorSink)(int32_t) = nullptr;

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

// The language-file path of a name; false when it would not fit the table's
// file-name field.
bool LanguageFilePath(const char16_t* name, std::u16string& path) {
    path = name;
    if (path.find(u'\\') == std::u16string::npos) path = EnvFolders().strings + u"\\" + path;
    return path.size() < CWvLangTable::kFileNameCapacity;
}

}  // namespace

void SetStringErrorSink(void (*sink)(int32_t code)) { g_errorSink = sink; }

const char16_t* drStrGet(const char16_t* key) {
    return CopyToStringResult(LangTable().GetText(OrEmpty(key)));
}

int32_t drStrAdd(const char16_t* key, const char16_t* text) {
    LangTable().Add(OrEmpty(key), OrEmpty(text));
    return 1;
}

int32_t drStrSet(const char16_t* key, const char16_t* text) {
    if (LangTable().SetText(OrEmpty(key), OrEmpty(text))) return 1;
    if (g_errorSink) g_errorSink(kStrErrorTagNotFound);
    return 0;
}

int32_t drStrFileSave(const char16_t* fileName, const char16_t* languageName) {
    if (!fileName || !fileName[0]) return 0;
    CWvLangTable& table = LangTable();
    table.SetName(OrEmpty(languageName));
    std::u16string path;
    if (!LanguageFilePath(fileName, path)) return 0;
    return table.SaveFile(path.c_str()) ? 1 : 0;
}

int32_t drStrFileLoad(const char16_t* fileName) {
    if (!fileName || !fileName[0]) return 0;
    std::u16string path;
    if (!LanguageFilePath(fileName, path)) return 0;
    return LangTable().LoadFile(path.c_str()) ? 1 : 0;
}
