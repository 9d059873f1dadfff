/*
 * Maps an exact, case-sensitive name to the factory of one sprite renderer, built for the given
 * texture and owned by the caller.
 */
#include "sprite_renderer.h"

#include <stdexcept>

std::unique_ptr<TSpriteRenderer> MakeSpriteRenderer(const std::string& name,
                                                    const TSpriteTexture& texture) {
    // The target defaults to BackBuffer here, so the three "ours" names differ only in the surface
    // drawn to.
    if (name == "ours") return MakeD3DSprites(texture);
    if (name == "ours-target") return MakeD3DSprites(texture, TSpriteTarget::Target);
    if (name == "ours-alpha") return MakeD3DSprites(texture, TSpriteTarget::AlphaTarget);
    if (name == "sdl") return MakeSdlSprites(texture);
    if (name == "pixman") return MakePixmanSprites(texture);
    if (name == "gl") return MakeGlSprites(texture);
    throw std::invalid_argument("no sprite renderer named " + name +
                                " (ours, ours-target, ours-alpha, sdl, pixman or gl)");
}
