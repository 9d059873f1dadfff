// Direct3DCreate9: the software adapter, or the factory that tests installed in its place.
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/software_adapter.h"

namespace {

Direct3DCreate9Factory gFactory = nullptr;

}  // namespace

IDirect3D9* Direct3DCreate9(UINT SDKVersion) {
    if (gFactory != nullptr) return gFactory(SDKVersion);
    if (SDKVersion != D3D_SDK_VERSION) return nullptr;
    return new soft3d::TSoftwareAdapter();
}

Direct3DCreate9Factory SetDirect3DCreate9Factory(Direct3DCreate9Factory factory) {
    const Direct3DCreate9Factory previous = gFactory;
    gFactory = factory;
    return previous;
}
