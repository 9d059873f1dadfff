#pragma once
// Direct3D 9 state codes and their values by name, so a logged call reads as the code that made
// it: "SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA)". A code without a name prints as its
// number.
#include <string>

#include "platform/d3d9/d3d9.h"

namespace recording_d3d9 {

// "D3DRS_SRCBLEND, D3DBLEND_SRCALPHA"
std::string RenderStateText(D3DRENDERSTATETYPE state, DWORD value);
// "D3DTSS_COLORARG1, D3DTA_TEXTURE"
std::string TextureStageStateText(D3DTEXTURESTAGESTATETYPE type, DWORD value);
// "D3DSAMP_MINFILTER, D3DTEXF_LINEAR"
std::string SamplerStateText(D3DSAMPLERSTATETYPE type, DWORD value);

}  // namespace recording_d3d9
