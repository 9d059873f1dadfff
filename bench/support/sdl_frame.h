#pragma once
// The same frame drawn by SDL2's software renderer into an RGB565 surface: the clear, sprites
// with SDL_RenderCopy from an ARGB8888 texture of the sheet, polygons with SDL_RenderGeometry.
// SDL's triangle set-up overflows on coordinates near +-100,000 and drops such triangles, so each
// quad is clipped to the screen first, inside the frame.
#include <SDL.h>

#include "frame_scene.h"

class TSdlFrame {
  public:
    explicit TSdlFrame(const TFrameScene& scene);
    ~TSdlFrame();
    TSdlFrame(const TSdlFrame&) = delete;
    TSdlFrame& operator=(const TSdlFrame&) = delete;

    void Draw();
    const SDL_Surface* Target() const { return target_; }

  private:
    const TFrameScene& scene_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* sheet_ = nullptr;
};
