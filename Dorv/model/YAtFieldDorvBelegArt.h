#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtFieldDorvBelegArt.
class DORV_EXPORT Y_AtFieldDorvBelegArtData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtFieldDorvBelegArtData)
public:
    Y_AtFieldDorvBelegArtData();
};

// The document kinds a position's print fields offer: of the sales-document kinds only the two
// that production orders are made from, order and works order.
class DORV_EXPORT Y_AtFieldDorvBelegArt : public Y_AtVKBelegArt {
public:
    Y_AtFieldDorvBelegArt() = default;
    Y_LStringW ClassName() const override { return "Y_AtFieldDorvBelegArt"; }
    Y_LStringW LowerClassName() const override { return ClassName().ToLower(); }
    Y_EnumData* GetEnumData() const override;
};
