#pragma once
// A non-owning reference from one model object to another that reads as
// null once its target is destroyed, so that removing a form from a project
// can never leave an answer pointing at freed memory.

#include <memory>

namespace tv {

// What a watched object carries: a token that dies with it. Copying an
// object never shares its token.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<const void> Watch() const { return token_; }

private:
    std::shared_ptr<const void> token_;
};

template <class T>
class WatchedRef {
public:
    WatchedRef() = default;
    WatchedRef(T* target) : target_(target) {  // NOLINT: set like a pointer
        if (target != nullptr) alive_ = target->f_lifetime.Watch();
    }
    // The target, or null when none was set or it has been destroyed since.
    T* get() const { return alive_.expired() ? nullptr : target_; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> alive_;
};

}  // namespace tv
