// Reference-counted objects handed out through the C interface. The handle is the address of
// the header, whose first member is the method table; the header also points back at the
// C++ object so that methods can find it.
#pragma once

#include "AdrAbi.h"

#include <atomic>
#include <new>

namespace adr {

class Object;

struct ObjectHeader {
    AdrObject Handle;
    Object* Owner;
};

class Object {
public:
    explicit Object(const AdrMethod* methods) : header_{{methods}, this} {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    AdrObject* Handle() { return &header_.Handle; }
    void Ref();
    void Unref(); // the last reference deletes the object

    // The object behind a handle, or null for a null handle.
    template <class T> static T* From(AdrObject* handle) {
        if (!handle) return nullptr;
        return static_cast<T*>(std::launder(reinterpret_cast<ObjectHeader*>(handle))->Owner);
    }

private:
    ObjectHeader header_;
    std::atomic<int> refs_{1};
};

template <class F> AdrMethod Method(F f) {
    return reinterpret_cast<AdrMethod>(f);
}

// Slots 0 and 1, the same for every kind of object.
void RefMethod(AdrObject* o);
void UnrefMethod(AdrObject* o);

} // namespace adr
