// Errors, result strings, help and the one-value box.
#include "api/DrApiGeneral.h"

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/DrApiHooks.h"
#include "core/message.h"
#include "core/window.h"
#include "database/props/DrPropSlots.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrEnvironment.h"
#include "sys/help.h"

namespace {

DrValueBoxPlace PlaceBox(os::HWND owner, int32_t x, int32_t y) {
    DrValueBoxPlace place;
    if (x < 0 && y < 0) {
        place.centred = true;
        if (owner) os::GetWindowRect(owner, &place.centreOn);
    } else if (x >= 0 && y >= 0) {
        place.topLeft = {x, y};
        if (owner) os::ClientToScreen(owner, &place.topLeft);
    } else {
        place.topLeft = {x, y};
    }
    return place;
}

}  // namespace

std::u16string& ValueBoxText() {
    static std::u16string text;
    return text;
}

DrResultStrings& ResultStrings() {
    static DrResultStrings strings;
    return strings;
}

DrApiHooks& ApiHooks() {
    static DrApiHooks hooks;
    return hooks;
}

extern "C" {

DRAPI int32_t drGetErrorCode(void) { return DrApiError::Code(); }

DRAPI const char16_t* drGetErrorStr(void) {
    return ApiCall<const char16_t*>(u"", [] {
        const char16_t* text = DrApiError::BuildText();
        PropSlots().SetString(text);
        return text;
    });
}

DRAPI int32_t drGetStr(int32_t mode) {
    return ApiCall<int32_t>(0, [mode]() -> int32_t {
        DrResultStrings& list = ResultStrings();
        DrPropSlots& slots = PropSlots();
        if (mode == -1) {
            list.strings.clear();
            list.next = 0;
            return 1;
        }
        if (mode != 0 && mode != 1) {
            slots.SetString(u"");
            return 0;
        }
        if (mode == 0) list.next = 0;
        if (list.next >= list.strings.size()) {
            slots.SetString(u"?");
            return 0;
        }
        slots.SetString(std::u16string_view(list.strings[list.next++]));
        return 1;
    });
}

DRAPI int32_t drHelp(const char16_t* topic) {
    return ApiCall<int32_t>(0, [topic]() -> int32_t {
        const DrEnvironment& env = Environment();
        std::u16string path = EnvFolders().engine + u"/" + env.helpFile + u"::/";
        path += topic && *topic ? topic : u"default.htm";
        return os::HtmlHelp(nullptr, path.c_str(), os::HH_DISPLAY_TOPIC, 0) ? 1 : 0;
    });
}

DRAPI int32_t drDgGetValue(DrHandle window, int32_t x, int32_t y, const char16_t* caption,
                           const char16_t* prompt) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        auto owner = static_cast<os::HWND>(window);
        if (!window) {
            owner = os::GetActiveWindow();
        } else if (!os::IsWindow(owner)) {
            owner = ApiWindowHwnd(window);
            if (!owner) {
                DrApiError::SetCode(DR_ERR_WRONG_OBJECT);
                return 0;
            }
            DrApiError::SetCode(DR_ERR_NONE);
        }
        const DrValueBoxHook box = ApiHooks().valueBox;
        if (!box) return 0;
        std::u16string text = ValueBoxText();
        const bool confirmed = box(owner, PlaceBox(owner, x, y), caption ? caption : u"", prompt ? prompt : u"", text);
        if (owner) os::SetFocus(owner);
        if (!confirmed) return 0;
        ValueBoxText().assign(std::u16string_view(text).substr(0, DrPropSlots::kStringCapacity - 1));
        PropSlots().SetString(std::u16string_view(ValueBoxText()));
        return 1;
    });
}

}  // extern "C"
