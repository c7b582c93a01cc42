#include "toolkit/component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner)
{
    if (owner) {
        owner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    SetDestroying();
    // Owned components go first, last created first.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_) {
        owner_->RemoveComponent(this);
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    for (TComponent* c : components_) {
        if (!name.empty() && c->name_ == name) {
            return c;
        }
    }
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->owner_) {
        component->owner_->RemoveComponent(component);
    }
    components_.push_back(component);
    component->owner_ = this;
    if (HasState(csDesigning)) {
        component->SetDesigning(true);
    }
}

void TComponent::RemoveComponent(TComponent* component)
{
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
    component->owner_ = nullptr;
}

void TComponent::SetDesigning(bool on)
{
    state_ = on ? (state_ | csDesigning) : (state_ & ~static_cast<unsigned>(csDesigning));
    for (TComponent* c : components_) {
        c->SetDesigning(on);
    }
}

void TComponent::Loaded()
{
    state_ &= ~static_cast<unsigned>(csLoading);
}

void TComponent::EndLoading()
{
    Loaded();
}
