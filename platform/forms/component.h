#pragma once
// The root classes: TObject, the sender of every event, and TComponent, an object with an owner
// that destroys it.
#include <vector>

class TObject {
  public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

class TComponent : public TObject {
  public:
    // Owner (may be nil) destroys this component when it is destroyed itself.
    explicit TComponent(TComponent* Owner);
    // Destroys the owned components, the newest first.
    ~TComponent() override;

    TComponent* GetOwner() const { return owner_; }

    // Runs BeforeDestruction, then deletes the component. Owners destroy their components this
    // way; code that destroys a component of its own should too.
    static void Free(TComponent* Component);

  protected:
    // Runs while the object is still whole, just before its destructor: the place for events
    // that announce the destruction.
    virtual void BeforeDestruction() {}
    // Frees the owned components, the newest first.
    void DestroyComponents();

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
