/*
 * Formats localised texts for commands and removes their temporary entities. FormatLangText gets
 * its format from GetCheckedFormat, which compares the translation with the built-in text found
 * through the installed hook.
 */
#include "commands/framework/DrCommandText.h"

#include "commands/framework/DrCommandsHooks.h"

#include <cstdarg>
#include <cstring>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"

namespace {

}  // namespace

const char16_t* GetBuiltInText(const char16_t* key) {
    return key && CommandsHooks().builtInText ? CommandsHooks().builtInText(key) : nullptr;
}

const char16_t* GetCheckedFormat(const char16_t* key) {
    const char16_t* builtIn = GetBuiltInText(key);
    if (!builtIn) return nullptr;
    const char16_t* text = LangTable().GetText(key);
    // A translation with other conversions would make the formatter read arguments the caller did
    // not pass.
    return SameConversions(text, builtIn) ? text : builtIn;
}

int FormatLangText(char16_t* out, size_t capacity, const char16_t* key, ...) {
    if (!out || capacity == 0) return 0;
    const char16_t* format = GetCheckedFormat(key);
    if (!format) {
        // The capacity includes the terminating zero: "HELLO" with capacity 4 is stored as "HEL"
        // and 3 is returned.
        const char16_t* text = key ? LangTable().GetText(key) : u"";
        size_t n = 0;
        while (text[n] && n + 1 < capacity) ++n;
        std::memcpy(out, text, n * sizeof(char16_t));
        out[n] = 0;
        return int(n);
    }
    va_list args;
    va_start(args, key);
    const int n = FormatTextV(out, capacity, format, args);
    va_end(args);
    return n;
}

uint64_t DropTempEntity(DrDbBlock* block, DrDbEntity* entity) {
    if (!block || !entity) return 0;
    DrDrawing* drawing = block->GetDrawing();
    bool inBlock = false;
    // Compares addresses and does not read the entity until it is found, so a pointer no longer in
    // the block deletes nothing.
    for (DrDbEntity* e = block->GetLastEntity(); e && !inBlock; e = e->Prev()) inBlock = e == entity;
    if (inBlock) {
        // The id must be read before Delete destroys the entity.
        const uint64_t id = entity->m_id;
        block->GetSelSet().SetSelected(entity, false);
        block->GetEntityList().Delete(entity);
        // With a latest id of 12, entity 12 gives its id back; entity 11 does not.
        if (drawing && id != 0 && id == drawing->GetNextId()) drawing->ReleaseLastId();
    }
    return drawing ? drawing->GetNextId() : 0;
}
