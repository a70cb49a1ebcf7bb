#pragma once
#include "YUI32U.h"
#include "ycs/YAnschrift.h"

// An address in the form the clipboard carries between windows and programs: the address's
// exchange item as XML text.
class Y_Bo_FormatedDataSource {
public:
    static constexpr const char* ItemName = "y_anschrift";

    explicit Y_Bo_FormatedDataSource(const Y_Anschrift& anschrift) : m_anschrift(anschrift) {}

    // The clipboard text of the address; false when it cannot be written.
    bool ToText(Y_LStringW& text) const;
    bool SetToClipboard() const;
    // Reads an address from the text. It must be a whole address (every part present, each a
    // text); anything else gives false and leaves the address untouched.
    static bool RestoreObject(const Y_LStringW& text, Y_Anschrift& anschrift);
    static bool RestoreFromClipboard(Y_Anschrift& anschrift);

private:
    const Y_Anschrift& m_anschrift;
};
