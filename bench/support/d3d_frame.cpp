/*
 * Uploads the recorded sheet once at construction; every Draw then replays the recorded operations
 * in their order between one clear and EndScene.
 */
#include "d3d_frame.h"

// scene is held by reference for Draw to read, so it must outlive this object.
TD3DFrame::TD3DFrame(const TFrameScene& scene, uint8_t blendMode) : scene_(scene) {
    sheet_ = device_.MakeTexture(scene.TexW, scene.TexH, scene.Texels.data());
    // The record keeps the picture's size; the texture is the power-of-two one around it.
    sheet_->Width = scene.SheetW;
    sheet_->Height = scene.SheetH;
    device_.Gfx().SetBlendMode(blendMode);
}

void TD3DFrame::Draw() {
    TD3DDevice& d = device_.Gfx();
    d.Clear(scene_.Background);
    d.BeginScene();
    for (const TFrameOp& op : scene_.Ops) {
        if (op.IsSprite)
            d.DrawSprite(op.X, op.Y, sheet_, op.SrcX, op.SrcY, op.W, op.H, op.Alpha, op.Bright,
                         op.Angle, op.Scale);
        else
            d.FillPolygon(op.Color, op.Points, static_cast<int32_t>(op.Points.size()));
    }
    d.EndScene();
}
