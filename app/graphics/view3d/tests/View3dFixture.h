// What the 3D view's frame tests share: a CAD window in a headless host
// with a `Cad3dView` on it, the frames it was handed and their pictures.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "CadView3d.h"
#include "DraftelCore.h"
#include "graphics/testing/CadWindowHost.h"
#include "solid/SolidKernel.h"

struct Pixel {
    uint8_t b, g, r, a;
};

class View3dTest : public ::testing::Test, protected CadWindowHost {
protected:
    void OpenView(const char16_t* hostClass, int width, int height) {
        Open(hostClass, width, height);
        view.cadWindow = window;
        view.cadViewWindow = static_cast<os::HWND>(drPropGetHandle(window, DR_PROP_WND_NATIVE));
        view.renderMode = &renderMode;
    }
    void TearDown() override {
        ReleaseCad3dView(view);
        solid::Scene::Get().Clear();
        Close();
    }
    int Width() const { return drPropGetInt(window, DR_PROP_WND_WIDTH); }
    int Height() const { return drPropGetInt(window, DR_PROP_WND_HEIGHT); }
    // The frame last handed to the window, top row first.
    std::vector<Pixel> Frame() {
        std::vector<Pixel> pixels(size_t(Width()) * Height());
        EXPECT_EQ(DrWnd_Get_Display_Buffer(window, pixels.data(), Width(), Height()), 1);
        return pixels;
    }
    // The frame as a picture, saved in the test build folder.
    QImage Save(const std::vector<Pixel>& pixels, const QString& name) {
        QImage image =
            QImage(reinterpret_cast<const uchar*>(pixels.data()), Width(), Height(), Width() * 4, QImage::Format_ARGB32)
                .copy();
        image.save(QStringLiteral(FERRO_VIEW3D_PICTURE_DIR "/") + name);
        return image;
    }

    Cad3dView view;
    int renderMode = 0;
};
