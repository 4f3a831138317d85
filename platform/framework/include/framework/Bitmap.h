#pragma once
// A bitmap resource of the program, loaded by id from the compiled-in
// resources. Copies share the pixels.
#include <memory>

#include "framework/Rect.h"

namespace fw {

class Bitmap {
public:
    // An empty bitmap (size 0 x 0) when the program has no bitmap of that id.
    static Bitmap Load(int id);

    int Id() const { return m_id; }
    Size GetSize() const;
    bool IsNull() const { return !m_pixels; }

    struct Pixels;  // the Qt image, known only to the Qt layer
    const Pixels* Data() const { return m_pixels.get(); }

private:
    int m_id = 0;
    std::shared_ptr<const Pixels> m_pixels;
};

}  // namespace fw
