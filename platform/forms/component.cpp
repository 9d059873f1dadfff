/*
 * Keeps the ownership tree: a component joins its owner's list when constructed and leaves it in
 * its destructor, so one freed early is not freed again by its owner.
 */
#include "platform/forms/component.h"

#include <algorithm>

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
    if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TComponent::Free(TComponent* Component) {
    if (Component == nullptr) return;
    // Called before delete because a virtual call made from this base destructor would no longer
    // reach a derived override.
    Component->BeforeDestruction();
    delete Component;
}

void TComponent::DestroyComponents() {
    // Each one removes itself from the list as it goes.
    while (!components_.empty()) Free(components_.back());
}
