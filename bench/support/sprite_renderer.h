#pragma once
// One way of drawing sprite lists into a 640 x 480 R5G6B5 frame: ours (TD3DDevice::DrawSprite)
// and the peers (SDL2's software renderer, pixman, llvmpipe through OSMesa). A renderer is made
// for one texture and draws any list of it, the clear first, the frame complete on return.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/software_hooks.h"
#include "sprite_lists.h"

struct TImage565 {
    const uint8_t* Pixels = nullptr;
    int32_t Pitch = 0;
};

class TSpriteRenderer {
  public:
    virtual ~TSpriteRenderer() = default;
    virtual void Draw(const TSpriteList& list) = 0;
    virtual TImage565 Image() const = 0;
    // What the renderer cannot draw as asked, or how it drew it otherwise; empty when nothing.
    virtual std::string Caveat(const TSpriteList&) const { return {}; }
    // Pixels the renderer says it has drawn since it was made (clears not included); 0 when it
    // does not say.
    virtual uint64_t DrawnPixels() const { return 0; }
    // Ours: the threads a held frame is drawn on (0: one per core) and what each drew of the last
    // frame drawn in bands; a peer takes no count (false) and tells nothing.
    virtual bool SetBandThreads(int32_t) { return false; }
    virtual std::vector<TSoftwareBandShare> BandShares() const { return {}; }
};

// The renderers by name: ours, sdl, pixman, gl. Throws on another name or when the renderer
// cannot start.
std::unique_ptr<TSpriteRenderer> MakeSpriteRenderer(const std::string& name,
                                                    const TSpriteTexture& texture);

// Where ours draws: the back buffer, a render target in its format, or an A8R8G8B8 target.
enum class TSpriteTarget { BackBuffer, Target, AlphaTarget };
std::unique_ptr<TSpriteRenderer> MakeD3DSprites(const TSpriteTexture& texture,
                                                TSpriteTarget target = TSpriteTarget::BackBuffer);
std::unique_ptr<TSpriteRenderer> MakeSdlSprites(const TSpriteTexture& texture);
std::unique_ptr<TSpriteRenderer> MakePixmanSprites(const TSpriteTexture& texture);
std::unique_ptr<TSpriteRenderer> MakeGlSprites(const TSpriteTexture& texture);

// The GL renderer's name string (e.g. "llvmpipe (LLVM 15.0.6, 256 bits)") and its target format,
// once a GL renderer has been made; empty before.
std::string GlRendererDescription();
