#pragma once
#include "YRL32U.h"

// How the construction program evaluates a construction: 2D, or one of the two 3D programs. Older
// data name it by the program's module name ("veltoro", "veltomirl", "veltoro3d"); FromOldStringKey
// turns such a text into the kind. A text that names no program keeps the text as its key, so
// nothing another module sent is lost on the way through.
class Y_TechnikAuswertArt {
public:
    static constexpr const char* Key2D = "TECHNIKAUSWERTART_2D";
    static constexpr const char* Key3DMirl = "TECHNIKAUSWERTART_3D_MIRL";
    static constexpr const char* Key3DRo = "TECHNIKAUSWERTART_3D_RO";

    const Y_LStringW& GetKey() const { return m_key; }
    void FromOldStringKey(const Y_LStringW& oldKey);

    // Version entry 1 ("y_technikauswertart"), then "auswertart" (the key).
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;

private:
    Y_LStringW m_key;
};
