/*
 * Each override turns its call into a record through Log and then either forwards it to the device
 * given at construction or answers by itself. Records pile up in Calls in call order until the
 * owner clears them, so a caller can run some drawing code and then compare the list with what it
 * expects. Logging comes before forwarding, except in CreateTexture, whose result is part of the
 * record. Textures made without a forwarding device belong to the recorder until they are freed or
 * it is destroyed.
 */
#pragma once
// A device of the contract that records every call the frame routine makes, with its arguments,
// in order. On its own it draws nothing and its textures are plain records it makes and frees;
// given a device to pass the calls on to, that device does the work and gives the answers.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "gfx/gfx_device.h"
#include "platform/d3d9/d3d9.h"  // deleting a texture record releases its texture reference
#include "tests/support/idle_gfx_device.h"

// Holds only what can be compared afterwards: pixel data, palettes and fan vertices are not kept.
struct TRecordedCall {
    std::string Op;
    std::vector<int64_t> Args;        // integer arguments in order (colours as unsigned)
    // Not owned: once the texture is freed, this pointer still tells records apart but must not be
    // dereferenced.
    PTextureInfo Tex = nullptr;       // the texture of a texture operation
    std::vector<TFloatPoint> Points;  // the points of FillPolygon
};

class TFrameRecorder final : public TGfxDevice {
  public:
    explicit TFrameRecorder(TGfxDevice* PassTo = nullptr) : to_(PassTo) {}
    ~TFrameRecorder() override {
        // Frees what callers left behind. Textures from a forwarding device never enter live_, so
        // they are not deleted here.
        for (PTextureInfo t : live_) delete t;
    }

    std::vector<TRecordedCall> Calls;
    std::function<void()> OnClear;  // runs inside Clear, to look at the scene at that moment

    int Count(const std::string& op) const {
        int n = 0;
        for (const TRecordedCall& c : Calls) n += c.Op == op;
        return n;
    }

