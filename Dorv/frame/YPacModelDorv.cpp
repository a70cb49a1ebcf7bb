/*
 * Hands the root use case to the shared model base as its owner.
 */
#include "Dorv/frame/YPacModelDorv.h"

#include "Dorv/frame/YUcDorv.h"

Y_Pac_Model_Dorv::Y_Pac_Model_Dorv(Y_Uc_Dorv* useCase) : Y_Pac_Model_DorvBasis(useCase) {}
