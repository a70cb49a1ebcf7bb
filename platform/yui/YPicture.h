#pragma once
#include "YRL32U.h"

// A picture that can be shown and saved: the toolkit's common base of decoded images. Pictures are
// handed around as shared references to constant pictures (Y_RefBasis_SC<Y_Picture const>).
class Y_Picture : public IObject {
public:
    ~Y_Picture() override = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    bool IsEmpty() const { return GetWidth() <= 0 || GetHeight() <= 0; }

    // Writes the picture to a file; the file's extension chooses the format (".jpg", ".jpeg").
    // Problems are added to the error; false when nothing usable was written.
    virtual bool Save(const Y_LStringW& fileName, Y_Error& error) const = 0;
};

using Y_PictureRef = Y_RefBasis_SC<const Y_Picture>;
