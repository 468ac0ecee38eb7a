// The property-grid tests' fixture: a fresh headless layer, an owner window
// that records every PGN_ITEMCHANGED (with the value read back at once, as
// the design-input window does), a grid in it, and helpers to add entries
// and read rows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PropGrid.h"
#include "PropGridInternal.h"
#include "core/headless.h"
#include "core/os.h"
#include "ui/script.h"

namespace pgtest {

using namespace os;

struct Change {
    int index;
    std::u16string value;  // the value text of text kinds, read back during the notification
};

inline std::vector<Change>& Changes() {
    static std::vector<Change> changes;
    return changes;
}

// What the owner does after recording a change (a test's own reaction).
inline std::function<void(HWND grid)>& OnChange() {
    static std::function<void(HWND)> react;
    return react;
}

inline LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NOTIFY) {
        const auto* n = reinterpret_cast<const PropGridNotify*>(l);
        if (n->hdr.code == PGN_ITEMCHANGED) {
            Change c{n->index, {}};
            const auto* e =
                reinterpret_cast<const PropGridEntry*>(SendMessage(n->hdr.hwndFrom, LB_GETITEMDATA, n->index, 0));
            if (e && (e->kind == PGK_EDIT || e->kind == PGK_COMBO || e->kind == PGK_EDITCOMBO ||
                      e->kind == PGK_FOLDER || e->kind == PGK_DATE || e->kind == PGK_TIME || e->kind == PGK_DATETIME))
                c.value = reinterpret_cast<const char16_t*>(e->value);
            Changes().push_back(c);
            if (OnChange()) OnChange()(n->hdr.hwndFrom);
        }
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        script::Reset();
        script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << "script: " << what; });
        headless::SetStallHandler([](const std::string& what) { ADD_FAILURE() << what; });
        Changes().clear();
        OnChange() = nullptr;
        WNDCLASS wc;
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = u"PgOwner";
        RegisterClass(&wc);
        owner = CreateWindow(u"PgOwner", u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr,
                             nullptr, nullptr);
        // The shown list's client area is 300 pixels wide (client edge and scroll bar off 321).
        grid = PropGridCreate(nullptr, owner, 321, 300);
        ASSERT_TRUE(grid);
        list = GetDlgItem(grid, 2000);
        ASSERT_TRUE(list);
        headless::PumpMessages();
    }
    void TearDown() override {
        for (const std::string& unused : script::Unused()) ADD_FAILURE() << unused << " was never used";
        // Shutdown sends nothing: the grid frees its records on WM_DESTROY.
        if (IsWindow(owner)) DestroyWindow(owner);
        script::Reset();
        script::SetFailureHandler(nullptr);
        Shutdown();
    }

    int Add(const char16_t* category, const char16_t* label, PropGridKind kind, std::uint64_t value = 0,
            const char16_t* misc = nullptr) {
        PropGridEntry e;
        e.category = category;
        e.label = label;
        e.kind = kind;
        e.value = value;
        e.misc = misc;
        e.help = label;
        return static_cast<int>(SendMessage(grid, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&e)));
    }
    int AddText(const char16_t* category, const char16_t* label, PropGridKind kind, const char16_t* value,
                const char16_t* misc = nullptr) {
        return Add(category, label, kind, reinterpret_cast<std::uintptr_t>(value), misc);
    }
    const PropGridEntry& Get(int index) {
        const LRESULT r = SendMessage(grid, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        EXPECT_NE(r, -1);
        return *reinterpret_cast<const PropGridEntry*>(r);
    }
    std::u16string Value(int index) { return reinterpret_cast<const char16_t*>(Get(index).value); }
    // The stored value text of an entry, whatever its kind.
    std::u16string Stored(int index) {
        const PropGridStoredEntry* e = PropGridRowEntry(GetDlgItem(grid, 2001), index);
        return e ? e->value : u"<none>";
    }
    void ExpandAll() { SendMessage(grid, PGM_EXPANDCATEGORIES, 0, 0); }
    void Select(int index) {
        ASSERT_NE(SendMessage(grid, LB_SETCURSEL, static_cast<WPARAM>(index), 0), -1);
        headless::PumpMessages();
    }
    void Key(UINT vk) {
        headless::KeyPress(vk);
        headless::PumpMessages();
    }
    // The rows of the shown list: a category row's name, an entry's label.
    std::vector<std::u16string> Rows() {
        std::vector<std::u16string> rows;
        const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            const auto* r = reinterpret_cast<const PropGridStoredEntry*>(SendMessage(list, LB_GETITEMDATA, i, 0));
            rows.push_back(r->label.empty() ? u"[" + r->category + u"]" : r->label);
        }
        return rows;
    }
    HWND Editor(int id) { return GetDlgItem(list, id); }
    PropGridInstance& Instance() { return *PropGridFind(grid); }

    HWND owner = nullptr;
    HWND grid = nullptr;
    HWND list = nullptr;
};

}  // namespace pgtest
