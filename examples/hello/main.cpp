// hello: the smallest program on Maze2D. A window with a face that the arrow keys move; Esc quits.
#include <memory>
#include <stdexcept>

#include "maze2d.h"

class THelloForm : public TForm {
    std::unique_ptr<TGfxDevice> device_;
    PTextureInfo face_ = nullptr;
    TTimer* timer_ = new TTimer(this);  // owned and freed by the form
    int32_t x_ = 296, y_ = 216;

  public:
    explicit THelloForm(TComponent* Owner) : TForm(Owner, {"Hello", 0, 0, 640, 480}) {
        OnShow = [this](TObject*) {  // the window is up: start the device on it, load the face
            device_ = std::make_unique<TD3DDevice>(Handle());
            device_->Init(640, 480, 32, false);
            device_->SetBlendMode(2);  // alpha blending, for the face's round edge
            face_ = LoadTexture(*device_, "hello.bmp");  // nil if missing (or no device)
            if (!face_) throw std::runtime_error("hello.bmp could not be loaded from this folder");
        };
        OnDestroy = [this](TObject*) { device_->FreeTexture(face_); };
        OnKeyUp = [this](TObject*, uint16_t& Key, TShiftState) {
            if (Key == VK_ESCAPE) Close();
        };
        timer_->Interval = 10;  // a frame every 10 ms
        timer_->OnTimer = [this](TObject*) {
            x_ += 3 * ((GetAsyncKeyState(VK_RIGHT) < 0) - (GetAsyncKeyState(VK_LEFT) < 0));
            y_ += 3 * ((GetAsyncKeyState(VK_DOWN) < 0) - (GetAsyncKeyState(VK_UP) < 0));
            device_->BeginScene();
            device_->Clear(0xFF203040);
            device_->DrawSprite(x_, y_, face_, 0, 0, 48, 48, 255, 255, 0, 100);
            device_->EndScene();
            device_->Present();
        };
    }
};

int main() {
    THelloForm* form = nullptr;
    Application->Initialize();
    Application->CreateForm(form);
    Application->Run();
}
