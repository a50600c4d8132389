#include "Object.h"

namespace adr {

void Object::Ref() {
    refs_.fetch_add(1, std::memory_order_relaxed);
}

// GCC 12 with the address sanitizer reports this atomic on a handle-derived pointer as an
// overflow of "a region of size 0"; the object is whole, the warning is a false positive.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
void Object::Unref() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void RefMethod(AdrObject* o) {
    Object::From<Object>(o)->Ref();
}
void UnrefMethod(AdrObject* o) {
    Object::From<Object>(o)->Unref();
}
#pragma GCC diagnostic pop

} // namespace adr