    void Shutdown() override {
        Log("Shutdown", {});
        if (to_) to_->Shutdown();
    }
    bool Init(int32_t Width, int32_t Height, int32_t BitDepth, bool FullScreen) override {
        Log("Init", {Width, Height, BitDepth, FullScreen});
        return to_ ? to_->Init(Width, Height, BitDepth, FullScreen) : true;
    }
    void SetBlendMode(uint8_t Mode) override {
        Log("SetBlendMode", {Mode});
        if (to_) to_->SetBlendMode(Mode);
    }
    void SetCentered(uint8_t Value) override {
        Log("SetCentered", {Value});
        if (to_) to_->SetCentered(Value);
    }
    PTextureInfo CreateTexture(int32_t Width, int32_t Height) override {
        if (to_) {
            // Forwarded first, because the record has to carry the pointer the other device
            // returns, null included.
            PTextureInfo t = to_->CreateTexture(Width, Height);
            Log("CreateTexture", {Width, Height}, t);
            return t;
        }
        auto* t = new TTextureInfo{Width, Height, Width, Height, 21, {}};
        live_.push_back(t);
        Log("CreateTexture", {Width, Height}, t);
        return t;
    }
    bool FreeTexture(PTextureInfo Tex) override {
        Log("FreeTexture", {}, Tex);
        if (to_) return to_->FreeTexture(Tex);
        if (Tex == nullptr) return false;
        // Taken off the list before the delete, or the destructor would delete the same texture
        // again.
        std::erase(live_, Tex);
        delete Tex;
        return true;
    }
    bool WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width, int32_t Height,
                      int32_t BitDepth, int32_t Pitch, const TArgb* Palette) override {
        Log("WriteTexture", {Width, Height, BitDepth, Pitch}, Tex);
        if (to_) return to_->WriteTexture(Tex, Pixels, Width, Height, BitDepth, Pitch, Palette);
        return Tex != nullptr;
    }
    bool GetTextureSize(PTextureInfo Tex, int32_t* pWidth, int32_t* pHeight) override {
        Log("GetTextureSize", {}, Tex);
        if (to_) return to_->GetTextureSize(Tex, pWidth, pHeight);
        return Tex != nullptr;
    }
    bool Clear(TArgb Color) override {
        Log("Clear", {Color});
        // Runs after the record is added and before forwarding, so the callback finds Clear as the
        // last entry in Calls. An empty function is skipped, as calling one would throw.
        if (OnClear) OnClear();
        return to_ ? to_->Clear(Color) : true;
    }
    bool ClearRect(TArgb Color, int32_t X, int32_t Y, int32_t W, int32_t H) override {
        Log("ClearRect", {Color, X, Y, W, H});
        return to_ ? to_->ClearRect(Color, X, Y, W, H) : true;
    }
    bool FillPolygon(TArgb Color, std::span<const TFloatPoint> Points, int32_t Count) override {
        Log("FillPolygon", {Color, Count});
        // Fills in the record Log has just appended, so nothing may be logged between the two
        // lines. Count must not exceed Points.size(); a quad gives Args {colour, 4} and four
        // points.
        Calls.back().Points.assign(Points.begin(), Points.begin() + Count);
        return to_ ? to_->FillPolygon(Color, Points, Count) : true;
    }
    bool DrawTexFan(PTextureInfo Tex, std::span<const TTexVertex> V) override {
        // Of the vertices only their number is recorded.
        Log("DrawTexFan", {static_cast<int64_t>(V.size())}, Tex);
        return to_ ? to_->DrawTexFan(Tex, V) : Tex != nullptr;
    }
    bool DrawTexColorFan(PTextureInfo Tex, std::span<const TTexColorVertex> V) override {
        Log("DrawTexColorFan", {static_cast<int64_t>(V.size())}, Tex);
        return to_ ? to_->DrawTexColorFan(Tex, V) : Tex != nullptr;
    }
    bool DrawTexture(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY, int32_t W,
                     int32_t H) override {
        Log("DrawTexture", {X, Y, SrcX, SrcY, W, H}, Tex);
        return to_ ? to_->DrawTexture(X, Y, Tex, SrcX, SrcY, W, H) : Tex != nullptr;
    }
    bool DrawSprite(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY, int32_t W,
                    int32_t H, int32_t Alpha, int32_t Bright, int32_t Angle,
                    int32_t Scale) override {
        // The texture stands apart from the ten integers: a wall top at cell (0, 0) gives 0, -24,
        // 144, 0, 24, 24, 255, 255, 0, 100.
        Log("DrawSprite", {X, Y, SrcX, SrcY, W, H, Alpha, Bright, Angle, Scale}, Tex);
        if (to_) return to_->DrawSprite(X, Y, Tex, SrcX, SrcY, W, H, Alpha, Bright, Angle, Scale);
        return Tex != nullptr;
    }
    bool BeginScene() override {
        Log("BeginScene", {});
        return to_ ? to_->BeginScene() : true;
    }
    bool EndScene() override {
        Log("EndScene", {});
        return to_ ? to_->EndScene() : true;
    }
    bool Present() override {
        Log("Present", {});
        return to_ ? to_->Present() : true;
    }

  private:
    void Log(const char* op, std::vector<int64_t> args, PTextureInfo tex = nullptr) {
        // Growing the vector can move earlier records, so a pointer into Calls is good only until
        // the next logged call.
        Calls.push_back(TRecordedCall{op, std::move(args), tex, {}});
    }
    // Not owned, and null when the recorder answers alone; it must outlive every call made here.
    TGfxDevice* to_;
    // Textures made here and not yet freed; stays empty while to_ is set.
    std::vector<PTextureInfo> live_;
};

// A device that keeps nothing: for walks over thousands of ticks.
class TQuietDevice final : public TIdleGfxDevice {};
