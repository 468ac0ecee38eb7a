// The layer-order window: the list, the bulbs, dragging a layer to another
// place and the regrouping of the block's entities.
#include "ViewTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrProgress.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "gdi/recorder.h"
#include "view/panels/CLayerWnd.h"
#include "view/panels/ViewPanels.h"

namespace {

// A global, because the progress box hook is a plain function pointer and its function cannot
// reach the fixture. Only boxes of 300 by 90 are counted.
int g_boxes = 0;
std::unique_ptr<DrProgressBox> MakeBox(void*, int32_t w, int32_t h, const char16_t*) {
    if (w == 300 && h == 90) ++g_boxes;
    return std::make_unique<SilentProgressBox>();
}

// Four layers with one line each let the order of the table, the list and the entities be compared
// as short strings of layer names. The table runs from bottom to top, the list from top to bottom,
// so "0ABC" in one is "CBA0" in the other.
class LayerWndTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        RegisterViewPanels();
        drawing.Reset();
        model = drawing.GetModelSpace();
        DrDbLayerTable& t = *drawing.GetLayerTable();
        // Index 0 is the current layer, named "0"; A, B and C follow as 1, 2 and 3. The tests
        // address layers by these indices.
        layers.push_back(t.GetCurrentLayer());
        for (const char16_t* name : {u"A", u"B", u"C"}) layers.push_back(t.AddLayer(name, 1, nullptr, -1));
        for (DrDbLayer* l : layers) Line(l);
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        window->SetBlock(model, false);
        CLayerWnd::Instance().Show(window);
        g_boxes = 0;
    }
    void TearDown() override {
        // The panel is a single instance that outlives the fixture. It is closed and its handle
        // cleared so that the next test starts without a window from this one.
        CLayerWnd& w = CLayerWnd::Instance();
        if (w.IsOpen()) w.Toggle(nullptr);
        w.m_hWnd = nullptr;
        // The hook is global too, and a later test must not go on counting through it.
        DatabaseHooks().progressBoxes = nullptr;
        DrWindow::Delete(window);
        ViewTest::TearDown();
    }
    DrDbLine* Line(DrDbLayer* layer) {
        DrDbLine* l = AddLine(model, {0, 0}, {1, 1});
        l->SetLayer(layer);
        return l;
    }
    std::u16string Names() {
        std::u16string out;
        for (const CLayerWnd::Item& i : CLayerWnd::Instance().m_items) out += i.layer->GetName();
        return out;
    }
    std::u16string TableOrder() {
        std::u16string out;
        for (DrDbTableRecord* r = drawing.GetLayerTable()->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            out += r->GetName();
        return out;
    }
    std::u16string EntityOrder() {
        std::u16string out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) out += e->GetLayer()->GetName();
        return out;
    }
    // SendMessage returns after the window procedure has run, so the effects can be checked right
    // away.
    void Send(os::UINT message, int x, int y) {
        os::SendMessage(CLayerWnd::Instance().m_hWnd, message, 0, os::MAKELPARAM(x, y));
    }
    // x = 40 lies right of the icons, so the press takes hold of the row and leaves the bulb
    // alone. Rows are 20 pixels high: y values of 5, 25, 45 and 65 hit rows 0 to 3.
    void Drag(int fromY, int toY) {
        Send(os::WM_LBUTTONDOWN, 40, fromY);
        Send(os::WM_MOUSEMOVE, 40, toY);
        Send(os::WM_LBUTTONUP, 40, toY);
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    std::vector<DrDbLayer*> layers;
    DrWindow* window = nullptr;
};

}  // namespace

TEST_F(LayerWndTest, ListsTheTableTopmostFirst) {
    CLayerWnd& w = CLayerWnd::Instance();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(Names(), u"CBA0");
    // Keys follow the list, not the table: 10 for the topmost row and 40 for the fourth.
    EXPECT_EQ(w.m_items[0].key, 10);
    EXPECT_EQ(w.m_items[3].key, 40);
    EXPECT_EQ(w.m_nFirstRow, 0);
    // A new layer reaches the list through the layer listener; hidden
    // records are not listed.
    layers[2]->SetFlags(layers[2]->GetFlags() | 0x80000000u);
    drawing.GetLayerTable()->AddLayer(u"D", 1, nullptr, -1);
    // D goes on top as the newest layer, and B is gone because of the flag set on it above.
    EXPECT_EQ(Names(), u"DCA0");
    // Scrolling with fewer items than rows stays at 0.
    os::SendMessage(w.m_hWnd, os::WM_VSCROLL, os::SB_PAGEDOWN, 0);
    EXPECT_EQ(w.m_nFirstRow, 0);
}

TEST_F(LayerWndTest, DraggingTheBottomLayerToTheTopRegroups) {
    EXPECT_EQ(EntityOrder(), u"0ABC");
    // Row 3 is layer "0", and it is dropped on row 0. On top of the list means last in the table,
    // and its line moves behind those of the other layers.
    Drag(65, 5);
    EXPECT_FALSE(CLayerWnd::Instance().IsDragging());
    EXPECT_EQ(TableOrder(), u"ABC0");
    EXPECT_EQ(Names(), u"0CBA");
    EXPECT_EQ(EntityOrder(), u"ABC0");
    EXPECT_EQ(layers[0]->GetStatus(), 40);
    EXPECT_EQ(g_boxes, 0);
}

