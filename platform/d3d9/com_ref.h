#pragma once
// Counted interface references: the interface base with AddRef/Release, TRefCounted<I>, the one
// count that objects behind an interface share, and ComRef<T>, a holder that owns one reference
// and drops it when it is cleared, reassigned or destroyed.
#include <utility>

#include "platform/windows/win_types.h"

struct IUnknown {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;  // objects die through Release only
};

// An object behind Interface counting its references: the count starts at 1 for its creator, and
// the last Release deletes the object (its destructor may stay private).
template <class Interface>
class TRefCounted : public Interface {
  public:
    ULONG AddRef() final { return ++refs_; }
    ULONG Release() final {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    ULONG RefCount() const { return refs_; }

  protected:
    TRefCounted() = default;
    virtual ~TRefCounted() = default;

  private:
    ULONG refs_ = 1;
};

template <class T>
class ComRef {
  public:
    ComRef() = default;
    ComRef(std::nullptr_t) {}
    // Takes over a reference the caller already owns (a creation result).
    static ComRef Attach(T* p) {
        ComRef r;
        r.p_ = p;
        return r;
    }
    // Takes a new reference of its own to p.
    static ComRef Retain(T* p) {
        if (p) p->AddRef();
        return Attach(p);
    }
    ComRef(const ComRef& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComRef(ComRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    ComRef(const ComRef<U>& o) : p_(o.Get()) {
        if (p_) p_->AddRef();
    }
    ComRef& operator=(ComRef o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComRef() { Reset(); }

    // Drops the reference (if any) and holds nil.
    void Reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    // Address for an out-parameter that receives a new reference; drops the old one first.
    T** Put() {
        Reset();
        return &p_;
    }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    friend bool operator==(const ComRef& a, std::nullptr_t) { return a.p_ == nullptr; }
    template <class U>
    friend bool operator==(const ComRef& a, const ComRef<U>& b) {
        return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
    }

  private:
    T* p_ = nullptr;
};
