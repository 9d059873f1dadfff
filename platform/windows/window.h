#pragma once
// The window behind a window handle. This base class needs no display: it keeps its rectangle and
// the last frame presented to it, which is what tests look at. The SDL window derives from it and
// puts both on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixels/pixel_view.h"
#include "platform/windows/frame_fit.h"
#include "platform/windows/win_types.h"
#include "platform/windows/window_handle.h"

using HMENU = struct TMenu*;

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Decoration sizes in pixels; AdjustWindowRect and the client rectangle both use them.
inline constexpr LONG kThickFrame = 8;  // each side, WS_THICKFRAME
inline constexpr LONG kThinBorder = 1;  // each side, WS_BORDER without a thick frame
inline constexpr LONG kCaptionHeight = 23;
inline constexpr LONG kMenuHeight = 20;

// A copy of a presented back buffer, rows packed (Pitch = Width * bytes per pixel).
struct TFrame {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Pitch = 0;
    pix::TPixelFormat Format = pix::TPixelFormat::X8R8G8B8;
    std::vector<uint8_t> Pixels;

    pix::TPixelView View() const { return {Pixels.data(), Width, Height, Pitch, Format}; }
    // The pixel at (x, y) as 0xFFRRGGBB, 5- and 6-bit channels widened by repeating their top bits.
    uint32_t Argb(int32_t x, int32_t y) const { return View().Argb(x, y); }
};

class TWindow {
  public:
    explicit TWindow(RECT bounds, DWORD style = WS_OVERLAPPEDWINDOW, HMENU menu = nullptr);
    virtual ~TWindow() = default;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    RECT Bounds() const { return bounds_; }  // outer rectangle in screen coordinates
    RECT ClientBounds() const;               // client area in screen coordinates
    DWORD Style() const { return style_; }
    HMENU Menu() const { return menu_; }
    void SetMenu(HMENU menu) { menu_ = menu; }

    // The title; a window on a display shows it in its frame.
    virtual void SetCaption(const std::string& caption) { caption_ = caption; }
    const std::string& Caption() const { return caption_; }
    // A window on a display appears and disappears; this one only keeps the flag.
    virtual void Show() { visible_ = true; }
    virtual void Hide() { visible_ = false; }
    bool Visible() const { return visible_; }

    // Moves and sizes the outer rectangle; a window on a display follows.
    virtual void SetBounds(RECT bounds) { bounds_ = bounds; }

    // A full-screen Direct3D device takes the whole screen through its focus window; a window on a
    // display then shows its frames over the whole screen, letterboxed.
    virtual void SetFullScreen(bool on) { fullScreen_ = on; }
    bool FullScreen() const { return fullScreen_; }
    // Whether Alt+Enter switches the window between full screen and a window (on at first).
    void SetFullScreenToggle(bool on) { fullScreenToggle_ = on; }
    bool FullScreenToggle() const { return fullScreenToggle_; }

    // Shows a finished frame over the whole client area. Returns false when it could not be shown
    // (among others, a frame whose view is not valid).
    virtual bool PresentFrame(const pix::TPixelView& frame);
    // Whether PresentFrame waits for the display's vertical retrace, and so paces the frames.
    virtual bool PresentWaitsForRetrace() const { return false; }

    // Where a point of the client area (window units from its top-left corner) falls on the frame
    // last shown, in frame pixels, through the same scaling and letterbox in screen pixels (see
    // AreaToFrame: a point on a bar falls outside the frame). Before any frame, the point as it is.
    virtual POINT FramePoint(POINT client) const;

    const TFrame& LastFrame() const { return lastFrame_; }
    int64_t PresentCount() const { return presentCount_; }

  protected:
    void KeepFrame(const pix::TPixelView& frame);
    // Notes the size of the frame being shown, for FramePoint.
    void NoteFrameSize(int32_t width, int32_t height);
    // The size of the area frames are shown over, in the window's units (those its mouse positions
    // come in) and in the screen's pixels (those frames are fitted in): the client area here, in
    // both. On a high-density screen a unit is more than one pixel.
    virtual SIZE ShownAreaSize() const;
    virtual SIZE ShownAreaPixels() const { return ShownAreaSize(); }
    // Whether frames keep their proportions there (letterboxed), or are stretched over it.
    // How a presented frame is fitted into the shown area: letterboxed in full screen, in whole
    // pixels in a window (letterboxed where the window is smaller than the frame).
    virtual TFrameFit FrameFit() const {
        return fullScreen_ ? TFrameFit::Letterbox : TFrameFit::WholePixels;
    }

  private:
    RECT bounds_;
    DWORD style_;
    HMENU menu_;
    std::string caption_;
    bool visible_ = false;
    bool fullScreen_ = false;
    bool fullScreenToggle_ = true;
    TFrame lastFrame_;
    int64_t presentCount_ = 0;
    int32_t shownWidth_ = 0;  // of the frame last shown
    int32_t shownHeight_ = 0;
};