TEST_F(LayerWndTest, ItsOwnRowOrTheOneBelowChangesNothing) {
    // A layer is dropped above the row it is released on. B at row 1 released on row 2 would go
    // above A, where it already is.
    for (int to : {25, 45}) {
        Drag(25, to);
        EXPECT_EQ(TableOrder(), u"0ABC") << to;
        EXPECT_EQ(Names(), u"CBA0") << to;
    }
    // Below the last item nothing is pressed and no drag starts.
    Send(os::WM_LBUTTONDOWN, 40, 150);
    // Four rows of 20 pixels end at y = 80, so a press at 150 meets no item.
    EXPECT_FALSE(CLayerWnd::Instance().IsDragging());
    EXPECT_EQ(CLayerWnd::Instance().m_nDragged, -1);
}

TEST_F(LayerWndTest, AReleaseOutsideDoesNotEndTheDrag) {
    Send(os::WM_LBUTTONDOWN, 40, 65);
    EXPECT_TRUE(CLayerWnd::Instance().IsDragging());
    // The panel does not capture the mouse, so a release over another window never reaches it and
    // the drag stays open.
    EXPECT_NE(os::GetCapture(), CLayerWnd::Instance().m_hWnd);
    os::SendMessage(host, os::WM_LBUTTONUP, 0, os::MAKELPARAM(500, 500));
    EXPECT_TRUE(CLayerWnd::Instance().IsDragging());
    // The release alone decides the place; no mouse move has been sent in this drag.
    Send(os::WM_LBUTTONUP, 40, 5);
    EXPECT_EQ(TableOrder(), u"ABC0");
}

TEST_F(LayerWndTest, BulbsSwitchAndSolo) {
    // x = 5 is on the bulb. Such a press switches the layer and starts no drag.
    Send(os::WM_LBUTTONDOWN, 5, 25);  // B
    EXPECT_FALSE(layers[2]->IsOn());
    EXPECT_FALSE(CLayerWnd::Instance().IsDragging());
    Send(os::WM_LBUTTONDOWN, 5, 25);
    EXPECT_TRUE(layers[2]->IsOn());
    Send(os::WM_RBUTTONDOWN, 5, 5);  // C alone
    for (DrDbLayer* l : layers) EXPECT_EQ(l->IsOn(), l == layers[3]);
    // A second right press on the layer that is alone turns all the others back on.
    Send(os::WM_RBUTTONDOWN, 5, 5);
    for (DrDbLayer* l : layers) EXPECT_TRUE(l->IsOn());
    Send(os::WM_RBUTTONDOWN, 30, 5);  // right of the icons: nothing
    for (DrDbLayer* l : layers) EXPECT_TRUE(l->IsOn());
}

TEST_F(LayerWndTest, PaintsBulbsAndNames) {
    layers[1]->SetOn(false);
    os::DcRecording rec;
    // The panel paints through a DC of its own making, so the recorder is hooked to new DCs, and
    // only for as long as UpdateWindow takes to paint.
    os::SetRecorderForNewDcs(&rec);
    os::InvalidateRect(CLayerWnd::Instance().m_hWnd, nullptr, false);
    os::UpdateWindow(CLayerWnd::Instance().m_hWnd);
    os::SetRecorderForNewDcs(nullptr);
    auto texts = rec.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->text, u"C");
    EXPECT_EQ(texts[2]->text, u"A");
    // Row 2 starts at y = 40 and its content 3 pixels lower. The name begins at x = 18, just past
    // the bulb, which ends at 15.
    EXPECT_EQ(texts[2]->points[0], (os::Point{18, 43}));
    auto bulbs = rec.Of(os::DcOp::TransparentBlt);
    ASSERT_EQ(bulbs.size(), 4u);
    EXPECT_EQ(bulbs[2]->rect, (os::Rect{3, 43, 15, 57}));
    EXPECT_EQ(bulbs[2]->color, os::RGB(255, 255, 255));
}

TEST_F(LayerWndTest, LargeBlocksShowAProgressBox) {
    DatabaseHooks().progressBoxes = &MakeBox;
    // SetUp has already added four lines, so counting from 4 up to 9998 brings the block to 9999,
    // one short of the count that shows a box.
    for (int i = 4; i < 9999; ++i) Line(layers[size_t(i % 4)]);
    ASSERT_EQ(model->GetEntityList().GetCount(), 9999);
    Drag(65, 5);
    EXPECT_EQ(g_boxes, 0);
    Line(layers[1]);
    // The first drag left the list as "0CBA", which is why the same gesture now picks A. With
    // 10000 entities the box appears.
    Drag(65, 5);  // "A" is now at the bottom and goes on top
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(model->GetEntityList().GetCount(), 10000);
    // Regrouping puts the entities of the topmost layer at the end of the list.
    EXPECT_EQ(static_cast<DrDbEntity*>(model->GetEntityList().GetTail())->GetLayer(), layers[1]);
}

TEST_F(LayerWndTest, SurvivesItsCadWindowAndToggles) {
    DrWindow::Delete(window);
    // Clearing the pointer keeps TearDown from deleting the same window again.
    window = nullptr;
    Drag(65, 5);  // the table is still sorted; no block to regroup
    EXPECT_EQ(TableOrder(), u"ABC0");
    CLayerWnd::Instance().Toggle(nullptr);
    EXPECT_FALSE(CLayerWnd::Instance().IsOpen());
}
