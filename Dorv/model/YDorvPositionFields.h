#pragma once
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "YAF32U.h"

// A position as filters and sort keys ask it: by its print fields.
using Y_DorvPositionFields = Y_FieldValueSourceOf<const Y_DorvFertigungsPosition>;
