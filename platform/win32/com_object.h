#pragma once

// The reference count of a COM object of ours: its maker holds the first
// reference, and the object deletes itself when the last one goes.

#include <objbase.h>

namespace platform::win32 {

// COM interfaces have no virtual destructor by design; the object is deleted
// as itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename Self, typename... Interfaces>
class ComObject : public Interfaces... {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete static_cast<Self*>(this);
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    ULONG references_ = 1;
};
#pragma GCC diagnostic pop

}  // namespace platform::win32
